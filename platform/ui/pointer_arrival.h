#pragma once
// A control that comes to lie under a pointer at rest is told so by X, if at
// all, with an enter event and never with a move: the control that covered it
// hid, its container was enabled again, or the modal dialog that blocked its
// window closed. A control whose look waits for a move (a command bar's icon,
// whose move shows the button that takes the click) would then stay dead
// under the pointer until the user moves the mouse.
//
// TakeArrivalAsMove makes each such arrival raise the control's MouseMove
// hook once, at the pointer's place, with the buttons and shift keys held:
// when it is entered, shown or enabled again, when `cover` hides, and when
// its window is unblocked or activated. The move is raised after the event
// that caused it has been handled, and only when the pointer then really is
// over the control (nothing above it, its window not blocked by a modal
// dialog) and the control is enabled: a disabled control hears no move.
#include <QWidget>

#include "platform/ui/control.h"

namespace zl::ui {

void TakeArrivalAsMove(Control& control, QWidget* cover = nullptr);

}  // namespace zl::ui
