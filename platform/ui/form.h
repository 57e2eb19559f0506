#pragma once
// The window base class. Every window of the program derives from Form, is
// created once (see form_registry.h) and never deleted while the program
// runs: unloading only runs its unload handlers and hides it, and the next
// touch loads it again.
//
// A window declares its controls as members, creates them in its constructor
// with Add / AddTo (which also makes them findable by name, as the frame
// facility finds `Winedge` and `Resizer`), connects its named handlers to the
// controls' hooks, and overrides the Form_ handlers it has:
//
//     class Form5 : public zl::ui::Form {
//     public:
//         Form5() : Form("Form5") {
//             Pic2 = Add<zl::ui::PictureBox>("Pic2");
//             Pic2->MouseDown = zl::ui::Bind(this, &Form5::Pic2_MouseDown);
//             for (int i = 0; i < 8; ++i)
//                 AddTo(Ch, i)->Click = zl::ui::BindIndex(this, &Form5::Ch_Click, i);
//         }
//         zl::ui::PictureBox* Pic2 = nullptr;
//         zl::ui::ControlArray<zl::ui::CheckBox> Ch{this, "Ch"};
//         void Form_Load() override;
//         void Pic2_MouseDown(int Button, int Shift, float X, float Y);
//         void Ch_Click(int Index);
//     };
//
// Life cycle: Load() sets the controls to their design state (Design) and
// runs Form_Load; the window stays hidden. Show() loads when needed and
// shows; a modal Show returns when the window is hidden or unloaded, or when
// the program is quitting. Unload() runs Form_QueryUnload and Form_Unload
// (either may cancel) and hides the window.
//
// Units: Left/Top/Width/Height are in twips as the stored settings keep them
// (15 twips per pixel); the Px variants and ScaleWidth/ScaleHeight are pixels.
// Moving or sizing a maximized or minimized window is refused.
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/control.h"
#include "platform/ui/control_array.h"

class QEventLoop;

namespace zl::ui {

inline constexpr int kModeless = 0;
inline constexpr int kModal = 1;

inline constexpr int kStateNormal = 0;
inline constexpr int kStateMinimized = 1;
inline constexpr int kStateMaximized = 2;

// UnloadMode values passed to Form_QueryUnload.
inline constexpr int kUnloadFromMenu = 0;  // the window's close command
inline constexpr int kUnloadFromCode = 1;
inline constexpr int kUnloadAppClosing = 2;

class Form : public QWidget {
public:
    explicit Form(const QString& name);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& Name() const { return name_; }

    // ---- life cycle
    void Load();
    // False when a handler cancelled (the window stays loaded).
    bool Unload(int unloadMode = kUnloadFromCode);
    bool Loaded() const { return loaded_; }
    void Show(int modal = kModeless, Form* owner = nullptr);
    // Shows a loaded window that was hidden again without making it the
    // active one: the active window stays so (tool windows coming back after
    // a dialog), unless this is the window the dialog was opened from.
    void ShowWithoutActivating();
    void Hide();
    // Whether the window is shown.
    bool Visible() const { return isVisible(); }
    void SetVisible(bool visible);
    bool ShownModally() const { return modalLoop_ != nullptr; }
    Form* Owner() const;
    // Moves the window to another owner (nullptr: none). A shown window
    // stays shown where it is, above its new owner, and takes no keyboard.
    // Show with an owner moves the window to that owner the same way, so a
    // window shown again for another window belongs to that one; and a
    // window that unloads hands the shown windows it owns to its own owner:
    // no window is left owned by a closed one, which a window manager stacks
    // as no one's.
    void SetOwner(Form* owner);
    // When the window last came to the front (was shown or activated): of
    // two windows the one with the larger number lies on top.
    quint64 FrontSerial() const { return frontSerial_; }
    void MarkInFront();

