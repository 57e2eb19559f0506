#pragma once
// Choices about the window system, and what the program asks of it beyond
// what the toolkit does.
#include <QtGui/qwindowdefs.h>

namespace zl::ui {

// Call before constructing QApplication. On X11 the window images go to the
// display through the connection rather than through shared memory: with
// shared memory, painting over an area that was just sent waits for the
// display server to confirm it has read it (a round trip), and the player
// repaints the strip it painted one step before in every step; on a busy
// machine that wait reached 100 ms. A value the user set is kept.
void PrepareWindowSystem();

// Whether a window manager runs on the display (one that announces itself,
// as every current one does). Without one nobody but the program stacks its
// windows or hands the keyboard on when a window goes. False off X.
bool WindowManagerRunning();

// Tells the window manager again that `owned` belongs to `owner` (X's
// WM_TRANSIENT_FOR). The toolkit maps a window's owned windows before the
// window itself when it is shown again (the main window back from the
// synthesizer); a window manager that then finds the owner not yet managed
// takes them for windows of their own, lets a click on the owner cover them
// and leaves them on the desktop when it is minimised. Nothing off X.
void RestateOwner(WId owned, WId owner);

}  // namespace zl::ui
