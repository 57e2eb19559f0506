/*
 * Implements the layer shared by all controls. Geometry, enabled state, fonts, colours and cursor
 * are read and written directly on the control's widget, while the tag, index, pointer number and
 * visible setting are kept in fields. Input reaches the hooks through InputRelay, an event filter
 * that RelayInput installs on the widget or on an inner part of it. The filter turns Qt mouse, key
 * and focus events into the button, shift and key numbers the hooks take, and builds Click from a
 * press and release pair. Geometry setters check their arguments before touching the widget and
 * return false when they refuse.
 */
#include "platform/ui/control.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>

#include "platform/ui/readable_text.h"
#include "platform/ui/twips.h"
#include "platform/ui/virtual_keys.h"

namespace zl::ui {

int PixelOf(double px) { return RoundPixel(px); }

// A null widget is ignored. The default pointer unsets the cursor so the widget shows its parent's
// cursor again.
void ApplyMousePointer(QWidget* w, int pointer) {
    if (!w) return;
    switch (pointer) {
        case kPointerDefault: w->unsetCursor(); break;
        case kPointerArrow: w->setCursor(Qt::ArrowCursor); break;
        case kPointerCross: w->setCursor(Qt::CrossCursor); break;
        case 3: w->setCursor(Qt::IBeamCursor); break;
        case 4: w->setCursor(Qt::ArrowCursor); break;
        case kPointerSizeAll: w->setCursor(Qt::SizeAllCursor); break;
        case kPointerSizeNESW: w->setCursor(Qt::SizeBDiagCursor); break;
        case kPointerSizeNS: w->setCursor(Qt::SizeVerCursor); break;
        case kPointerSizeNWSE: w->setCursor(Qt::SizeFDiagCursor); break;
        case kPointerSizeWE: w->setCursor(Qt::SizeHorCursor); break;
        case 10: w->setCursor(Qt::UpArrowCursor); break;
        case kPointerHourglass: w->setCursor(Qt::WaitCursor); break;
        case 12: w->setCursor(Qt::ForbiddenCursor); break;
        case 13: w->setCursor(Qt::BusyCursor); break;
        case 14: w->setCursor(Qt::WhatsThisCursor); break;
        case 15: w->setCursor(Qt::SizeAllCursor); break;
        default: break;  // custom pointers keep the cursor the control has
    }
}

// Turns the widget events of one control (or of an inner part of it) into
// the control's hooks. It never consumes mouse events, so the widget below
// behaves as usual; only a key press whose character a handler cancelled is
// swallowed.
class InputRelay : public QObject {
public:
    // The relay is parented to its source, so Qt deletes it together with that widget.
    InputRelay(Control* control, QWidget* source, bool synthClick, bool mouse)
        : QObject(source), control_(control), source_(source), synthClick_(synthClick), mouse_(mouse) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only events for the watched source are handled here.
        if (watched != source_) return false;
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                // A disabled source raises no mouse hooks. Mouse events are never consumed, so the
                // widget still handles them itself.
                if (!mouse_ || !source_->isEnabled()) return false;
                Mouse(static_cast<QMouseEvent*>(event));
                return false;
            case QEvent::KeyPress: return Key(static_cast<QKeyEvent*>(event), true);
            case QEvent::KeyRelease: return Key(static_cast<QKeyEvent*>(event), false);
            // Focus hooks fire even when `mouse_` is false.
            case QEvent::FocusIn: Control::Fire(control_->GotFocus); return false;
            case QEvent::FocusOut: Control::Fire(control_->LostFocus); return false;
            default: return false;
        }
    }

