#pragma once
// What every control of the kit has in common, whatever widget it is built on:
// position and size in pixels inside its container, Visible and Enabled as the
// control's own settings, Tag, ToolTipText, Index inside a control array, the
// mouse pointer, fonts, and the event hooks a window connects its handlers to.
//
// Hooks are plain std::function members named after the event. A window
// connects its named handler once, in its constructor:
//
//     MusicBox->MouseDown = [this](int b, int s, float x, float y) { MusicBox_MouseDown(b, s, x, y); };
//
// (or with zl::ui::Bind / BindIndex from form.h). Mouse hooks receive the
// button numbers 1 left, 2 right, 4 middle (MouseMove: the sum of the held
// buttons), the shift state 1 Shift, 2 Ctrl, 4 Alt, and X, Y in pixels from
// the control's top-left corner.
//
// Event order for a double click: MouseDown, MouseUp, Click, DblClick,
// MouseUp. Click is raised by the control kinds that have it (see each one).
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;
class QMouseEvent;

namespace zl::ui {

using MouseHook = std::function<void(int Button, int Shift, float X, float Y)>;
using EventHook = std::function<void()>;
using KeyHook = std::function<void(int& KeyCode, int Shift)>;
using KeyPressHook = std::function<void(int& KeyAscii)>;

// Mouse pointer numbers: 0 default, 1 arrow, 2 cross, 3 I-beam, 5 size all,
// 6 size NE-SW, 7 size N-S, 8 size NW-SE, 9 size W-E, 11 hourglass,
// 12 no drop, 99 custom (the control's own cursor, left unchanged).
inline constexpr int kPointerDefault = 0;
inline constexpr int kPointerArrow = 1;
inline constexpr int kPointerCross = 2;
inline constexpr int kPointerSizeAll = 5;
inline constexpr int kPointerSizeNESW = 6;
inline constexpr int kPointerSizeNS = 7;
inline constexpr int kPointerSizeNWSE = 8;
inline constexpr int kPointerSizeWE = 9;
inline constexpr int kPointerHourglass = 11;

void ApplyMousePointer(QWidget* w, int pointer);

class Control {
public:
    explicit Control(QWidget* self);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* Widget() const { return self_; }
    QString Name() const;
    void SetName(const QString& name);

    // Position and size in pixels inside the container. Fractions round to
    // the nearest pixel (halves to even). A negative width or height is
    // refused: the call returns false and nothing changes.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    bool SetLeft(double px);
    bool SetTop(double px);
    bool SetWidth(double px);
    bool SetHeight(double px);
    bool Move(double left, double top);
    bool Move(double left, double top, double width, double height);

    // The control's own settings (true on a hidden window too).
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const;
    virtual void SetEnabled(bool enabled);

    QString Tag() const { return tag_; }
    void SetTag(const QString& tag) { tag_ = tag; }
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }
    int MousePointer() const { return pointer_; }
    void SetMousePointer(int pointer);

    QString FontName() const;
    void SetFontName(const QString& name);
    double FontSize() const;
    void SetFontSize(double points);
    bool FontBold() const;
    void SetFontBold(bool bold);

    virtual QColor BackColor() const;
    virtual void SetBackColor(const QColor& c);
    virtual QColor ForeColor() const;
    virtual void SetForeColor(const QColor& c);

    // 0 brings the control to the front of its container, 1 sends it back.
    void ZOrder(int position = 0);
    void SetFocus();
    virtual void Refresh();

    MouseHook MouseDown;
    MouseHook MouseMove;
    MouseHook MouseUp;
    EventHook Click;
    EventHook DblClick;
    EventHook GotFocus;
    EventHook LostFocus;
    KeyHook KeyDown;
    KeyHook KeyUp;
    KeyPressHook KeyPress;

    // Runs a hook when it is connected (handlers are optional).
    template <typename Hook, typename... Args>
    static void Fire(const Hook& hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }

protected:
    // Mouse, key and focus events of `source` (the control's widget or an
    // inner part of it such as a list's viewport) feed the hooks above, with
    // coordinates taken relative to the control. `synthClick` makes a press
    // and release inside the control raise Click (controls without a native
    // click of their own: labels, images, picture boxes, frames).
    // `mouse` false relays only keys and focus (the outer frame of a widget
    // whose inner viewport takes the mouse).
    void RelayInput(QWidget* source, bool synthClick, bool mouse = true);
    // Where the control's coordinate origin lies inside its widget (the
    // inside of a border).
    virtual QPoint ClientOrigin() const { return QPoint(); }

private:
    friend class InputRelay;
    friend class ArrivalWatch;
    QWidget* self_;
    QString tag_;
    int index_ = -1;
    int pointer_ = kPointerDefault;
    bool visible_ = true;
};

// The number of pixels a control would get for `px` (half to even).
int PixelOf(double px);

}  // namespace zl::ui
