#pragma once
// Translation of Qt's key, button and modifier values into the numbers the
// handlers compare: virtual key codes (letters 65-90, digits 48-57, Space 32,
// Insert 45, Delete 46, ...), mouse buttons 1 left, 2 right, 4 middle, and the
// shift state 1 Shift, 2 Ctrl, 4 Alt.
#include <QString>
#include <Qt>

namespace zl::ui {

inline constexpr int kButtonLeft = 1;
inline constexpr int kButtonRight = 2;
inline constexpr int kButtonMiddle = 4;

inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// The virtual key code of a Qt key; 0 for keys the program never sees.
// `keypad` selects the numeric-keypad codes (96-105, 106-111) for digits and
// operators typed there.
int VirtualKeyFromQt(int qtKey, bool keypad = false);

// The single button of a press or release (0 for buttons without a number).
int VbButton(Qt::MouseButton button);
// The buttons held during a move, as a sum of the numbers above.
int VbButtons(Qt::MouseButtons buttons);
int VbShift(Qt::KeyboardModifiers modifiers);

// The character code a typed text delivers to a key-press handler: its first
// character when it is in the 8-bit range, else 0 (nothing to deliver).
int KeyAsciiFromText(const QString& text);

}  // namespace zl::ui
