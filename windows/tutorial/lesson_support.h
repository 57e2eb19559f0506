#pragma once
// Small actions the lesson steps share: bringing a window to the front,
// the application-wide wait cursor, the strokes into the grids, closing
// the Editing toolbar and opening the MIDI output.
#include <functional>
#include <vector>

namespace zl::ui {
class Form;
}

namespace zl {

class Wiz;

namespace lesson {

using Actions = std::vector<std::function<void()>>;

// Raises a shown window above the others; a hidden one stays hidden.
void BringToFront(ui::Form& window);
// Shows a toolbar (the Setup or the Editing toolbar) owned by the main
// window, as the main window shows it: a toolbar lives as long as the main
// window, not as the tutorial, which the user may close while the toolbar
// stays up; owned by a closed window, a window manager would stack it as a
// window of no one's and let the main window cover it.
void ShowToolbar(ui::Form& toolbar);
void WaitCursor();
void DefaultCursor();
// Unloads the Editing toolbar when it is loaded.
void CloseEditingToolbar();
// Appends `more` to `to`.
void Append(Actions& to, const Actions& more);

// Opens the MIDI output the way the media player does before it plays a
// score: closed first, then the device of "Devices" (the mapper by default).
// The player leaves the output closed after it has played a file through its
// own device, and only an activation of the main window opens it again,
// which a lesson step does not cause.
void OpenOutput();
// The actions of a step meant to be heard (it plays the score, or sends the
// instrument chosen in a chooser), behind OpenOutput.
Actions Heard(const Actions& actions);

// A click on the melodic grid (down, pump, up) with one button.
Actions GridClick(int button, float x, float y);
// A left-button drag on the melodic grid from x1 to x2 at height y, with the
// tutorial's half-second pause in its middle.
Actions GridDrag(Wiz& wiz, float x1, float x2, float y);
// A left click on the percussion grid (down, pump, up).
Actions BeatClick(float x, float y);

}  // namespace lesson
}  // namespace zl