private:
    void Mouse(QMouseEvent* e) {
        QWidget* self = control_->Widget();
        // Points on an inner part are mapped into the control's widget and then shifted by the
        // client origin. For example, a viewport at (2,2) inside a border whose origin is (2,2)
        // turns a press at (10,5) into local (12,7) and client (10,5).
        const QPointF local = source_ == self ? e->position() : QPointF(source_->mapTo(self, e->position().toPoint()));
        const QPointF client = local - QPointF(control_->ClientOrigin());
        const float x = static_cast<float>(client.x()), y = static_cast<float>(client.y());
        const int shift = VbShift(e->modifiers());
        switch (e->type()) {
            case QEvent::MouseButtonPress:
                pressed_ = true;
                afterDouble_ = false;
                Control::Fire(control_->MouseDown, VbButton(e->button()), shift, x, y);
                break;
            case QEvent::MouseMove:
                Control::Fire(control_->MouseMove, VbButtons(e->buttons()), shift, x, y);
                break;
            case QEvent::MouseButtonDblClick:
                // The second press of a double click raises DblClick alone.
                pressed_ = false;
                afterDouble_ = true;
                Control::Fire(control_->DblClick);
                break;
            // In a double click, the press at 194 and its release raise MouseUp and Click. The
            // double-click event then clears `pressed_` and sets `afterDouble_`, so the final
            // release raises only MouseUp.
            case QEvent::MouseButtonRelease: {
                const bool wasPressed = pressed_;
                pressed_ = false;
                Control::Fire(control_->MouseUp, VbButton(e->button()), shift, x, y);
                // Click requires a press seen by this relay, no double click in between, and a
                // release that lands inside the control. Dragging out of the control and releasing
                // there raises no Click.
                if (synthClick_ && wasPressed && !afterDouble_ && self->rect().contains(local.toPoint()))
                    Control::Fire(control_->Click);
                afterDouble_ = false;
                break;
            }
            default: break;
        }
    }

    bool Key(QKeyEvent* e, bool down) {
        // A disabled source raises no key hooks and lets the key pass on.
        if (!source_->isEnabled()) return false;
        const int shift = VbShift(e->modifiers());
        // A code of 0 means there is no key number, so KeyDown and KeyUp are not raised; the
        // character can still reach KeyPress.
        int code = VirtualKeyFromQt(e->key(), e->modifiers() & Qt::KeypadModifier);
        if (!down) {
            // A held key repeats its key-down only; the release comes once.
            if (e->isAutoRepeat()) return false;
            if (code) Control::Fire(control_->KeyUp, code, shift);
            return false;
        }
        if (code) Control::Fire(control_->KeyDown, code, shift);
        int ascii = KeyAsciiFromText(e->text());
        // KeyPress runs only when the text yields a character and a handler is connected.
        if (ascii && control_->KeyPress) {
            control_->KeyPress(ascii);
            // The hook takes the character by reference, so a handler that sets it to 0 cancels
            // it. Returning true swallows the key before the widget sees it.
            if (ascii == 0) return true;  // the handler cancelled the character
        }
        return false;
    }

    Control* control_;
    QWidget* source_;
    bool synthClick_;
    bool mouse_;
    bool pressed_ = false;
    bool afterDouble_ = false;
};

Control::Control(QWidget* self) : self_(self) {
    // With mouse tracking on, MouseMove fires while no button is held. WA_NoMousePropagation stops
    // mouse events the widget leaves unhandled from reaching the window below it.
    self_->setMouseTracking(true);
    self_->setAttribute(Qt::WA_NoMousePropagation);
}

Control::~Control() = default;

QString Control::Name() const { return self_->objectName(); }
void Control::SetName(const QString& name) { self_->setObjectName(name); }

int Control::Left() const { return self_->x(); }
int Control::Top() const { return self_->y(); }
int Control::Width() const { return self_->width(); }
int Control::Height() const { return self_->height(); }

// Each single setter keeps the other coordinates and goes through Move, so the same checks apply.
bool Control::SetLeft(double px) { return Move(px, self_->y()); }
bool Control::SetTop(double px) { return Move(self_->x(), px); }
bool Control::SetWidth(double px) { return Move(self_->x(), self_->y(), px, self_->height()); }
bool Control::SetHeight(double px) { return Move(self_->x(), self_->y(), self_->width(), px); }

