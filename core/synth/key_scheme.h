#pragma once
// The keyboard scheme: the 44 one-character texts of the synthesizer's letter
// boxes, one per on-screen key, and the two lookups that find the key a
// computer key plays.
//
// Key i (0..43) plays MIDI note 36 + i before transposition; kNoKey stands
// for "no key" and is what every lookup returns when nothing matches. When a
// character stands in several boxes the lowest index wins, so later boxes
// holding it are never reached from the keyboard.
#include <QString>
#include <array>

namespace zl::keyscheme {

inline constexpr int kKeyCount = 44;
inline constexpr int kNoKey = 44;

using KeyScheme = std::array<QString, kKeyCount>;

// What a letter box keeps of an assigned text: its first character, or
// nothing.
QString BoxText(const QString& assigned);

// The scheme the boxes hold until a scheme file is opened or a box edited.
KeyScheme BuiltInScheme();

// Key-down and key-up: the lowest box whose text is exactly the character
// with code `keyCode` (case-sensitive).
int ExactLookup(const KeyScheme& scheme, int keyCode);

// Typed characters: the lowest box whose text, read as a one-character
// pattern, matches the character with code `charCode`. "?" and "*" match any
// character, "#" any digit 0..9, a lone "[" (an unfinished pattern) every
// character, an empty box none, any other character only itself.
int PatternLookup(const KeyScheme& scheme, int charCode);

}  // namespace zl::keyscheme