    // ---- geometry (twips)
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    bool SetLeft(double twips);
    bool SetTop(double twips);
    bool SetWidth(double twips);
    bool SetHeight(double twips);
    bool Move(double left, double top);
    bool Move(double left, double top, double width, double height);
    // ---- geometry (pixels)
    int LeftPx() const { return x(); }
    int TopPx() const { return y(); }
    int WidthPx() const { return width(); }
    int HeightPx() const { return height(); }
    bool MovePx(int left, int top, int width, int height);
    int ScaleWidth() const { return width(); }
    int ScaleHeight() const { return height(); }

    int WindowState() const { return state_; }
    void SetWindowState(int state);
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int MousePointer() const { return pointer_; }
    void SetMousePointer(int pointer);
    QColor BackColor() const { return back_; }
    void SetBackColor(const QColor& c);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool on) { setEnabled(on); }

    // The window's own drawing surface (under its controls).
    Canvas& Drawing();

    // Cuts the window to a rounded rectangle with this ellipse size (0 for
    // none); kept up to date when the window's size changes.
    void SetRoundedRegion(int ellipse);
    int RoundedRegion() const { return ellipse_; }
    // The part of the window that is shown (its whole rectangle when it is
    // not rounded).
    QRegion WindowRegion() const { return ellipse_ > 0 ? region_ : QRegion(rect()); }

    // ---- controls by name
    template <typename T>
    T* Add(const QString& name, QWidget* container = nullptr) {
        T* c = new T(container ? container : this);
        c->SetName(name);
        RegisterControl(name, c);
        return c;
    }
    template <typename T>
    T* AddTo(ControlArray<T>& array, int index, QWidget* container = nullptr) {
        T* c = new T(container ? container : this);
        return array.Add(index, c);
    }
    void RegisterControl(const QString& name, Control* c);
    void RegisterArray(ControlArrayBase* array);
    Control* Named(const QString& name) const;
    template <typename T>
    T* Named(const QString& name) const {
        return dynamic_cast<T*>(Named(name));
    }
    ControlArrayBase* NamedArray(const QString& name) const;
    template <typename T>
    ControlArray<T>* NamedArray(const QString& name) const {
        return dynamic_cast<ControlArray<T>*>(NamedArray(name));
    }

    // ---- events of the window (public: other windows call them directly)
    // Puts the controls back to their design state; runs before every
    // Form_Load, so a reloaded window starts as designed.
    virtual void Design() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel, (void)UnloadMode; }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int Button, int Shift, float X, float Y) { (void)Button, (void)Shift, (void)X, (void)Y; }
    virtual void Form_MouseMove(int Button, int Shift, float X, float Y) { (void)Button, (void)Shift, (void)X, (void)Y; }
    virtual void Form_MouseUp(int Button, int Shift, float X, float Y) { (void)Button, (void)Shift, (void)X, (void)Y; }
    virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }

    // Key handling shared by the window's own key events and key preview:
    // true when the key press was cancelled (KeyAscii set to 0).
    bool DeliverKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text, bool down, bool autoRepeat);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void ApplyOwner(Form* owner, bool modal);
    void ShowNative(bool activate);
    void RaiseOwnedWindows();
    void RestateOwnedWindows();
    void RunModalLoop();
    void CheckResize(bool force);
    void ApplyMask();
    bool PreviewedAlready() const;
    std::vector<Control*> AllControls() const;
    void RecordDesignState();
    void RestoreDesignState();

    QString name_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool reowning_ = false;  // hidden only to move to another owner
    int state_ = kStateNormal;
    QRect normalGeometry_;
    int pointer_ = kPointerDefault;
    QColor back_{212, 208, 200};
    bool keyPreview_ = false;
    int ellipse_ = 0;
    QRegion region_;
    QSize notifiedSize_{-1, -1};
    QEventLoop* modalLoop_ = nullptr;
    std::unique_ptr<Canvas> canvas_;
    QHash<QString, Control*> controls_;
    QHash<QString, ControlArrayBase*> arrays_;
    // Whether each control was enabled and visible when the window was first
    // designed: a later load starts from there, as a fresh window would,
    // not from what the controls were left at when it was unloaded.
    struct DesignState {
        Control* control;
        QPointer<QWidget> widget;  // gone when the control was deleted
        bool enabled;
        bool visible;
    };
    std::vector<DesignState> designState_;
    bool designRecorded_ = false;
    bool pressed_ = false;
    bool afterDouble_ = false;
    quint64 frontSerial_ = 0;
};

