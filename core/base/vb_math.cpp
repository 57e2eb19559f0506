#include "core/base/vb_math.h"

#include <charconv>
#include <string>

namespace zl {
namespace {

// A number read from the front of a text: its value and how many characters
// (blanks included) it took. `found` is false when no digit was seen.
struct Scanned {
    double value = 0.0;
    qsizetype consumed = 0;
    bool found = false;
};

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Blanks that Val passes over anywhere inside a number.
bool isValBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Turns the collected parts into a double without depending on the C locale:
// from_chars always reads "." as the decimal point.
double composeNumber(bool negative, const std::string& intDigits, const std::string& fracDigits,
                     int64_t exponent) {
    std::string mantissa = intDigits + fracDigits;
    int64_t pointShift = -static_cast<int64_t>(fracDigits.size());
    const auto firstNonZero = mantissa.find_first_not_of('0');
    if (firstNonZero == std::string::npos) return negative ? -0.0 : 0.0;
    mantissa.erase(0, firstNonZero);
    // Digits beyond what a double can hold only matter for the last bit; the
    // cap keeps the text short for pathological inputs.
    constexpr std::size_t kMaxDigits = 800;
    if (mantissa.size() > kMaxDigits) {
        pointShift += static_cast<int64_t>(mantissa.size() - kMaxDigits);
        mantissa.resize(kMaxDigits);
    }
    const int64_t scale = exponent + pointShift;  // value = mantissa * 10^scale
    const int64_t magnitude = scale + static_cast<int64_t>(mantissa.size());
    const double inf = std::numeric_limits<double>::infinity();
    if (magnitude > 400) return negative ? -inf : inf;
    if (magnitude < -400) return negative ? -0.0 : 0.0;
    std::string text = mantissa + "e" + std::to_string(scale);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) value = magnitude > 0 ? inf : 0.0;
    return negative ? -value : value;
}

// Reads [sign] digits [. digits] [(E|D) [sign] digits] from `pos` on. With
// `skipBlanks`, blanks between the parts are passed over as Val does.
Scanned scanNumber(const QString& t, qsizetype pos, bool skipBlanks) {
    Scanned out;
    const qsizetype n = t.size();
    auto skip = [&](qsizetype& i) {
        if (skipBlanks)
            while (i < n && isValBlank(t[i])) ++i;
    };
    qsizetype i = pos;
    skip(i);
    bool negative = false;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    std::string intDigits, fracDigits;
    qsizetype end = pos;  // one past the last character that belongs to the number
    for (skip(i); i < n && isDigit(t[i]); skip(i)) {
        intDigits.push_back(static_cast<char>(t[i].unicode()));
        end = ++i;
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        for (skip(i); i < n && isDigit(t[i]); skip(i)) {
            fracDigits.push_back(static_cast<char>(t[i].unicode()));
            end = ++i;
        }
    }
    if (intDigits.empty() && fracDigits.empty()) return out;  // no digit at all
    out.found = true;
    int64_t exponent = 0;
    if (i < n && (t[i].toUpper() == QLatin1Char('E') || t[i].toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        skip(j);
        bool expNegative = false;
        if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))) {
            expNegative = t[j] == QLatin1Char('-');
            ++j;
        }
        bool expDigits = false;
        for (skip(j); j < n && isDigit(t[j]); skip(j)) {
            expDigits = true;
            // Saturate: anything this large is already beyond every double.
            if (exponent < 1'000'000) exponent = exponent * 10 + (t[j].unicode() - '0');
            end = ++j;
        }
        if (expDigits && expNegative) exponent = -exponent;
        if (!expDigits) exponent = 0;  // "1E" reads as 1; the E is not part of it
    }
    out.value = composeNumber(negative, intDigits, fracDigits, exponent);
    out.consumed = end - pos;
    return out;
}

}  // namespace

double Val(const QString& text) { return scanNumber(text, 0, true).value; }

std::optional<double> LeadingNumber(const char* begin, const char* end) {
    const char* p = begin;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    std::string intDigits, fracDigits;
    while (p < end && *p >= '0' && *p <= '9') intDigits.push_back(*p++);
    if (p < end && *p == '.') {
        ++p;
        while (p < end && *p >= '0' && *p <= '9') fracDigits.push_back(*p++);
    }
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;
    return composeNumber(negative, intDigits, fracDigits, 0);
}

std::optional<double> LeadingNumber(const QString& text) {
    // Characters beyond Latin-1 become "?", which ends a number like any other.
    const QByteArray latin1 = text.toLatin1();
    return LeadingNumber(latin1.constData(), latin1.constData() + latin1.size());
}

double Num(const QString& text) { return LeadingNumber(text).value_or(0.0); }

std::optional<double> CDbl(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1.0;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0.0;
    const Scanned s = scanNumber(t, 0, false);
    if (!s.found || s.consumed != t.size() || !std::isfinite(s.value)) return std::nullopt;
    return s.value;
}

std::optional<int16_t> CInt(const QString& text) {
    const auto d = CDbl(text);
    if (!d) return std::nullopt;
    return VbToInteger<int16_t>(*d);
}

std::optional<int32_t> CLng(const QString& text) {
    const auto d = CDbl(text);
    if (!d) return std::nullopt;
    return VbToInteger<int32_t>(*d);
}

std::optional<float> CSng(const QString& text) {
    const auto d = CDbl(text);
    float f = 0.0f;
    if (!d || !StoreSingle(f, *d)) return std::nullopt;
    return f;
}

std::optional<bool> CBool(const QString& text) {
    const auto d = CDbl(text);
    if (!d) return std::nullopt;
    return *d != 0.0;
}

bool StoreInt16(int16_t& field, const QString& text) {
    const auto v = CInt(text);
    if (!v) return false;
    field = *v;
    return true;
}

bool StoreInt32(int32_t& field, const QString& text) {
    const auto v = CLng(text);
    if (!v) return false;
    field = *v;
    return true;
}

bool StoreSingle(float& field, const QString& text) {
    const auto v = CSng(text);
    if (!v) return false;
    field = *v;
    return true;
}

bool StoreFlag(int16_t& field, const QString& text) {
    const auto v = CBool(text);
    if (!v) return false;
    field = VbFlag(*v);
    return true;
}

}  // namespace zl
