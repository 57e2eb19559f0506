// Geometry of the on-screen keys at the load's scale and at two window widths.
#include <gtest/gtest.h>

#include <cmath>

#include "core/synth/key_layout.h"
#include "core/synth/synth_device.h"

namespace zl::synth {
namespace {

// Each key rests at the top that matches its colour, taken per index from IsBlackKeyIndex.
std::array<double, kKeyCount> restingTops() {
    std::array<double, kKeyCount> t{};
    for (int i = 0; i < kKeyCount; ++i) t[i] = IsBlackKeyIndex(i) ? kBlackKeyTopTwips : kWhiteKeyTopTwips;
    return t;
}

// White keys are 345 wide and black keys 210. A black key sits 120 past the white key before it.
// Any other key starts 15 before the previous key's right edge: 120+210-15 = 315, and 630+345-15 =
// 960. Key 43 then ends at 7980+345 = 8325.
TEST(KeyLayout, NaturalLayoutEndsAt8325WithTheFirstKeysInPlace) {
    const KeyboardLayout l = NaturalKeyLayout();
    struct Case { int key; double left, top, width, height; } cases[] = {
        {0, 0, -15, 345, 1800},   {1, 120, -450, 210, 1200}, {2, 315, -15, 345, 1800},
        {3, 435, -450, 210, 1200}, {4, 630, -15, 345, 1800}, {5, 960, -15, 345, 1800},
        {6, 1080, -450, 210, 1200}, {43, 7980, -15, 345, 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(l[c.key].key, (TwipsBox{c.left, c.top, c.width, c.height}));
    }
    EXPECT_EQ(l[43].key.right(), kNaturalKeyboardWidthTwips);
    EXPECT_EQ(l[0].letterBox, (TwipsBox{15, 1125, 315, 240}));
    EXPECT_EQ(l[1].letterBox, (TwipsBox{120, 600, 210, 240}));
}

// Two window widths: the keys stretch with f = width / 8325 - 0.14 while the
// offsets between them stay fixed.
TEST(KeyLayout, TwoWindowWidths) {
    // The two f values work out as 9105/8325 - 0.14 = 0.9537 and 15160/8325 - 0.14 = 1.6810.
    struct Case { double windowTwips; double f; double key43Right; } cases[] = {
        {9105, 0.9537, 8022.2},
        {15160, 1.6810, 12778.9},
    };
    const KeyKinds kinds = RestingKeyKinds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowTwips);
        const float s = KeyScaleFor(c.windowTwips, "8325");
        KeyboardLayout l = LayoutKeys(s, kinds, restingTops());
        NarrowBlackLetterBoxes(l, kinds);
        EXPECT_NEAR(l[0].key.width, 345 * c.f, 0.05);
        EXPECT_NEAR(l[1].key.width, 210 * c.f, 0.05);
        // Key 0 stays at left 0, so the unscaled 120 offset puts key 1 at exactly 120 at every
        // width.
        EXPECT_EQ(l[1].key.left, 120);  // a black key: 120 past the white key before it
        EXPECT_NEAR(l[2].key.left, l[1].key.right() - 15, 1e-9);
        EXPECT_NEAR(l[5].key.left, l[4].key.right() - 15, 1e-9);
        EXPECT_NEAR(l[43].key.right(), c.key43Right, 1.0);
        EXPECT_NEAR(l[2].letterBox.width, 345 * c.f - 30, 0.05);  // white boxes follow the scale
        EXPECT_EQ(l[3].letterBox.width, 210);                      // black boxes do not
        // The key lefts increase strictly at both widths, so no key lands on or before its left
        // neighbour.
        for (int i = 1; i < kKeyCount; ++i) EXPECT_GT(l[i].key.left, l[i - 1].key.left) << i;
    }
}

// Marking key 1 false in the kinds array lays it out at white width and height while it keeps the
// black top. At scale 1.14 the test expects the natural white width of 345.
TEST(KeyLayout, ASoundingBlackKeyIsLaidOutAsWhiteAndKeepsItsTop) {
    KeyKinds kinds = RestingKeyKinds();
    kinds[1] = false;  // red while sounding
    const KeyboardLayout l = LayoutKeys(1.14f, kinds, restingTops());
    EXPECT_NEAR(l[1].key.width, 345, 0.01);
    EXPECT_EQ(l[1].key.top, kBlackKeyTopTwips);
    EXPECT_EQ(l[1].key.height, kWhiteKeyHeightTwips);
    EXPECT_GT(l[2].key.left, NaturalKeyLayout()[2].key.left);  // its right neighbours shift
}

// Zero, empty, non-numeric, negative and out-of-range text all fall back to 8325. Only a valid
// positive number such as 9000 is taken, so KeyScaleFor stays finite for every case listed.
TEST(KeyScale, NaturalWidthTextIsValidatedWhenRead) {
    struct Case { const char* text; double width; } cases[] = {
        {"8325", 8325}, {"0", 8325}, {"", 8325}, {"abc", 8325}, {"-8325", 8325}, {"1e400", 8325}, {"9000", 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NaturalWidthFromText(c.text), c.width);
        EXPECT_TRUE(std::isfinite(KeyScaleFor(15160, c.text)));
    }
}

}  // namespace
}  // namespace zl::synth
