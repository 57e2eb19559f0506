#pragma once
// The pointer's buttons as the display server has them, and the window
// manager's move of a window, for a drag started by a press.
//
// The toolkit's own record of the buttons (QGuiApplication::mouseButtons) is
// the state as of the last event it has read: when a press and its release
// come close together (a touchpad's tap, a quick click) and the program is
// slow to read them, the press is handled while the release already reached
// the server, and that record still shows the button down. A window manager
// asked to move the window then waits for a release that already came, and
// the window follows the pointer until the next click.
#include <QtGui/qwindowdefs.h>
#include <optional>

namespace zl::ui {

// Whether a mouse button (left, middle or right) is down at the server now;
// nothing where the windows are not X's.
std::optional<bool> ServerButtonHeld();

// Ends a move of `window` that the window manager runs for the pointer, if
// it runs one; nothing where the windows are not X's. A manager whose move
// already ended at the release ignores it.
void CancelWindowManagerMove(WId window);

}  // namespace zl::ui
