// Which on-screen key a computer key finds: the built-in scheme, the exact
// and the pattern lookup, and the key numbers the handlers receive from Qt.
#include <gtest/gtest.h>

#include <vector>

#include <QtCore/qnamespace.h>

#include "core/synth/key_scheme.h"

namespace zl::keyscheme {
namespace {

// Chooses which of the two functions a row of kLookups runs: ExactLookup or PatternLookup.
enum class Lookup { Exact, Pattern };

// One row of the table. The row copies the built-in scheme, writes `text` into box `box` unless
// `box` is -1, passes `code` to the chosen lookup, and expects `key`. kNoKey is the answer when no
// box matches.
struct LookupCase {
    const char* name;
    int box;              // -1: the built-in scheme unchanged
    const char16_t* text;  // what that box holds
    Lookup lookup;
    int code;
    int key;
};

// The built-in boxes run Z, S, X, D, C, V, G, … with G again at index 14 (see the saved bytes in
// the scheme file test). So 'G' finds the lower box, 6. Code 46 is the code of '.', so the exact
// lookup finds box 3 once it holds ".". 0x110000 is one past the last Unicode code point.
const LookupCase kLookups[] = {
    {"letter at key-down", -1, u"", Lookup::Exact, 'Z', 0},
    {"doubled letter takes the lower key", -1, u"", Lookup::Exact, 'G', 6},
    {"exact lookup is case-sensitive", -1, u"", Lookup::Exact, 'z', kNoKey},
    {"digit at key-down", -1, u"", Lookup::Exact, '0', 42},
    {"Delete's number finds a full stop", 3, u".", Lookup::Exact, 46, 3},
    {"typed comma", -1, u"", Lookup::Pattern, ',', 12},
    {"typed double quote", -1, u"", Lookup::Pattern, '"', 20},
    {"typed lower case finds nothing", -1, u"", Lookup::Pattern, 'z', kNoKey},
    {"question mark matches any character", 5, u"?", Lookup::Pattern, 'z', 5},
    {"star matches any character", 7, u"*", Lookup::Pattern, ' ', 7},
    {"hash matches a digit", 2, u"#", Lookup::Pattern, '7', 2},
    {"hash matches no letter", 2, u"#", Lookup::Pattern, 'q', kNoKey},
    {"lone bracket matches everything", 9, u"[", Lookup::Pattern, 'x', 9},
    {"empty box matches nothing", 0, u"", Lookup::Pattern, 'Z', kNoKey},
    {"pattern lookup keeps case", 1, u"s", Lookup::Pattern, 'S', kNoKey},
    {"a code beyond any character", -1, u"", Lookup::Exact, 0x110000, kNoKey},
};

TEST(KeyLookup, FindsTheLowestMatchingBox) {
    for (const LookupCase& c : kLookups) {
        // A fresh copy for every row, so one row's box change never reaches the next.
        KeyScheme scheme = BuiltInScheme();
        if (c.box >= 0) scheme[c.box] = QString::fromUtf16(c.text);
        const int key = c.lookup == Lookup::Exact ? ExactLookup(scheme, c.code) : PatternLookup(scheme, c.code);
        EXPECT_EQ(key, c.key) << c.name;
    }
}

// Feeds each box's first character to PatternLookup. A box counts as unreachable when the lookup
// answers another box. Boxes 14, 15 and 16 hold G, H and J, which boxes 6, 8 and 10 already hold,
// so the lower box wins each time.
TEST(KeyLookup, BuiltInSchemeLeavesThreeKeysUnreachable) {
    const KeyScheme scheme = BuiltInScheme();
    std::vector<int> unreachable;
    for (int i = 0; i < kKeyCount; ++i)
        if (PatternLookup(scheme, scheme[i].at(0).unicode()) != i) unreachable.push_back(i);
    EXPECT_EQ(unreachable, (std::vector<int>{14, 15, 16}));
}

// Only the first character survives, and a null string stays null.
TEST(KeyLookup, BoxesKeepOneCharacter) {
    EXPECT_EQ(BoxText(QStringLiteral("QW")), QStringLiteral("Q"));
    EXPECT_EQ(BoxText(QString()), QString());
}

}  // namespace
}  // namespace zl::keyscheme