// ---- connecting named handlers to hooks

// A hook that calls obj->handler(args...).
template <typename Obj, typename R, typename... A>
auto Bind(Obj* obj, R (Obj::*handler)(A...)) {
    return [obj, handler](A... args) { (obj->*handler)(args...); };
}
// A hook of a control-array member that calls obj->handler(index, args...).
template <typename Obj, typename R, typename I, typename... A>
auto BindIndex(Obj* obj, R (Obj::*handler)(I, A...), int index) {
    return [obj, handler, index](A... args) { (obj->*handler)(static_cast<I>(index), args...); };
}

// ---- activation as the window system reports it. The windows feed these
// from their own events; tests call them to drive activation, which offscreen
// platforms report unreliably.
void NotifyWindowActivated(Form& form);
void NotifyApplicationActive(bool active);
// The window system's first word of a press (`press`) or a key of the
// user's, wherever it went (user_input.h).
void NotifyUserInput(bool press);
Form* LastActiveForm();
// Back to the program's start: no window of ours active, neither for the
// activation rule nor for the toolkit, the application active, and every
// activation the platform still had on its way handled first (so none of
// them arrives later and activates a window of what comes next). For the
// tests' known start state.
void ForgetActivation();

// A modal dialog or message box that is not a Form (a file dialog, a message
// box) closed, and `form`, the window it was opened from, is active again: its
// Activate runs now, even when it was the last active window, and the
// platform is asked to activate it too, so the platform's report of the same
// return, which arrives later, runs nothing. A window hidden meanwhile (by
// the dialog's caller) gets all that when it shows again, unless the user
// pressed or typed in between. Nothing happens for a window that is no
// longer loaded, or while the program is quitting.
void NotifyModalReturned(Form& form);

// Lives as long as such a dialog is up: made before it opens, it remembers
// the window to come back to (the one a ModalOpener names, else `owner`'s
// window when that is one of ours, else the active one) and, when it goes,
// makes that window active again with NotifyModalReturned. A box opened
// from a dialog that is not one of our windows (a file dialog's own boxes)
// gives the keyboard back to that dialog.
class ModalReturn {
public:
    explicit ModalReturn(QObject* owner);
    ~ModalReturn();
    ModalReturn(const ModalReturn&) = delete;
    ModalReturn& operator=(const ModalReturn&) = delete;

private:
    QPointer<Form> back_;
    QPointer<QWidget> dialog_;
};

// Lives while a window's command has a window of its owner open a dialog or
// a modal window for it (the Editing toolbar's Open, which the main window
// carries out): that modal window counts as opened from `window`, which gets
// the keyboard back when it goes (or, hidden for it meanwhile, when it shows
// again), whichever window owns it.
class ModalOpener {
public:
    explicit ModalOpener(Form* window);
    ~ModalOpener();
    ModalOpener(const ModalOpener&) = delete;
    ModalOpener& operator=(const ModalOpener&) = delete;

private:
    QPointer<Form> previous_;
};

// ---- modal windows
// Test seam: while a hook is set, a modal Show shows the window and then
// calls the hook instead of waiting for the user; the hook answers the
// window as a user would (closes or hides it) and the Show returns after it.
// Pass nullptr to wait for the user again.
using ModalHook = std::function<void(Form& window)>;
void SetModalHook(ModalHook hook);

// ---- the screen
// Size of the primary screen in twips and pixels.
double ScreenWidthTwips();
double ScreenHeightTwips();
QRect ScreenAvailablePx();
// The pointer shown over every window: 11 the hourglass, 0 back to each
// window's own pointer.
void SetScreenMousePointer(int pointer);
int ScreenMousePointer();

}  // namespace zl::ui
