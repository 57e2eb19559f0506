#pragma once
// Dragging a borderless window by its title area (DragWindow), and the
// pointer as the resize handles and dragging read it.
#include <QPoint>
#include <functional>

namespace zl::ui {
class Form;
}

namespace zl::shell {

// Starts moving the window with the pointer, for a press on one of its
// drag areas: the window manager's move where there is one, else the
// window follows the pointer itself until the release. Nothing for a
// maximized window, and nothing once the button is up again (a tap).
void DragWindow(ui::Form& window);

// The window system's side of a drag. The real one asks the display server
// and the window manager; tests put their own in place.
class DragSystem {
public:
    virtual ~DragSystem() = default;
    // Whether the button that pressed is still down now. Not the toolkit's
    // record, which lags behind a release already sent but not yet read.
    virtual bool ButtonHeld() = 0;
    // Hands the window to the window manager's move, which ends at the
    // release; false when there is no such move.
    virtual bool StartMove(ui::Form& window) = 0;
    // Ends a move of the window manager's that is still running.
    virtual void CancelMove(ui::Form& window) = 0;
};
// nullptr restores the real one.
void SetDragSystem(DragSystem* system);

// ---- the pointer, as the resize handles and dragging read it. Tests put a
// fake position in place (nullptr restores the real pointer); a faked
// pointer drags with the left button held and without the window manager,
// unless a DragSystem of the test's says otherwise.
QPoint CursorPosition();
void SetCursorSource(std::function<QPoint()> position);

// True while a drag started by DragWindow follows the pointer without the
// window system's help (platforms that offer no system move).
bool ManualDragActive();

}  // namespace zl::shell
