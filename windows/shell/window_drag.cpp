#include "windows/shell/window_drag.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/ui/form.h"
#include "platform/ui/pointer_buttons.h"

namespace zl::shell {

namespace {

std::function<QPoint()> g_cursorSource;
DragSystem* g_dragSystem = nullptr;

// The display server's word on the button, and the window manager's move.
class ServerDragSystem : public DragSystem {
public:
    bool ButtonHeld() override {
        if (const std::optional<bool> held = ui::ServerButtonHeld()) return *held;
        return QGuiApplication::mouseButtons() != Qt::NoButton;
    }
    bool StartMove(ui::Form& window) override {
        QWindow* handle = window.windowHandle();
        return handle && handle->startSystemMove();
    }
    void CancelMove(ui::Form& window) override { ui::CancelWindowManagerMove(window.internalWinId()); }
};

// A faked pointer: the left button held, no window manager to follow it.
class FakedPointerDragSystem : public DragSystem {
public:
    bool ButtonHeld() override { return true; }
    bool StartMove(ui::Form&) override { return false; }
    void CancelMove(ui::Form&) override {}
};

DragSystem& CurrentDragSystem() {
    static ServerDragSystem server;
    static FakedPointerDragSystem faked;
    if (g_dragSystem) return *g_dragSystem;
    return g_cursorSource ? static_cast<DragSystem&>(faked) : server;
}

// Follows the pointer with the window until the button is released, for
// platforms without a system move. The pointer's events go to the drag
// alone, as they would to the system's move loop: the controls never see
// them. The toolkit's window object sees each event before the control it
// is meant for and keeps the pressed button's grab; it is left to see the
// release too, or the grab would outlive the drag and the next press, made
// anywhere, would go to the control that started the drag.
class ManualDrag : public QObject {
public:
    static ManualDrag*& Current() {
        static ManualDrag* current = nullptr;
        return current;
    }

    explicit ManualDrag(ui::Form& window) : window_(&window), offset_(CursorPosition() - window.pos()) {
        Current() = this;
        qApp->installEventFilter(this);
    }
    ~ManualDrag() override {
        if (Current() == this) Current() = nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!watched->isWidgetType()) return false;
        switch (e->type()) {
            case QEvent::MouseMove: {
                const QPoint global = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
                if (window_ && window_->isVisible() && window_->WindowState() == ui::kStateNormal)
                    window_->move(global - offset_);
                else
                    Finish();
                return true;
            }
            case QEvent::MouseButtonRelease:
                Finish();
                return true;
            default: return false;
        }
    }

private:
    void Finish() {
        qApp->removeEventFilter(this);
        if (Current() == this) Current() = nullptr;
        deleteLater();
    }

    QPointer<ui::Form> window_;
    QPoint offset_;
};

// The window manager's move ends at the release it sees. A release that
// reaches the server after the check in DragWindow but before the manager
// has taken the pointer never reaches the manager, whose move would then
// follow the pointer until the next click. The watch asks for the button
// until it is up and then ends any move still running; a move the release
// already ended is not affected.
class ReleaseWatch : public QObject {
public:
    explicit ReleaseWatch(ui::Form& window) : window_(&window) {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &ReleaseWatch::Check);
        timer_.start();
    }

private:
    void Check() {
        if (window_ && CurrentDragSystem().ButtonHeld()) return;
        timer_.stop();
        if (window_) CurrentDragSystem().CancelMove(*window_);
        deleteLater();
    }

    QPointer<ui::Form> window_;
    QTimer timer_;
};

}  // namespace

QPoint CursorPosition() { return g_cursorSource ? g_cursorSource() : QCursor::pos(); }

void SetCursorSource(std::function<QPoint()> position) { g_cursorSource = std::move(position); }

void SetDragSystem(DragSystem* system) { g_dragSystem = system; }

bool ManualDragActive() { return ManualDrag::Current() != nullptr; }

void DragWindow(ui::Form& window) {
    if (window.WindowState() == ui::kStateMaximized) return;
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (ManualDragActive()) return;  // already following the pointer
    DragSystem& system = CurrentDragSystem();
    // A tap: the release came already, there is nothing to follow.
    if (!system.ButtonHeld()) return;
    if (system.StartMove(window)) {
        new ReleaseWatch(window);
        return;
    }
    new ManualDrag(window);
}

}  // namespace zl::shell
