#include "core/synth/key_scheme.h"

#include <iterator>

namespace zl::keyscheme {
namespace {

// A code outside the 16-bit character range names no character a box can
// hold.
bool IsCharCode(int code) { return code >= 0 && code <= 0xFFFF; }

bool PatternMatches(const QString& box, QChar typed) {
    if (box.isEmpty()) return false;
    const QChar p = box.at(0);
    if (p == u'?' || p == u'*') return true;
    if (p == u'#') return typed >= u'0' && typed <= u'9';
    // A lone "[" opens a character list that never closes: the pattern test
    // fails, and that failure has always counted as a match.
    if (p == u'[') return true;
    return p == typed;
}

}  // namespace

QString BoxText(const QString& assigned) { return assigned.left(1); }

KeyScheme BuiltInScheme() {
    // The bottom, middle and top letter rows, then the digits. G, H and J stand twice (keys 6/14, 8/15, 10/16), so keys 14
    // to 16 have no computer key.
    static constexpr char16_t kChars[] = u"ZSXDCVGBHNJM,FGHJKL:\"QWERTYUIOP{}1234567890]";
    static_assert(std::size(kChars) - 1 == kKeyCount);
    KeyScheme scheme;
    for (int i = 0; i < kKeyCount; ++i) scheme[i] = QString(QChar(kChars[i]));
    return scheme;
}

int ExactLookup(const KeyScheme& scheme, int keyCode) {
    if (!IsCharCode(keyCode)) return kNoKey;
    const QString wanted(QChar(static_cast<char16_t>(keyCode)));
    for (int i = 0; i < kKeyCount; ++i)
        if (scheme[i] == wanted) return i;
    return kNoKey;
}

int PatternLookup(const KeyScheme& scheme, int charCode) {
    if (!IsCharCode(charCode)) return kNoKey;
    const QChar typed(static_cast<char16_t>(charCode));
    for (int i = 0; i < kKeyCount; ++i)
        if (PatternMatches(scheme[i], typed)) return i;
    return kNoKey;
}

}  // namespace zl::keyscheme