bool Control::Move(double left, double top) {
    if (!std::isfinite(left) || !std::isfinite(top)) return false;
    self_->move(RoundPixel(left), RoundPixel(top));
    return true;
}

bool Control::Move(double left, double top, double width, double height) {
    // Writing the checks as `!(width >= 0)` also refuses NaN sizes, which `width < 0` would let
    // through.
    if (!std::isfinite(left) || !std::isfinite(top) || !(width >= 0) || !(height >= 0)) return false;
    const int w = RoundPixel(width), h = RoundPixel(height);
    // The check is made after rounding, so it applies to the pixel count the widget would actually
    // receive.
    if (w > kMaxWindowPx || h > kMaxWindowPx) return false;
    self_->setGeometry(RoundPixel(left), RoundPixel(top), w, h);
    return true;
}

void Control::SetVisible(bool visible) {
    // The setting is stored apart from the widget, because the widget reports itself hidden
    // whenever its window is hidden.
    visible_ = visible;
    self_->setVisible(visible);
}

// WA_ForceDisabled is set only by disabling this widget itself, so a control inside a disabled
// container still reports its own setting.
bool Control::Enabled() const { return !self_->testAttribute(Qt::WA_ForceDisabled); }
void Control::SetEnabled(bool enabled) { self_->setEnabled(enabled); }

QString Control::ToolTipText() const { return self_->toolTip(); }
void Control::SetToolTipText(const QString& text) { self_->setToolTip(text); }

void Control::SetMousePointer(int pointer) {
    // The number is stored even when ApplyMousePointer leaves the cursor unchanged, so
    // MousePointer returns what was set.
    pointer_ = pointer;
    ApplyMousePointer(self_, pointer);
}

QString Control::FontName() const { return self_->font().family(); }
void Control::SetFontName(const QString& name) {
    // font() returns a copy, so each font setter edits that copy and sets it back on the widget.
    QFont f = self_->font();
    f.setFamily(name);
    self_->setFont(f);
}
double Control::FontSize() const { return self_->font().pointSizeF(); }
void Control::SetFontSize(double points) {
    // Zero, negative and NaN sizes are ignored.
    if (!(points > 0)) return;
    QFont f = self_->font();
    f.setPointSizeF(points);
    self_->setFont(f);
}
bool Control::FontBold() const { return self_->font().bold(); }
void Control::SetFontBold(bool bold) {
    QFont f = self_->font();
    f.setBold(bold);
    self_->setFont(f);
}

QColor Control::BackColor() const { return self_->palette().color(self_->backgroundRole()); }
void Control::SetBackColor(const QColor& c) {
    QPalette pal = self_->palette();
    pal.setColor(self_->backgroundRole(), c);
    // Base and Button are set as well, so that edit fields and buttons, which paint with those
    // roles, take the colour too.
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Button, c);
    MakeDisabledTextReadable(pal);
    self_->setPalette(pal);
    // Without auto-fill the widget would not paint its background in the new colour.
    self_->setAutoFillBackground(true);
    self_->update();
}
QColor Control::ForeColor() const { return self_->palette().color(self_->foregroundRole()); }
void Control::SetForeColor(const QColor& c) {
    QPalette pal = self_->palette();
    pal.setColor(self_->foregroundRole(), c);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    MakeDisabledTextReadable(pal);
    self_->setPalette(pal);
    self_->update();
}

void Control::ZOrder(int position) {
    // Any position other than 0 sends the control to the back.
    if (position == 0)
        self_->raise();
    else
        self_->lower();
}

void Control::SetFocus() { self_->setFocus(Qt::OtherFocusReason); }
void Control::Refresh() { self_->repaint(); }

void Control::RelayInput(QWidget* source, bool synthClick, bool mouse) {
    // Mouse tracking is set on the source too, because an inner part receives its own move events.
    source->setMouseTracking(true);
    source->installEventFilter(new InputRelay(this, source, synthClick, mouse));
}

}  // namespace zl::ui
