// The arithmetic rules every formula of the windows relies on.
#include "core/base/vb_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zl {
namespace {

// Exact halves go to the even neighbour (-2.5 gives -2, 3.5 gives 4), and anything off the half
// rounds normally. The layout case is 600 / 10.667 + 12 = 68.25, which gives 68. NaN and infinity
// come back unchanged.
TEST(VbRound, HalvesGoToTheEvenNeighbour) {
    struct Case { double in, out; };
    const std::vector<Case> cases{
        {2.5, 2},   {3.5, 4},   {0.5, 0},  {1.5, 2},   {-0.5, 0},  {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {0, 0}, {7, 7},   {-7, -7},
        // The layout's row count: 600 / (8 / 12 * 16) + 12 = 68.25.
        {600.0 / (8.0 / 12.0 * 16.0) + 12.0, 68},
        {4503599627370497.0, 4503599627370497.0},  // beyond 2^52 every double is whole
    };
    for (const auto& c : cases) EXPECT_EQ(VbRound(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(VbRound(std::nan(""))));
    EXPECT_EQ(VbRound(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

// Floor differs from truncation only below zero: -2.7 gives -3 and -0.1 gives -1, where truncation
// gives -2 and 0.
TEST(VbInt, IsTheFloorNotATruncation) {
    struct Case { double in, out; };
    for (const auto& c : std::vector<Case>{{2.7, 2}, {-2.7, -3}, {-0.1, -1}, {5, 5}, {-5, -5}, {0.99999, 0}})
        EXPECT_EQ(VbInt(c.in), c.out) << c.in;
}

TEST(VbIntDivAndMod, RoundOperandsFirstThenTruncateTowardZero) {
    struct Case { double a, b; std::optional<int64_t> div, mod; };
    const std::vector<Case> cases{
        {7, 2, 3, 1},
        {-7, 2, -3, -1},        // toward zero; the remainder takes the dividend's sign
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {2.5, 1, 2, 0},          // 2.5 rounds to 2 before dividing
        {3.5, 1, 4, 0},
        {7, 2.5, 3, 1},          // the divisor 2.5 rounds to 2
        {7, 1.5, 3, 1},          // 1.5 rounds to 2
        {930, 12, 77, 6},        // layout: (1000 - 70) \ 12
        {39 + 1, 2, 20, 0},      // HalfVisibleColumns at start
        {-1000, 3, -333, -1},
        {5, 0, std::nullopt, std::nullopt},    // division by zero never crashes
        {5, 0.4, std::nullopt, std::nullopt},  // a divisor that rounds to 0
        {std::nan(""), 2, std::nullopt, std::nullopt},
        {1e300, 2, std::nullopt, std::nullopt},
        {-9223372036854775808.0, -1, std::nullopt, 0},  // the one overflowing quotient
    };
    // Both operations are checked on the same operands, so their failure cases line up except
    // where only the quotient overflows.
    for (const auto& c : cases) {
        EXPECT_EQ(VbIntDiv(c.a, c.b), c.div) << c.a << " \\ " << c.b;
        EXPECT_EQ(VbMod(c.a, c.b), c.mod) << c.a << " Mod " << c.b;
    }
}

// The value is rounded half to even and stored only if the result lies in -32768..32767. Otherwise
// the call returns false and the field keeps 7. 32767.5 rounds to 32768 and is rejected, while
// -32768.5 rounds to the even -32768 and fits.
TEST(StoreInt16, LeavesTheFieldUnchangedWhenTheValueDoesNotFit) {
    struct Case { double value; bool stored; int16_t result; };
    const std::vector<Case> cases{
        {32767, true, 32767},   {-32768, true, -32768}, {32767.4, true, 32767},
        {32767.5, false, 7},    // rounds to 32768: does not fit
        {-32768.5, true, -32768},  // rounds half to even: -32768
        {-32769, false, 7},     {1e10, false, 7},        {2.5, true, 2},
        {std::nan(""), false, 7}, {std::numeric_limits<double>::infinity(), false, 7},
    };
    for (const auto& c : cases) {
        int16_t field = 7;
        EXPECT_EQ(StoreInt16(field, c.value), c.stored) << c.value;
        EXPECT_EQ(field, c.result) << c.value;
    }
    // The integer and bool overloads use the same range check, and true is stored as -1.
    int16_t field = 7;
    EXPECT_FALSE(StoreInt16(field, 70000L));
    EXPECT_EQ(field, 7);
    EXPECT_TRUE(StoreInt16(field, -1000LL));
    EXPECT_EQ(field, -1000);
    EXPECT_TRUE(StoreInt16(field, true));  // True is -1
    EXPECT_EQ(field, -1);

    // 2147483648.0 is one past the int32 maximum, so it is rejected. -2147483648.0 is exactly the
    // minimum and is stored.
    int32_t wide = 9;
    EXPECT_FALSE(StoreInt32(wide, 2147483648.0));
    EXPECT_EQ(wide, 9);
    EXPECT_TRUE(StoreInt32(wide, -2147483648.0));
    EXPECT_EQ(wide, std::numeric_limits<int32_t>::min());

    // 1e40 lies beyond the float range and is rejected. 0.046 is stored as its nearest float.
    float single = 1.0f;
    EXPECT_FALSE(StoreSingle(single, 1e40));
    EXPECT_EQ(single, 1.0f);
    EXPECT_TRUE(StoreSingle(single, 0.046));
    EXPECT_FLOAT_EQ(single, 0.046f);
}

// Blanks, tabs and newlines are skipped anywhere, so "1 2 3" gives 123 and " - 5" gives -5. E or D
// marks an exponent, and an incomplete one ("1e", "1e+") is ignored. Reading stops at any other
// character, so "1,000" gives 1, and there is no hex prefix ("0x10" gives 0). Overflow gives plus
// or minus infinity, and underflow gives 0.
TEST(Val, ReadsTheNumberATextStartsWith) {
    struct Case { const char* text; double value; };
    const std::vector<Case> cases{
        {"", 0},          {"abc", 0},        {"12abc", 12},     {"  42", 42},
        {"-17", -17},     {"+5", 5},         {"3.75", 3.75},    {".5", 0.5},
        {"-.25", -0.25},  {"5.", 5},         {"1.2.3", 1.2},    {"1e3", 1000},
        {"2.5E-1", 0.25}, {"1D2", 100},      {"1e", 1},         {"1e+", 1},
        {"1 2 3", 123},   {"\t 7\n8", 78},   {" - 5", -5},      {"--1", 0},
        {"-", 0},         {".", 0},          {"$12", 0},        {"1,000", 1},
        {"0x10", 0},      {"007", 7},        {"127 ", 127},     {"12\r", 12},
        {"1e400", std::numeric_limits<double>::infinity()},
        {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Val(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
    // An overflowing number is rejected by every store.
    int16_t field = 3;
    // Val gives infinity here, which fails the range check and leaves 3 in the field.
    EXPECT_FALSE(StoreInt16(field, Val("1e400")));
    EXPECT_EQ(field, 3);
}

// Only leading blanks are skipped. After them come an optional sign, digits and one decimal point,
// and a blank or an exponent ends the number: "6 0" gives 6 and "1e2" gives 1. With no digits the
// result is empty, and Num turns that into 0.
TEST(Num, ReadsOnlySignDigitsAndDecimalPointAfterLeadingBlanks) {
    struct Case { const char* text; std::optional<double> value; };
    const std::vector<Case> cases{
        {"", std::nullopt},  {"abc", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt},
        {" - 5", std::nullopt}, {"12abc", 12},      {"  42", 42},        {"\t 7", 7},
        {"-17", -17},        {"+5", 5},             {"3.75", 3.75},      {"-.25", -0.25},
        {"5.", 5},           {"1.2.3", 1.2},        {"1e2", 1},          {"1d2", 1},
        {"2.5e3", 2.5},      {"6 0", 6},            {"007", 7},          {" 70 ", 70},
        {"00000000000000000000001", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
        EXPECT_EQ(Num(QString::fromLatin1(c.text)), c.value.value_or(0)) << '"' << c.text << '"';
    }
}

// The whole text must be a number once its outer blanks are trimmed, or else True or False in any
// case. Any leftover text ("12abc", "1 2", "1e") or an overflow gives an empty result. Fractions
// round half to even, and True converts to -1. CBool is true for any nonzero number, including
// 2147483648, which CLng rejects.
TEST(SettingsConversions, AcceptOnlyAWholeNumberOrTrueOrFalse) {
    struct Case {
        const char* text;
        std::optional<int16_t> cint;
        std::optional<int32_t> clng;
        std::optional<bool> cbool;
    };
    const std::vector<Case> cases{
        {"24", 24, 24, true},
        {" 128 ", 128, 128, true},
        {"-1", -1, -1, true},
        {"0", 0, 0, false},
        {"2.5", 2, 2, true},             // rounded half to even
        {"3.5", 4, 4, true},
        {"1E3", 1000, 1000, true},
        {"True", -1, -1, true},
        {"false", 0, 0, false},
        {"TRUE", -1, -1, true},
        {"32768", std::nullopt, 32768, true},          // too large for 16 bits
        {"2147483648", std::nullopt, std::nullopt, true},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt, std::nullopt},  // not a whole number
        {"1 2", std::nullopt, std::nullopt, std::nullopt},
        {"Yes", std::nullopt, std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString t = QString::fromLatin1(c.text);
        EXPECT_EQ(CInt(t), c.cint) << '"' << c.text << '"';
        EXPECT_EQ(CLng(t), c.clng) << '"' << c.text << '"';
        EXPECT_EQ(CBool(t), c.cbool) << '"' << c.text << '"';
    }
    // 1e39 exceeds the float range, so CSng refuses it.
    EXPECT_EQ(CSng("0.046"), 0.046f);
    EXPECT_EQ(CSng("1e39"), std::nullopt);
    EXPECT_EQ(CDbl("-4.5e2"), -450.0);
}

// The text overloads parse with the same rules and leave the old value in place whenever the parse
// fails.
TEST(SettingsConversions, StoreHelpersKeepTheOldValueOnBadText) {
    int16_t beats = 4;
    EXPECT_FALSE(StoreInt16(beats, QString("four")));
    EXPECT_EQ(beats, 4);
    EXPECT_TRUE(StoreInt16(beats, QString("8")));
    EXPECT_EQ(beats, 8);

    int16_t flag = 0;
    // StoreFlag writes -1 for a true value and 0 for a false one, matching VbFlag.
    EXPECT_TRUE(StoreFlag(flag, "True"));
    EXPECT_EQ(flag, -1);
    EXPECT_TRUE(StoreFlag(flag, "0"));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(StoreFlag(flag, "maybe"));
    EXPECT_EQ(flag, 0);

    int32_t devices = 0;
    EXPECT_TRUE(StoreInt32(devices, "-1"));
    EXPECT_EQ(devices, -1);
    float left = 100.0f;
    EXPECT_FALSE(StoreSingle(left, "left"));
    EXPECT_EQ(left, 100.0f);
    EXPECT_TRUE(StoreSingle(left, "1500"));
    EXPECT_EQ(left, 1500.0f);
}

TEST(VbFlag, TrueIsMinusOne) {
    EXPECT_EQ(VbFlag(true), -1);
    EXPECT_EQ(VbFlag(false), 0);
}

}  // namespace
}  // namespace zl
