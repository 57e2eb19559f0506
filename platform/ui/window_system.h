#pragma once
// Choices about the window system that must be made before the application
// object exists.
namespace zl::ui {

// Call before constructing QApplication. On X11 the window images go to the
// display through the connection rather than through shared memory: with
// shared memory, painting over an area that was just sent waits for the
// display server to confirm it has read it (a round trip), and the player
// repaints the strip it painted one step before in every step; on a busy
// machine that wait reached 100 ms. A value the user set is kept.
void PrepareWindowSystem();

}  // namespace zl::ui
