#pragma once
// The window system's word that a window lost the keyboard, as it comes.
// Qt reports a window's deactivation only when no focus came back within a
// while, so a quick trip of the keyboard to another application and back
// passes unseen, while the keys let go meanwhile went up over there.
#include <QEvent>
#include <QtGui/qwindowdefs.h>
#include <functional>

namespace zl::ui {

// Calls `lost` with the native id of each window that loses the keyboard
// focus to another window, in the order the window system told it (not for
// a keyboard grab, such as a menu's); nothing where the windows are not X's.
void WatchKeyboardLoss(std::function<void(WId window)> lost);

// The event a window is sent once it lost the keyboard.
QEvent::Type KeyboardLostEvent();

}  // namespace zl::ui
