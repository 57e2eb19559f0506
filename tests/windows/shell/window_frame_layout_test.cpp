// Frame geometry without windows: where border pieces and handles go, how a
// handle drag changes the rectangle, which rounding each window gets.
#include <gtest/gtest.h>

#include "windows/shell/window_frame_layout.h"

namespace zl::shell {
namespace {

// Finds the placement for one index by a linear scan of the plan; if none has it, a non-fatal
// failure is recorded and a value-initialised placement comes back so the caller's comparison
// fails as well.
EdgePlacement At(const EdgePlan& plan, int index) {
    for (const EdgePlacement& p : plan)
        if (p.index == index) return p;
    ADD_FAILURE() << "no placement for " << index;
    return {};
}

// Fields read as index, top, left, width, height, and an empty size means the plan leaves that
// size alone. For 300 x 200 the side handles span 200 - 60 = 140 from top 30, the right one at 300
// - 5 = 295; the top and bottom ones span 300 - 39 = 261 from left 19; the bottom-right corner
// sits at 200 - 11, 300 - 11.
TEST(FrameLayoutPlan, ToolWindowHandles) {
    const EdgePlan plan = ToolWindowHandlePlan(300, 200);
    const EdgePlacement expected[] = {
        {0, 30, 0, std::nullopt, 140},  {1, 30, 295, std::nullopt, 140},
        {2, 0, 19, 261, std::nullopt},  {3, 195, 19, 261, std::nullopt},
        {4, 189, 289, std::nullopt, std::nullopt}, {5, 189, 0, std::nullopt, std::nullopt},
        {6, 0, 289, std::nullopt, std::nullopt},   {7, 0, 0, std::nullopt, std::nullopt},
    };
    for (const EdgePlacement& e : expected) EXPECT_EQ(At(plan, e.index), e) << e.index;
}

// Both side handles are 480 - 40 = 440 high, but the left starts at 20 and the right at 30, so
// only the right one reaches 470; the top and bottom ones span 640 - 39 = 601, and the
// bottom-right corner sits at H - 20, W - 20.
TEST(FrameLayoutPlan, MainWindowHandlesRightEdgeStartsLowerThanLeft) {
    const EdgePlan plan = SkinHandlePlan(640, 480);
    EXPECT_EQ(At(plan, 0), (EdgePlacement{0, 20, 0, std::nullopt, 440}));
    EXPECT_EQ(At(plan, 1), (EdgePlacement{1, 30, 630, std::nullopt, 440}));
    EXPECT_EQ(At(plan, 2), (EdgePlacement{2, 0, 19, 601, std::nullopt}));
    EXPECT_EQ(At(plan, 3), (EdgePlacement{3, 470, 19, 601, std::nullopt}));
    EXPECT_EQ(At(plan, 4), (EdgePlacement{4, 460, 620, std::nullopt, std::nullopt}));
    EXPECT_EQ(At(plan, 5), (EdgePlacement{5, 460, 0, std::nullopt, std::nullopt}));
    EXPECT_EQ(At(plan, 6), (EdgePlacement{6, 0, 620, std::nullopt, std::nullopt}));
    // The right handle reaches H - 10, into the bottom-right corner handle.
    EXPECT_EQ(At(plan, 1).top + *At(plan, 1).height, 470);
}

// Right and bottom pieces are placed from their own picture size: piece 5, 26 high, starts at 480
// - 26 = 454, piece 6, 28 wide, at 640 - 28 = 612, and piece 7, 26 wide, at 614. The long pieces
// fill between 15-pixel insets, 640 - 30 = 610 and 480 - 30 = 450.
TEST(FrameLayoutPlan, BorderPiecesByOwnSizeEndAtTheEdges) {
    std::array<QSize, 8> sizes;
    for (auto& s : sizes) s = QSize(30, 30);
    sizes[1] = sizes[5] = QSize(30, 26);
    sizes[3] = QSize(25, 30);
    sizes[6] = QSize(28, 30);
    sizes[7] = QSize(26, 30);
    const EdgePlan plan = SkinEdgePlan(640, 480, sizes);
    // The order of placing: 0, 2, 1, 3, 4, 5, 6, 7.
    const int order[] = {0, 2, 1, 3, 4, 5, 6, 7};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(plan[i].index, order[i]);
    EXPECT_EQ(At(plan, 2), (EdgePlacement{2, 0, 610, std::nullopt, std::nullopt}));
    EXPECT_EQ(At(plan, 1), (EdgePlacement{1, 0, 15, 610, std::nullopt}));
    EXPECT_EQ(At(plan, 3), (EdgePlacement{3, 15, 0, std::nullopt, 450}));
    EXPECT_EQ(At(plan, 4), (EdgePlacement{4, 450, 0, std::nullopt, std::nullopt}));
    EXPECT_EQ(At(plan, 5), (EdgePlacement{5, 454, 15, 610, std::nullopt}));
    EXPECT_EQ(At(plan, 6), (EdgePlacement{6, 450, 612, std::nullopt, std::nullopt}));
    EXPECT_EQ(At(plan, 7), (EdgePlacement{7, 15, 614, std::nullopt, 450}));
}

// Piece sizes play no part here: the right column always sits at W - 20 = 620 and the bottom row
// at H - 30 = 450.
TEST(FrameLayoutPlan, FixedBorderPiecesSitTwentyFromTheRightAndThirtyAboveTheBottom) {
    const EdgePlan plan = SkinEdgeFixedPlan(640, 480);
    EXPECT_EQ(At(plan, 0), (EdgePlacement{0, 0, 0, std::nullopt, std::nullopt}));
    EXPECT_EQ(At(plan, 2), (EdgePlacement{2, 0, 620, std::nullopt, std::nullopt}));
    EXPECT_EQ(At(plan, 1), (EdgePlacement{1, 0, 15, 610, std::nullopt}));
    EXPECT_EQ(At(plan, 3), (EdgePlacement{3, 15, 0, std::nullopt, 450}));
    EXPECT_EQ(At(plan, 4), (EdgePlacement{4, 450, 0, std::nullopt, std::nullopt}));
    EXPECT_EQ(At(plan, 5), (EdgePlacement{5, 450, 15, 610, std::nullopt}));
    EXPECT_EQ(At(plan, 6), (EdgePlacement{6, 450, 620, std::nullopt, std::nullopt}));
    EXPECT_EQ(At(plan, 7), (EdgePlacement{7, 15, 620, std::nullopt, 450}));
}

// Names are matched as written, with their mixed case; the two checked names outside the larger
// roundings get 8.
TEST(FrameLayoutPlan, RoundingByWindow) {
    EXPECT_EQ(RegionEllipseFor(QStringLiteral("openerF")), 35);
    EXPECT_EQ(RegionEllipseFor(QStringLiteral("form1")), 25);
    EXPECT_EQ(RegionEllipseFor(QStringLiteral("frmsynth")), 25);
    EXPECT_EQ(RegionEllipseFor(QStringLiteral("Form3")), 8);
    EXPECT_EQ(RegionEllipseFor(QStringLiteral("Wiz")), 8);
}

// One pixel is 15 twips, so 100 and 50 pixels of travel become 1500 and 750: the left handle (0)
// adds 1500 to left and takes it from width, the top handle (2) does the same with 750 on top and
// height, and corner 7 does both.
TEST(FrameLayoutPlan, HandleDragChangesTheRectangleInTwips) {
    const TwipsRect r{1500, 1500, 6000, 4500};  // 100,100 400 x 300 pixels
    const QPoint from(500, 500), to(600, 550);   // 100 right, 50 down
    struct Case {
        int index;
        TwipsRect expected;
    };
    const Case cases[] = {
        {0, {3000, 1500, 4500, 4500}}, {1, {1500, 1500, 7500, 4500}}, {2, {1500, 2250, 6000, 3750}},
        {3, {1500, 1500, 6000, 5250}}, {4, {1500, 1500, 7500, 5250}}, {5, {3000, 1500, 4500, 5250}},
        {6, {1500, 2250, 7500, 3750}}, {7, {3000, 2250, 4500, 3750}},
    };
    for (const Case& c : cases) {
        const auto got = ResizedRect(r, from, to, c.index);
        ASSERT_TRUE(got) << c.index;
        EXPECT_EQ(*got, c.expected) << c.index;
    }
    // Indices outside 0 to 7 give no rectangle at all.
    EXPECT_FALSE(ResizedRect(r, from, to, 8));
    EXPECT_FALSE(ResizedRect(r, from, to, -1));
}

// Only the spellings below that mean false turn the setting off; anything else, including an empty
// text, leaves it on.
TEST(FrameLayoutPlan, XPInterfaceReadsTrueUnlessFalse) {
    EXPECT_TRUE(XPInterfaceFromText(QStringLiteral("True")));
    EXPECT_FALSE(XPInterfaceFromText(QStringLiteral("False")));
    EXPECT_FALSE(XPInterfaceFromText(QStringLiteral("false")));
    EXPECT_FALSE(XPInterfaceFromText(QStringLiteral("0")));
    EXPECT_TRUE(XPInterfaceFromText(QStringLiteral("-1")));
    EXPECT_TRUE(XPInterfaceFromText(QStringLiteral("banana")));  // unreadable: default
    EXPECT_TRUE(XPInterfaceFromText(QString()));
}

}  // namespace
}  // namespace zl::shell
