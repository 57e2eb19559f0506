// Twips conversions, colour numbers and the key, button and shift numbers
// handlers compare.
#include <gtest/gtest.h>

#include "platform/ui/twips.h"
#include "platform/ui/vb_color.h"
#include "platform/ui/virtual_keys.h"

namespace zl::ui {
namespace {

// Checks the conversions handlers rely on, each as a table of inputs and expected results or as a
// few direct calls. Twips become pixels at 15 per pixel, with halves rounded to the even pixel and
// huge values clamped to the int limits. Colours pack red, green and blue into one number. Qt
// keys, mouse buttons and modifiers map to the numeric codes that handlers compare. The tests
// share no state.
TEST(Twips, ConvertAtFifteenPerPixelRoundingHalvesToEven) {
    struct Case {
        double twips;
        int pixels;
    };
    // Worked halves: 22.5/15 = 1.5 goes to 2, 37.5/15 = 2.5 goes to 2, and 52.5/15 = 3.5 goes to
    // 4. Also -22.5 gives -1.5 and goes to -2, so the rule is the same either side of zero.
    const Case cases[] = {
        {0, 0},       {15, 1},     {14, 1},       {7, 0},        // 7/15 < 0.5
        {7.5, 0},     {22.5, 2},   {37.5, 2},     {52.5, 4},     // halves go to the even pixel
        {-22.5, -2},  {855, 57},   {1350, 90},    {12000, 800},
    };
    for (const Case& c : cases) EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
    // The reverse direction only multiplies: 57 * 15 = 855 and -3 * 15 = -45. So the round trip
    // below must land exactly on the starting pixel count.
    EXPECT_DOUBLE_EQ(PixelsToTwips(57), 855);
    EXPECT_DOUBLE_EQ(PixelsToTwips(-3), -45);
    // Round trip of every pixel count a window can have.
    for (int px = -100; px <= 5000; ++px) ASSERT_EQ(TwipsToPixels(PixelsToTwips(px)), px);
}

TEST(Twips, OutOfRangeValuesSaturateInsteadOfOverflowing) {
    // 1e300 twips is far outside int, so the result is pinned to the int maximum and minimum
    // rather than left to an out-of-range cast.
    EXPECT_EQ(TwipsToPixels(1e300), 2147483647);
    EXPECT_EQ(TwipsToPixels(-1e300), -2147483647 - 1);
    // RoundPixel also takes the even neighbour on a half: 2.5 goes down to 2 and 3.5 goes up to 4.
    EXPECT_EQ(RoundPixel(2.5), 2);
    EXPECT_EQ(RoundPixel(3.5), 4);
}

TEST(VbColor, NumbersAreRedPlusGreenTimes256PlusBlueTimes65536) {
    EXPECT_EQ(ToVbColor(Rgb(0, 0, 0)), 0);
    // Red is the lowest part: full red gives 255, full green gives 255 * 256 = 65280, and full
    // blue gives 255 * 65536 = 16711680.
    EXPECT_EQ(ToVbColor(Rgb(255, 0, 0)), 255);
    EXPECT_EQ(ToVbColor(Rgb(0, 255, 0)), 65280);
    EXPECT_EQ(ToVbColor(Rgb(0, 0, 255)), 16711680);
    // The channels differ, so FromVbColor must put each byte back in its own place for this to
    // compare equal.
    EXPECT_EQ(FromVbColor(ToVbColor(Rgb(68, 204, 255))), Rgb(68, 204, 255));
}

TEST(VirtualKeys, QtKeysMapToTheCodesHandlersCompare) {
    struct Case {
        int qt;
        bool keypad;
        int vk;
    };
    // Letters and digits keep their character codes (A 65, 0 48). The keypad flag gives the same
    // Qt key another code: 9 is 57 off the keypad and 105 on it. Keys with no code give 0.
    const Case cases[] = {
        {Qt::Key_A, false, 65},        {Qt::Key_Z, false, 90},          {Qt::Key_0, false, 48},
        {Qt::Key_9, false, 57},        {Qt::Key_Space, false, 32},      {Qt::Key_Insert, false, 45},
        {Qt::Key_Delete, false, 46},   {Qt::Key_Return, false, 13},     {Qt::Key_Escape, false, 27},
        {Qt::Key_Left, false, 37},     {Qt::Key_Down, false, 40},       {Qt::Key_F1, false, 112},
        {Qt::Key_Shift, false, 16},    {Qt::Key_Semicolon, false, 186}, {Qt::Key_BracketLeft, false, 219},
        {Qt::Key_5, true, 101},        {Qt::Key_Plus, true, 107},       {Qt::Key_Exclam, false, 49},
        // Symbols count as the key that makes them, never as their own code,
        // so "-" is never taken for Insert.
        {Qt::Key_Minus, false, 189},   {Qt::Key_Period, false, 190},    {Qt::Key_Colon, false, 186},
        {Qt::Key_QuoteDbl, false, 222}, {Qt::Key_BraceLeft, false, 219}, {Qt::Key_Comma, false, 188},
        {Qt::Key_9, true, 105},        {Qt::Key_Minus, true, 109},      {Qt::Key_Enter, true, 13},
        {Qt::Key_Clear, false, 12},    {Qt::Key_AltGr, false, 18},
        {Qt::Key_unknown, false, 0},   {Qt::Key_VolumeUp, false, 0},
    };
    // Streams the Qt key number, so a failing case names its key.
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromQt(c.qt, c.keypad), c.vk) << c.qt;
}

TEST(VirtualKeys, ButtonsAndShiftStateUseTheHandlersNumbers) {
    // Left, right and middle are 1, 2 and 4. Other buttons, Back among them, have no number and
    // give 0.
    EXPECT_EQ(VbButton(Qt::LeftButton), 1);
    EXPECT_EQ(VbButton(Qt::RightButton), 2);
    EXPECT_EQ(VbButton(Qt::MiddleButton), 4);
    EXPECT_EQ(VbButton(Qt::BackButton), 0);
    // Two buttons held at once add up, so they match no single-button branch.
    EXPECT_EQ(VbButtons(Qt::LeftButton | Qt::RightButton), 3);
    // Held modifiers add: Shift with Alt gives 5, and Control alone gives 2.
    EXPECT_EQ(VbShift(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(VbShift(Qt::ControlModifier), 2);
    // The text's character code is returned: "g" gives 103. Empty text gives 0, and so does a
    // character above 255, such as U+263A.
    EXPECT_EQ(KeyAsciiFromText(QStringLiteral("g")), 103);
    EXPECT_EQ(KeyAsciiFromText(QString()), 0);
    EXPECT_EQ(KeyAsciiFromText(QString(QChar(0x263A))), 0);
}

}  // namespace
}  // namespace zl::ui
