#include "platform/ui/pointer_arrival.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "platform/ui/virtual_keys.h"

namespace zl::ui {

// Watches the control, its window and its cover; owned by the control's
// widget, so it goes with it.
class ArrivalWatch : public QObject {
public:
    ArrivalWatch(Control& control, QWidget* cover)
        : QObject(control.Widget()), control_(control), self_(control.Widget()), window_(self_->window()), cover_(cover) {
        self_->installEventFilter(this);
        if (window_ && window_ != self_) window_->installEventFilter(this);
        if (cover_) cover_->installEventFilter(this);
    }

    ~ArrivalWatch() override {
        // The window and the cover may outlive the control.
        if (window_) window_->removeEventFilter(this);
        if (cover_) cover_->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == self_) {
            if (type == QEvent::Enter || type == QEvent::Show || type == QEvent::EnabledChange) Schedule();
        } else if (watched == window_) {
            if (type == QEvent::WindowUnblocked || type == QEvent::WindowActivate) Schedule();
        } else if (watched == cover_) {
            if (type == QEvent::Hide) Schedule();
        }
        return false;
    }

private:
    // Once the causing event is over (a hide from inside a release, a dialog
    // closing) the pointer's place is looked at; several causes together
    // raise one move.
    void Schedule() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            Arrive();
        });
    }

    void Arrive() {
        if (!self_->isVisible() || !self_->isEnabled() || Blocked()) return;
        const QPoint global = QCursor::pos();
        if (QApplication::widgetAt(global) != self_) return;
        const QPointF client = QPointF(self_->mapFromGlobal(global)) - QPointF(control_.ClientOrigin());
        Control::Fire(control_.MouseMove, VbButtons(QGuiApplication::mouseButtons()),
                      VbShift(QGuiApplication::keyboardModifiers()), static_cast<float>(client.x()),
                      static_cast<float>(client.y()));
    }

    // Whether a modal dialog other than the control's own window (or one
    // that window owns) has the input.
    bool Blocked() const {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return false;
        for (QWidget* w = self_->window(); w; w = w->parentWidget())
            if (w == modal) return false;
        return true;
    }

    Control& control_;
    QWidget* self_;
    QPointer<QWidget> window_;
    QPointer<QWidget> cover_;
    bool pending_ = false;
};

void TakeArrivalAsMove(Control& control, QWidget* cover) { new ArrivalWatch(control, cover); }

}  // namespace zl::ui
