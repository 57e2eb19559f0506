#pragma once
// The user's presses and keys as the window system first sees them, wherever
// they go: on a window of ours, on another application's, or on a title bar
// or frame that a window manager draws and keeps to itself.
//
// A click-to-focus window manager takes a press on a window it does not have
// the keyboard on (through a grab of its own) and activates that window
// before the press, if ever, reaches the window; a press on a title bar never
// reaches the program at all. What the program hears first of such a press
// is then the activation. The X server, though, tells each client that asks
// of every press and key as it processes the device's input, before it hands
// the press to a grab, and a client's events come in the order the server
// made them: the word of the press is in the program's event stream ahead of
// any activation the window manager makes of it, and is handled first.
#include <functional>

namespace zl::ui {

// Calls `input` for each button press (the wheel's steps not counted; `press`
// true) and each key press of the user's (`press` false), on the program's
// own thread, in order with the window system's other events; nothing where
// the windows are not X's or the server lacks the input extension's version
// 2.1.
void WatchUserInput(std::function<void(bool press)> input);

}  // namespace zl::ui
