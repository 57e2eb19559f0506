#pragma once
// The arithmetic and text-to-number rules the whole program computes with.
//
// Every formula in the windows was written for a language whose rounding,
// integer division and number parsing differ from C++'s defaults, and whose
// 16-bit fields keep their value when a result does not fit. These helpers
// give those rules one exact, tested definition:
//
//   VbRound(x)      nearest whole number, a half goes to the even neighbour
//   VbInt(x)        greatest whole number not above x (floor)
//   VbIntDiv(a, b)  a \ b: both operands rounded (half to even) to whole
//                   numbers first, quotient truncated toward zero
//   VbMod(a, b)     a Mod b: same operands, remainder takes the dividend's sign
//   Val(t)          the number a text starts with, as the language reads it
//                   (blanks inside, exponents)
//   Num(t)          the plainer reading of the song files and the Setup
//                   toolbar: leading blanks, sign, digits, decimal point
//   CInt/CLng/CSng/CDbl/CBool(t)  whole-text conversions of settings values
//   StoreInt16/StoreInt32         stores that leave the field unchanged when
//                                 the value does not fit
//
// Error style: nothing here throws. An operation that can fail (division by
// zero, a text that is not a number, a result out of range) returns
// std::optional and the caller keeps its old value when it is empty, which is
// what "a failing statement is skipped" means for these windows.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include <QString>

namespace zl {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Infinities and NaN come back unchanged.
inline double VbRound(double x) {
    if (!std::isfinite(x)) return x;
    const double lower = std::floor(x);
    const double diff = x - lower;  // exact for every finite double
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// Greatest whole number not above x.
inline double VbInt(double x) { return std::floor(x); }

// x rounded half to even as a 64-bit integer; empty when it does not fit.
inline std::optional<int64_t> VbRoundToInt64(double x) {
    const double r = VbRound(x);
    // 2^63 is exactly representable; every double below it fits.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) return std::nullopt;
    return static_cast<int64_t>(r);
}

// a \ b. Empty for a zero divisor (after rounding), for operands that are not
// finite or do not fit 64 bits, and for the one quotient that overflows.
inline std::optional<int64_t> VbIntDiv(double a, double b) {
    const auto x = VbRoundToInt64(a);
    const auto y = VbRoundToInt64(b);
    if (!x || !y || *y == 0) return std::nullopt;
    if (*x == std::numeric_limits<int64_t>::min() && *y == -1) return std::nullopt;
    return *x / *y;  // C++ truncates toward zero, as \ does
}

// a Mod b; the remainder has the sign of the dividend. Empty as for VbIntDiv.
inline std::optional<int64_t> VbMod(double a, double b) {
    const auto x = VbRoundToInt64(a);
    const auto y = VbRoundToInt64(b);
    if (!x || !y || *y == 0) return std::nullopt;
    if (*y == -1) return 0;  // avoids the one overflowing case, min % -1
    return *x % *y;
}

// True when the value, rounded half to even if it is fractional, fits type T.
template <typename T, typename V>
    requires std::is_integral_v<T> && std::is_arithmetic_v<V>
std::optional<T> VbToInteger(V value) {
    if constexpr (std::is_floating_point_v<V>) {
        const auto r = VbRoundToInt64(static_cast<double>(value));
        if (!r) return std::nullopt;
        return VbToInteger<T>(*r);
    } else if constexpr (std::is_same_v<V, bool>) {
        return static_cast<T>(value ? -1 : 0);
    } else {
        if (!std::in_range<T>(value)) return std::nullopt;
        return static_cast<T>(value);
    }
}

// Stores value into a 16-bit field: a fractional value is rounded half to
// even; a value that does not fit leaves the field unchanged. True when stored.
template <typename V>
    requires std::is_arithmetic_v<V>
bool StoreInt16(int16_t& field, V value) {
    const auto v = VbToInteger<int16_t>(value);
    if (!v) return false;
    field = *v;
    return true;
}

// The same for a 32-bit field.
template <typename V>
    requires std::is_arithmetic_v<V>
bool StoreInt32(int32_t& field, V value) {
    const auto v = VbToInteger<int32_t>(value);
    if (!v) return false;
    field = *v;
    return true;
}

// A 32-bit float field: values beyond the float range do not fit.
template <typename V>
    requires std::is_arithmetic_v<V>
bool StoreSingle(float& field, V value) {
    const double d = static_cast<double>(value);
    if (std::isnan(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    field = static_cast<float>(d);
    return true;
}

// The 16-bit flag values: -1 for true, 0 for false.
constexpr int16_t VbFlag(bool value) { return value ? int16_t{-1} : int16_t{0}; }

// The number a text starts with. Blanks, tabs and line feeds are passed over
// wherever they stand (" 1 2" reads 12); then an optional sign, digits, one
// decimal point, and an exponent introduced by E or D with its own optional
// sign. Reading stops at the first other character; a text that starts with
// no number gives 0. A number beyond the double range gives +/- infinity,
// which every store above rejects.
double Val(const QString& text);

// The number a text starts with, read plainly: blanks and tabs before it are
// passed over, then an optional sign, digits and one decimal point; anything
// else ends it ("1e2" reads 1, "6 0" reads 6, "2.5e3" reads 2.5). Empty when
// no digit follows the blanks and the sign.
std::optional<double> LeadingNumber(const QString& text);
// LeadingNumber, 0 for a text that starts with no number.
double Num(const QString& text);
// The same for 8-bit text (the song files), without a conversion.
std::optional<double> LeadingNumber(const char* begin, const char* end);

// Whole-text conversions, as settings values are read. The text, without
// surrounding blanks, must be one number in the form Val reads (nothing after
// it), or the word True or False in any case (-1 and 0). Fractions are
// rounded half to even. Empty when the text is not such a value or the
// result does not fit the type; the caller then keeps its old value.
std::optional<double> CDbl(const QString& text);
std::optional<int16_t> CInt(const QString& text);
std::optional<int32_t> CLng(const QString& text);
std::optional<float> CSng(const QString& text);
// True or False in any case, or a number (any value but 0 is true).
std::optional<bool> CBool(const QString& text);

// Reads a setting's text into a field only when it converts and fits; true
// when the field was written. The usual "a value that cannot be converted
// leaves the target unchanged".
bool StoreInt16(int16_t& field, const QString& text);
bool StoreInt32(int32_t& field, const QString& text);
bool StoreSingle(float& field, const QString& text);
// A 16-bit flag from "True"/"False" (or a number): -1 or 0.
bool StoreFlag(int16_t& field, const QString& text);

}  // namespace zl
