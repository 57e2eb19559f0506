#pragma once
// Geometry of the synthesizer's 44 on-screen keys and their letter boxes, in
// twips inside the keyboard's backdrop. Pure values: the window applies them
// to its controls.
//
// Key i plays note 36 + i before transposition; it is black when i mod 12 is
// 1, 3, 6, 8 or 10. A layout run tells the kinds apart by the key's colour at
// that moment (a sounding key is neither), so the caller passes the kinds.
//
// At scale s (window width / natural width) the run uses f = s - 0.14: white
// keys are 345 f wide and 1800 high at top -15, black keys 210 f wide and
// 1200 high at top -450; a black key starts 120 twips right of the key before
// it, a white key 15 twips left of the previous key's right edge. Offsets,
// heights and tops are not scaled. The start-up layout is the same at f = 1.
#include <array>

namespace zl::synth {

inline constexpr int kKeyCount = 44;
inline constexpr int kNoKey = 44;
inline constexpr double kWhiteKeyWidthTwips = 345;
inline constexpr double kBlackKeyWidthTwips = 210;
inline constexpr double kWhiteKeyTopTwips = -15;
inline constexpr double kBlackKeyTopTwips = -450;
inline constexpr double kWhiteKeyHeightTwips = 1800;
inline constexpr double kBlackKeyHeightTwips = 1200;
// A key whose top lies above this is a black key when its colour is redone.
inline constexpr double kBlackTopLimitTwips = -100;
// The start of the scale's range that maps to f = 1.
inline constexpr float kScaleOffset = 0.14f;

constexpr bool IsBlackKeyIndex(int i) {
    const int m = ((i % 12) + 12) % 12;
    return m == 1 || m == 3 || m == 6 || m == 8 || m == 10;
}

struct TwipsBox {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    bool operator==(const TwipsBox&) const = default;
};

struct KeyPlacement {
    TwipsBox key;
    TwipsBox letterBox;
};
using KeyboardLayout = std::array<KeyPlacement, kKeyCount>;
using KeyKinds = std::array<bool, kKeyCount>;  // true: laid out as a black key

// The kinds of keys at rest.
KeyKinds RestingKeyKinds();

// The load's layout (f = 1, kinds at rest): key 43 ends at 8325.
KeyboardLayout NaturalKeyLayout();

// One resize run at scale s. `tops` are the keys' current tops: a key laid
// out as white keeps its top (the load set -15 on every white key), so a
// black key that sounds during a resize keeps its -450.
KeyboardLayout LayoutKeys(float s, const KeyKinds& kinds, const std::array<double, kKeyCount>& tops);

// What the resize handler does after the run: the letter boxes 1..43 that
// sit on black keys (`blackBoxes`) get the black keys' own width, 210.
void NarrowBlackLetterBoxes(KeyboardLayout& layout, const KeyKinds& blackBoxes);

}  // namespace zl::synth
