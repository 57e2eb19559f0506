/*
 * Translates a Qt key code into a virtual-key code, giving 0 for any key it does not know.
 * VirtualKeyFromQt tries the checks in a fixed order: keypad digits and operators when `keypad` is
 * set, then letters and digits, function keys, punctuation, and last the control keys. Each table
 * is searched front to back by Find, so the first match wins.
 */
#include "core/synth/virtual_keys.h"

#include <QtCore/qnamespace.h>

#include <utility>

namespace zl::keyscheme {
namespace {

// Punctuation keys of a US layout, unshifted and shifted symbol alike.
constexpr int kVkSemicolon = 186, kVkEquals = 187, kVkComma = 188, kVkMinus = 189, kVkPeriod = 190,
              kVkSlash = 191, kVkBackquote = 192, kVkOpenBracket = 219, kVkBackslash = 220,
              kVkCloseBracket = 221, kVkQuote = 222;
// Keypad codes, used only when the caller says the key came from the keypad.
constexpr int kVkNumpad0 = 96, kVkMultiply = 106, kVkAdd = 107, kVkSubtract = 109, kVkDecimal = 110,
              kVkDivide = 111;
// kF1ToF24 is a count of keys, not a code.
constexpr int kVkF1 = 112, kF1ToF24 = 24;

// A shifted symbol maps to the key it sits on, so '!' and '1' give the same code, and ':' gives
// the same code as ';'.
constexpr std::pair<int, int> kSymbols[] = {
    {Qt::Key_Exclam, '1'},         {Qt::Key_At, '2'},           {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},         {Qt::Key_Percent, '5'},      {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},      {Qt::Key_Asterisk, '8'},     {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},     {Qt::Key_Semicolon, kVkSemicolon}, {Qt::Key_Colon, kVkSemicolon},
    {Qt::Key_Equal, kVkEquals},    {Qt::Key_Plus, kVkEquals},   {Qt::Key_Comma, kVkComma},
    {Qt::Key_Less, kVkComma},      {Qt::Key_Minus, kVkMinus},   {Qt::Key_Underscore, kVkMinus},
    {Qt::Key_Period, kVkPeriod},   {Qt::Key_Greater, kVkPeriod}, {Qt::Key_Slash, kVkSlash},
    {Qt::Key_Question, kVkSlash},  {Qt::Key_QuoteLeft, kVkBackquote}, {Qt::Key_AsciiTilde, kVkBackquote},
    {Qt::Key_BracketLeft, kVkOpenBracket}, {Qt::Key_BraceLeft, kVkOpenBracket},
    {Qt::Key_Backslash, kVkBackslash},     {Qt::Key_Bar, kVkBackslash},
    {Qt::Key_BracketRight, kVkCloseBracket}, {Qt::Key_BraceRight, kVkCloseBracket},
    {Qt::Key_Apostrophe, kVkQuote},        {Qt::Key_QuoteDbl, kVkQuote},
};

// With `keypad` set, '*' gives the multiply key here rather than the '8' key from kSymbols; a
// keypad comma also gives the decimal key.
constexpr std::pair<int, int> kKeypadOperators[] = {
    {Qt::Key_Asterisk, kVkMultiply}, {Qt::Key_Plus, kVkAdd},      {Qt::Key_Minus, kVkSubtract},
    {Qt::Key_Period, kVkDecimal},    {Qt::Key_Comma, kVkDecimal}, {Qt::Key_Slash, kVkDivide},
};

// Several Qt keys share one code: Tab and Backtab, Return and Enter, Alt and AltGr.
constexpr std::pair<int, int> kControlKeys[] = {
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},     {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},        {Qt::Key_AltGr, 18},    {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},     {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},        {Qt::Key_Home, 36},     {Qt::Key_Left, 37},       {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},      {Qt::Key_Down, 40},     {Qt::Key_Print, 44},      {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},     {Qt::Key_Meta, 91},     {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

// A return of 0 means the key was not found; no table holds 0 as a target.
template <size_t N>
int Find(const std::pair<int, int> (&table)[N], int key) {
    for (const auto& [from, to] : table)
        if (from == key) return to;
    return 0;
}

}  // namespace

int VirtualKeyFromQt(int qtKey, bool keypad) {
    const bool digit = qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9;
    // Keypad digits count up from kVkNumpad0, so keypad 7 gives 103.
    if (keypad && digit) return kVkNumpad0 + (qtKey - Qt::Key_0);
    // A keypad key missing from the operator table, such as keypad Enter, falls through to the
    // general checks below.
    if (keypad)
        if (const int vk = Find(kKeypadOperators, qtKey)) return vk;
    // Qt's codes for 0-9 and A-Z equal their ASCII codes, so they pass through unchanged.
    if (digit || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
    // Qt's F-keys are consecutive, so F5 gives kVkF1 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kF1ToF24) return kVkF1 + (qtKey - Qt::Key_F1);
    if (const int vk = Find(kSymbols, qtKey)) return vk;
    // Anything still unmatched comes from the control table, or 0 when that misses too.
    return Find(kControlKeys, qtKey);
}

}  // namespace zl::keyscheme
