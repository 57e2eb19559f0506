#pragma once
// Small actions the lesson steps share: bringing a window to the front,
// the application-wide wait cursor, the strokes into the grids and closing
// the Editing toolbar.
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
void WaitCursor();
void DefaultCursor();
// Unloads the Editing toolbar when it is loaded.
void CloseEditingToolbar();
// Appends `more` to `to`.
void Append(Actions& to, const Actions& more);

// A click on the melodic grid (down, pump, up) with one button.
Actions GridClick(int button, float x, float y);
// A left-button drag on the melodic grid from x1 to x2 at height y, with the
// tutorial's half-second pause in its middle.
Actions GridDrag(Wiz& wiz, float x1, float x2, float y);
// A left click on the percussion grid (down, pump, up).
Actions BeatClick(float x, float y);

}  // namespace lesson
}  // namespace zl
