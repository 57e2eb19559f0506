/*
 * Maps Qt key, mouse-button and modifier values to the handlers' numeric codes. VirtualKeyFromQt
 * first tries the keypad codes when asked to. It then maps the letter, digit and function-key
 * ranges by offset, and finally searches a table of the remaining keys. The other functions
 * combine flags or take a text's first character.
 */
#include "platform/ui/virtual_keys.h"

namespace zl::ui {

namespace {

// One row of the table. Several Qt keys may share a code: Semicolon and Colon both give 186.
struct KeyPair {
    int qt;
    int vk;
};

// Keys outside the letter and digit ranges, with the codes of a US layout.
constexpr KeyPair kOtherKeys[] = {
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},      {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},      {Qt::Key_AltGr, 18},
    {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},        {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},
    {Qt::Key_Home, 36},       {Qt::Key_Left, 37},       {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},      {Qt::Key_Down, 40},       {Qt::Key_Print, 44},
    {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},     {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144},   {Qt::Key_ScrollLock, 145},
    {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186},     {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},      {Qt::Key_Comma, 188},     {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},     {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},   {Qt::Key_Slash, 191},     {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
    // Shifted digits on a US layout still report their digit key.
    {Qt::Key_Exclam, 49},     {Qt::Key_At, 50},         {Qt::Key_NumberSign, 51},
    {Qt::Key_Dollar, 52},     {Qt::Key_Percent, 53},    {Qt::Key_AsciiCircum, 54},
    {Qt::Key_Ampersand, 55},  {Qt::Key_Asterisk, 56},   {Qt::Key_ParenLeft, 57},
    {Qt::Key_ParenRight, 48},
};

// Keypad digits map by offset, so Qt::Key_7 gives 96 + 7 = 103. Comma and Period both give 110.
// Any other key returns 0, so the caller falls through to the ordinary keys.
int KeypadCode(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
    switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: return 0;
    }
}

}  // namespace

int VirtualKeyFromQt(int qtKey, bool keypad) {
    if (keypad) {
        // A keypad key without a keypad code, such as Enter, is looked up as an ordinary key.
        if (const int code = KeypadCode(qtKey)) return code;
    }
    // Qt numbers A-Z, 0-9 and F1-F24 contiguously, so offsets suffice: Key_C gives 65 + 2 = 67 and
    // Key_F24 gives 112 + 23 = 135.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
    // This is a linear search in which the first matching row wins.
    for (const KeyPair& k : kOtherKeys) {
        if (k.qt == qtKey) return k.vk;
    }
    return 0;
}

// Any other button, such as back or forward, yields 0.
int VbButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return kButtonLeft;
        case Qt::RightButton: return kButtonRight;
        case Qt::MiddleButton: return kButtonMiddle;
        default: return 0;
    }
}

// Held buttons combine, so left and middle together give 1 | 4 = 5.
int VbButtons(Qt::MouseButtons buttons) {
    int v = 0;
    if (buttons & Qt::LeftButton) v |= kButtonLeft;
    if (buttons & Qt::RightButton) v |= kButtonRight;
    if (buttons & Qt::MiddleButton) v |= kButtonMiddle;
    return v;
}

// Meta is not counted, and Shift with Ctrl gives 1 | 2 = 3.
int VbShift(Qt::KeyboardModifiers modifiers) {
    int v = 0;
    if (modifiers & Qt::ShiftModifier) v |= kShiftMask;
    if (modifiers & Qt::ControlModifier) v |= kCtrlMask;
    if (modifiers & Qt::AltModifier) v |= kAltMask;
    return v;
}

int KeyAsciiFromText(const QString& text) {
    if (text.isEmpty()) return 0;
    // Only the first UTF-16 unit counts: "é" gives 233, while the euro sign (U+20AC) gives 0.
    const char16_t c = text.at(0).unicode();
    return c < 256 ? static_cast<int>(c) : 0;
}

}  // namespace zl::ui
