#pragma once
// Qt key codes turned into the virtual key numbers the synthesizer's key
// handlers compare: letters 65..90 and digits 48..57 stand for themselves,
// Space is 32, Insert 45 and Delete 46, and the other keys get the numbers of
// the keyboard the schemes were made on.
//
// Qt names a key by the character it produces, so a shifted symbol arrives
// as that symbol (Shift+1 as "!"); such a symbol is given the number of the
// key that produces it on a US layout (Shift+1 -> 49, ":" -> 186). This
// matters for the key handlers: numbers 45..90 are looked up as characters at
// key-down, so "-" must arrive as 189 and not as 45, the number of Insert.
//
// Keypad keys (Qt::KeypadModifier set) have numbers of their own for the
// digits and operators, as on the keyboard the schemes were made on.

namespace zl::keyscheme {

// The virtual key number of Qt key `qtKey`; 0 for a key that has none.
int VirtualKeyFromQt(int qtKey, bool keypad);

}  // namespace zl::keyscheme
