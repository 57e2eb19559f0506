// The first-start arrangement of the tool windows: each keeps its own rule's
// place when that is free, else moves the way it prefers, else to the
// nearest free place; nothing covers the reserved box; where not all fit
// apart, overlaps leave every title strip showing.
#include "windows/shell/window_places.h"

#include <gtest/gtest.h>

namespace zl::toolplaces {
namespace {

bool operator==(const WindowBox& a, const WindowBox& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

const WindowBox kNothing{};

TEST(ToolWindowPlaces, AWindowWhoseRuleIsTakenMovesTheWayItPrefers) {
    const WindowBox recorder{2500, 6000, 2000, 2000};
    const WindowBox tutorial{4500, 5500, 2000, 2000};
    const struct {
        const char* what;
        WindowBox first;
        ToolWindow second;
        double screenWidth, screenHeight;
        WindowBox want;
    } cases[] = {
        {"sideways: room on the right", {1500, 6000, 4000, 2000}, {recorder, Prefer::Sideways}, 20000, 9000,
         {5500 + kGap, 6000, 2000, 2000}},
        {"sideways: room on the left only", {2500, 6000, 3000, 2000}, {recorder, Prefer::Sideways}, 7000, 9000,
         {2500 - kGap - 2000, 6000, 2000, 2000}},
        {"sideways: room above only", {1500, 6000, 4000, 2000}, {recorder, Prefer::Sideways}, 7000, 9000,
         {2500, 6000 - kGap - 2000, 2000, 2000}},
        {"a rule that covers nothing holds", {5000, 1000, 1000, 1000}, {recorder, Prefer::Sideways}, 20000, 20000,
         recorder},
        {"up before aside", {4000, 6000, 3000, 1000}, {tutorial, Prefer::UpThenSideways}, 20000, 9000,
         {4500, 6000 - kGap - 2000, 2000, 2000}},
        {"no room above: the left side first", {4000, 1500, 3000, 6000}, {tutorial, Prefer::UpThenSideways}, 20000,
         9000, {4000 - kGap - 2000, 5500, 2000, 2000}},
    };
    for (const auto& c : cases) {
        const std::vector<WindowBox> got =
            Arrange({{c.first, Prefer::Up}, c.second}, kNothing, c.screenWidth, c.screenHeight);
        ASSERT_EQ(got.size(), 2u) << c.what;
        EXPECT_TRUE(got[0] == c.first) << c.what;
        EXPECT_TRUE(got[1] == c.want) << c.what << ": " << got[1].left << ", " << got[1].top;
    }
}

// A screen 10000 x 7000 below a bar 1500 high: three windows 6000 x 4000
// cannot lie apart; the bar's box is never covered, and no window lies over
// the title strip of one opened before it, or inside it.
TEST(ToolWindowPlaces, WhereNotAllFitApartEveryTitleStripShows) {
    const WindowBox bar{0, 0, 10000, 1500};
    const WindowBox centred{2000, 2500, 6000, 4000};
    const std::vector<ToolWindow> windows(3, {centred, Prefer::Sideways});
    const std::vector<WindowBox> got = Arrange(windows, bar, 10000, 8500);
    ASSERT_EQ(got.size(), 3u);
    for (std::size_t i = 0; i < got.size(); ++i) {
        const WindowBox& a = got[i];
        EXPECT_FALSE(a.Overlaps(bar)) << i;
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.left + a.width <= 10000 && a.top + a.height <= 8500) << i;
        for (std::size_t j = 0; j < i; ++j) {
            const WindowBox& b = got[j];
            EXPECT_FALSE(a.Overlaps({b.left, b.top, b.width, kTitleStrip})) << i << " over the title strip of " << j;
            EXPECT_FALSE(a.left >= b.left && a.top >= b.top && a.left + a.width <= b.left + b.width &&
                         a.top + a.height <= b.top + b.height)
                << i << " inside " << j;
        }
    }
}

// The first window gives up its rule's place when the later ones find no
// room otherwise: two windows 4000 wide side by side on a screen 9000 wide.
TEST(ToolWindowPlaces, AnEarlierWindowMovesToMakeRoomForTheLaterOnes) {
    const std::vector<ToolWindow> windows = {{{2500, 3000, 4000, 2000}, Prefer::Up},
                                             {{2500, 3000, 4000, 2000}, Prefer::Sideways}};
    const std::vector<WindowBox> got = Arrange(windows, {0, 0, 9000, 2500}, 9000, 5000);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FALSE(got[0].Overlaps(got[1])) << got[0].left << " " << got[1].left;
}

}  // namespace
}  // namespace zl::toolplaces
