#include "platform/ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/system/clock.h"
#include "platform/ui/activation.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/keyboard_loss.h"
#include "platform/ui/readable_text.h"
#include "platform/ui/round_region.h"
#include "platform/ui/twips.h"
#include "platform/ui/user_input.h"
#include "platform/ui/virtual_keys.h"
#include "platform/ui/window_system.h"

namespace zl::ui {

namespace {

std::vector<Form*>& Registry() {
    static std::vector<Form*> forms;
    return forms;
}

ActivationRule& Rule() {
    static ActivationRule rule;
    return rule;
}

// The windows in the order the user last activated them, the latest last.
std::vector<QPointer<Form>>& ActivationOrder() {
    static std::vector<QPointer<Form>> order;
    return order;
}

void RecordActivation(Form* w) {
    auto& order = ActivationOrder();
    order.erase(std::remove_if(order.begin(), order.end(), [w](const QPointer<Form>& f) { return !f || f == w; }),
                order.end());
    order.emplace_back(w);
}

// The window that had the keyboard went (a tool window closed). A window
// manager hands the keyboard to another window; without one the keyboard
// stays with no window at all, and the synthesizer's keys, say, play nothing
// until the user clicks a window. So the window of ours the user was in
// before, still shown, gets it back. Deferred: the window that hid may be
// making way for another that shows next (the synthesizer for the main
// window), which then takes the keyboard itself.
// Only while the program is the active application: a window the program
// hides while the user types elsewhere must not take the keyboard from
// that application.
void ReturnKeyboard(Form* gone) {
    QTimer::singleShot(0, qApp, [gone = QPointer<Form>(gone)] {
        if (zl::clock::Quitting() || QApplication::activeModalWidget()) return;
        if (!Rule().ApplicationActive()) return;
        if (gone && gone->isVisible()) return;  // it came back meanwhile
        if (WindowManagerRunning()) return;
        const auto& order = ActivationOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            Form* f = *it;
            if (!f || f == gone || !f->Loaded() || !f->isVisible() || !f->isEnabled() || f->isMinimized()) continue;
            if (!f->isActiveWindow()) f->activateWindow();
            NotifyWindowActivated(*f);
            return;
        }
    });
}

int64_t NowMs() { return static_cast<int64_t>(zl::clock::SteadySeconds() * 1000.0); }

// The platform reports `f` active while a window manager may still be
// settling the keyboard after a modal window went (activation.h): when that
// report is the manager's own choice, the window the modal one was opened
// from is asked for again and the report runs nothing.
bool AnsweredAsFallback(Form& f) {
    Form* instead = Rule().SettleInstead(&f, NowMs());
    if (!instead || !instead->isVisible() || !instead->Loaded()) return false;
    instead->activateWindow();
    return true;
}

// One of the program's windows lost the keyboard. Right after a modal window
// went, with no input of the user's since, that is a window manager's own
// fallback (openbox passes over tool windows for the last normal window,
// another application's too): the window the modal one was opened from is
// asked for again. Posted, after the report that caused it.
void AnswerKeyboardLoss() {
    QTimer::singleShot(0, qApp, [] {
        if (zl::clock::Quitting() || QApplication::activeModalWidget()) return;
        Form* instead = Rule().LostInstead(NowMs());
        if (instead && instead->isVisible() && instead->Loaded()) instead->activateWindow();
    });
}

Form* FormOf(QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    return w ? dynamic_cast<Form*>(w->window()) : nullptr;
}

void BringToFront(Form* w);
void KeepModalOnTop(Form* w, bool activated);

// A window shown while the user was in another application (Form::ShowNative)
// takes the keyboard again once the user comes back to it: true when it had
// refused it until now.
bool RefusesKeyboard(const QWidget* w) {
    const QWindow* native = w ? w->windowHandle() : nullptr;
    return native && (native->flags() & Qt::WindowDoesNotAcceptFocus);
}

bool TakeKeyboardAgain(QWidget* w) {
    if (!RefusesKeyboard(w)) return false;
    w->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    return true;
}

// Watches the whole application for what a single window cannot see: the
// application becoming active or inactive, focus moving between windows, and
// key events for a window that previews the keys of its controls.
class AppWatcher : public QObject {
public:
    AppWatcher() {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app) return;
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [](Qt::ApplicationState s) {
                    NotifyApplicationActive(s == Qt::ApplicationActive);
                    if (s != Qt::ApplicationActive) AnswerKeyboardLoss();
                });
        if (auto* wapp = qobject_cast<QApplication*>(app)) {
            connect(wapp, &QApplication::focusChanged, this, [](QWidget* old, QWidget* now) {
                if (!now || !Rule().ApplicationActive()) return;
                // The focus moving on inside one window (its focused control
                // disabled by a play that a press on a tool window started,
                // before the system moved its focus there) is no activation.
                if (old && old->window() == now->window()) return;
                if (Form* f = dynamic_cast<Form*>(now->window()); f && f->isActiveWindow() && !AnsweredAsFallback(*f))
                    NotifyWindowActivated(*f);
            });
        }
        app->installEventFilter(this);
        // A press or key of the user's, as the window system first sees it:
        // ahead of the activation a window manager makes of it.
        WatchUserInput(NotifyUserInput);
        // Posted, so that it comes after the key events the window system
        // sent before it.
        WatchKeyboardLoss([](WId window) {
            AnswerKeyboardLoss();
            for (Form* f : LoadedForms())
                if (f->internalWinId() == window) QCoreApplication::postEvent(f, new QEvent(KeyboardLostEvent()));
        });
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            ActivateBeforePress(watched);
            return false;
        }
        if (e->type() == QEvent::ZOrderChange || e->type() == QEvent::WindowActivate) {
            if (auto* form = dynamic_cast<Form*>(watched))
                KeepModalOnTop(form, e->type() == QEvent::WindowActivate);
            return false;
        }
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        // A key goes to the focus widget first and may then pass up to its
        // containers; the window previews it once, at that first stop.
        if (watched != QApplication::focusWidget()) return false;
        Form* form = FormOf(watched);
        if (!form || watched == form || !form->KeyPreview() || !form->isEnabled()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool cancelled = form->DeliverKey(k->key(), k->modifiers(), k->text(), e->type() == QEvent::KeyPress,
                                                k->isAutoRepeat());
        // The window's handler may have moved the focus (one that handles
        // input while it works can open, hide or activate windows): the key
        // was handled, and passed up it would reach the window a second time.
        return cancelled || QApplication::focusWidget() != watched;
    }

    // A press on a window that is not the active one activates it. The
    // window system's own report of that activation may come after the
    // press, even while the press's handler runs (a play, a test note): its
    // activation would then stop what the press started. So the activation
    // runs here, before the press reaches the control, and the later report
    // finds the window active already and runs nothing.
    static void ActivateBeforePress(QObject* watched) {
        auto* w = qobject_cast<QWidget*>(watched);
        Form* form = w ? dynamic_cast<Form*>(w->window()) : nullptr;
        if (w) Rule().UserPressedHere();  // what the user presses is theirs
        // The toolkit activates a window pressed only when it takes the
        // keyboard.
        if (w && TakeKeyboardAgain(w->window())) w->window()->activateWindow();
        if (!form || form == Rule().LastActive() || !form->Loaded() || !form->isVisible() || !form->isEnabled())
            return;
        // A window a press activates comes to the front, as a window manager
        // brings it; a tool window's owner stays below the windows it owns.
        if (form->Owner()) BringToFront(form);
        form->MarkInFront();
        NotifyWindowActivated(*form);
    }
};

void EnsureWatcher() {
    static AppWatcher* watcher = nullptr;
    if (!watcher && QCoreApplication::instance()) watcher = new AppWatcher();
}

int g_screenPointer = kPointerDefault;

ModalHook& modalHook() {
    static ModalHook hook;
    return hook;
}

// A modal window stands above every other window of the program but its own
// owned windows, and has the keyboard: whatever brought another window to the
// front or activated it while the modal one is up (the platform's late report
// of the press that opened it, which activates the window pressed; that
// window's owned windows raised above it) is answered by raising the modal
// window again. A window manager keeps a dialog above its owner itself;
// without one nobody else would, and the user would see no dialog while the
// program takes input only there. Deferred, so that it comes after the raise
// that caused it.
void KeepModalOnTop(Form* w, bool activated) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || zl::clock::Quitting()) return;
    for (QWidget* o = w; o; o = o->parentWidget())
        if (o == modal) return;  // the modal window itself, or one it owns
    static bool pending = false;
    static bool activate = false;
    activate = activate || activated;
    if (pending) return;
    pending = true;
    QTimer::singleShot(0, qApp, [modal = QPointer<QWidget>(modal)] {
        pending = false;
        const bool give = std::exchange(activate, false);
        if (!modal || !modal->isVisible() || QApplication::activeModalWidget() != modal) return;
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) modal->raise();
        if (auto* form = dynamic_cast<Form*>(modal.data())) form->MarkInFront();
        if (give && !modal->isActiveWindow()) {
            TakeKeyboardAgain(modal);
            modal->activateWindow();
        }
    });
}

// Brings a window to the front where the platform can (the offscreen test
// platform cannot, and says so on every call); either way the window now
// counts as the front one.
void BringToFront(Form* w) {
    w->MarkInFront();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    w->raise();
}

}  // namespace

// ---------------------------------------------------------------- registry

const std::vector<Form*>& AllForms() { return Registry(); }

std::vector<Form*> LoadedForms() {
    std::vector<Form*> out;
    for (Form* f : Registry())
        if (f->Loaded()) out.push_back(f);
    return out;
}

Form* FindForm(const QString& name) {
    for (Form* f : Registry())
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

void NotifyWindowActivated(Form& form) {
    // A hidden window takes no activation: the platform may still report one
    // for a window that was hidden a moment before (X without a window
    // manager does), and acting on it would run that window's Activate while
    // another window owns the program.
    if (!form.Loaded() || !form.isVisible()) return;
    // Nor does a window that refuses the keyboard until the user comes back
    // to it: the toolkit reports a modal window active as it maps it, while
    // the keyboard stays with the other application.
    if (RefusesKeyboard(&form)) return;
    Form* last = Rule().LastActive();
    const bool lastShown = last && last->isVisible() && last->Loaded();
    const ActivationRule::Outcome out = Rule().Activated(&form, lastShown);
    RecordActivation(&form);
    if (out.deactivate) out.deactivate->Form_Deactivate();
    if (out.activate && out.activate->Loaded()) out.activate->Form_Activate();
}

void NotifyApplicationActive(bool active) {
    if (active)
        Rule().SetApplicationActive(true);
    else
        Rule().KeyboardMovedAway(NowMs());
}

void NotifyUserInput(bool press) { Rule().UserInput(press); }

void NotifyModalReturned(Form& form) {
    if (!form.Loaded() || zl::clock::Quitting()) return;
    // Closed while the user is in another application (by the program, not
    // by the user): that application keeps the keyboard, and the window's
    // activation runs when the user comes back to it.
    if (!Rule().ApplicationActive()) return;
    // Hidden for the dialog by its caller: the keyboard waits for it to show
    // again (Form::ShowWithoutActivating and Show take it up).
    if (!form.isVisible()) {
        Rule().ReturnWhenShown(&form, NowMs());
        return;
    }
    Form* last = Rule().LastActive();
    const bool lastShown = last && last->isVisible() && last->Loaded();
    const ActivationRule::Outcome out = Rule().Returned(&form, lastShown);
    RecordActivation(&form);
    form.activateWindow();
    if (WindowManagerRunning()) Rule().SettleOn(&form, NowMs());
    if (out.deactivate) out.deactivate->Form_Deactivate();
    if (out.activate) out.activate->Form_Activate();
}

namespace {

// The window a ModalOpener names, while one lives.
QPointer<Form>& NamedOpener() {
    static QPointer<Form> opener;
    return opener;
}

// The window named to be the opener of the modal window about to open: only
// the first of a chain of modal windows (a box a dialog opens goes back to
// the dialog).
Form* NamedOpenerNow() { return QApplication::activeModalWidget() ? nullptr : NamedOpener().data(); }

}  // namespace

ModalOpener::ModalOpener(Form* window) : previous_(NamedOpener()) { NamedOpener() = window; }

ModalOpener::~ModalOpener() { NamedOpener() = previous_; }

ModalReturn::ModalReturn(QObject* owner) {
    back_ = NamedOpenerNow();
    auto* widget = qobject_cast<QWidget*>(owner);
    if (!back_ && widget) {
        back_ = dynamic_cast<Form*>(widget->window());
        // A box of a dialog that is not one of our windows (a file dialog's
        // "replace?") goes back to that dialog.
        if (!back_) dialog_ = widget->window();
    }
    if (!back_ && !dialog_) back_ = Rule().LastActive();
}

ModalReturn::~ModalReturn() {
    if (back_) NotifyModalReturned(*back_);
    // Without a window manager nobody else gives that dialog the keyboard
    // back, and keys would reach no window at all.
    if (dialog_ && dialog_->isVisible() && !zl::clock::Quitting() && Rule().ApplicationActive())
        dialog_->activateWindow();
}

Form* LastActiveForm() { return Rule().LastActive(); }

void ForgetActivation() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    Rule() = ActivationRule{};
    ActivationOrder().clear();
}

double ScreenWidthTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().width()) : PixelsToTwips(1024);
}

double ScreenHeightTwips() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().height()) : PixelsToTwips(768);
}

QRect ScreenAvailablePx() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void SetScreenMousePointer(int pointer) {
    if (pointer == g_screenPointer) return;
    if (g_screenPointer != kPointerDefault) QApplication::restoreOverrideCursor();
    g_screenPointer = pointer;
    if (pointer == kPointerHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (pointer == kPointerCross)
        QApplication::setOverrideCursor(Qt::CrossCursor);
    else if (pointer != kPointerDefault)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

int ScreenMousePointer() { return g_screenPointer; }

void SetModalHook(ModalHook hook) { modalHook() = std::move(hook); }

// ---------------------------------------------------------------- Form

Form::Form(const QString& name) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), name_(name) {
    EnsureWatcher();
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, back_);
    MakeDisabledTextReadable(pal);
    setPalette(pal);
    Registry().push_back(this);
}

Form::~Form() {
    // Owned windows are children of their owner; they outlive it.
    for (QObject* child : children()) {
        if (auto* f = dynamic_cast<Form*>(child)) f->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    }
    Rule().Gone(this);
    auto& forms = Registry();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void Form::Load() {
    if (loaded_ || loading_) return;
    loading_ = true;
    loaded_ = true;  // a touch from inside Form_Load does not load again
    // No control remembered as the focused one from the last load: the
    // toolkit would give it the focus back when the window is next
    // activated, and run its GotFocus, where a fresh window starts from its
    // first control.
    if (QWidget* focus = focusWidget(); focus && !focus->hasFocus()) focus->clearFocus();
    RestoreDesignState();
    Design();
    RecordDesignState();
    notifiedSize_ = size();
    Form_Load();
    loading_ = false;
}

bool Form::Unload(int unloadMode) {
    if (!loaded_) return true;
    if (unloading_) return false;
    unloading_ = true;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel == 0) Form_Unload(cancel);
    unloading_ = false;
    if (cancel != 0) return false;
    loaded_ = false;
    if (state_ == kStateMaximized && normalGeometry_.isValid()) setGeometry(normalGeometry_);
    state_ = kStateNormal;
    hide();
    Rule().Gone(this);
    for (Form* f : Registry())
        if (f != this && f->Owner() == this && f->isVisible()) f->SetOwner(Owner());
    return true;
}

Form* Form::Owner() const { return dynamic_cast<Form*>(parentWidget()); }

void Form::ApplyOwner(Form* owner, bool modal) {
    // An owner inside this window's own chain of owners would make a loop.
    for (QWidget* w = owner; w; w = w->parentWidget())
        if (w == this) owner = nullptr;
    const Qt::WindowFlags flags =
        (owner ? (modal ? Qt::Dialog : Qt::Tool) : Qt::Window) | Qt::FramelessWindowHint;
    const bool sameType = (windowFlags() & Qt::WindowType_Mask) == (flags & Qt::WindowType_Mask);
    if (parentWidget() == owner && sameType) return;
    // The toolkit hides a window it moves to another owner; the hiding is
    // no leaving of the window (its activation is kept).
    const QRect g = geometry();
    reowning_ = true;
    setParent(owner, flags);
    reowning_ = false;
    setGeometry(g);
    ApplyMask();
}

void Form::SetOwner(Form* owner) {
    if (ShownModally()) return;  // a modal window stays with its opener
    const bool shown = isVisible();
    ApplyOwner(owner, false);
    if (!shown || isVisible()) return;
    ShowNative(false);
    RestateOwnedWindows();
    BringToFront(this);
    RaiseOwnedWindows();
    CheckResize(true);
}

void Form::Show(int modal, Form* owner) {
    Load();
    if (!loaded_) return;  // Form_Load unloaded the window again
    // A window the program shows is the one it means to be active, not a
    // window manager's fallback after a modal window (activation.h).
    Rule().EndSettle();
    if (modalLoop_) {
        BringToFront(this);
        if (Rule().ShowTakesKeyboard()) {
            TakeKeyboardAgain(this);
            activateWindow();
        }
        return;
    }
    if (modal != kModeless && isVisible()) return;  // a shown window cannot become modal
    // The window a modal window hands the keyboard back to when it goes:
    // the one a ModalOpener names, else its owner, else the one active now,
    // before this one takes over.
    QPointer<Form> opener;
    if (modal != kModeless) {
        opener = NamedOpenerNow();
        if (!opener) opener = owner ? owner : Rule().LastActive();
    }
    if (opener == this) opener = nullptr;
    // A shown window shown for another owner moves to it; shown again
    // without one, it keeps the owner it has.
    if (!isVisible() || owner) ApplyOwner(owner, modal != kModeless);
    const bool wasHidden = !isVisible();
    if (wasHidden) setWindowModality(modal != kModeless ? Qt::ApplicationModal : Qt::NonModal);
    // The user may have gone to another application since the press that
    // led here (a tip comes a second after its step): the window shows
    // there without taking the keyboard, and its activation runs when the
    // user comes back to it.
    const bool takeKeyboard = Rule().ShowTakesKeyboard();
    ShowNative(takeKeyboard);
    if (wasHidden) RestateOwnedWindows();
    BringToFront(this);
    RaiseOwnedWindows();
    if (takeKeyboard) activateWindow();
    if (wasHidden) CheckResize(true);
    if (takeKeyboard && isVisible() && state_ != kStateMinimized) {
        if (Rule().TakeReturn(this, NowMs()))
            NotifyModalReturned(*this);
        else
            NotifyWindowActivated(*this);
    }
    if (modal == kModeless || !isVisible()) return;
    // However the window goes (Ok, Cancel, its close box, a key, hidden by
    // code), the window it was opened from is active again when the Show
    // returns, as with the file dialogs and message boxes: without a window
    // manager nobody else hands the keyboard back.
    std::optional<ModalReturn> back;
    if (opener) back.emplace(opener.data());
    RunModalLoop();
}

// The windows this one owns stand above it, as owned windows do, in the
// order they had among themselves, and so do the windows those own (the
// recorder's log): a window shown again or activated (the main window back
// from the synthesizer, a click on its grid without a window manager) would
// otherwise cover them. Each comes after its owner, so it stays above it.
void Form::RaiseOwnedWindows() {
    struct Turn {
        Form* window;
        quint64 after;  // the latest front serial along its chain of owners
        int depth;
    };
    std::vector<Turn> turns;
    for (Form* f : Registry()) {
        if (!f->isVisible()) continue;
        Turn t{f, 0, 0};
        Form* o = f;
        for (; o && o != this; o = o->Owner(), ++t.depth) t.after = std::max(t.after, o->FrontSerial());
        if (o == this) turns.push_back(t);
    }
    std::stable_sort(turns.begin(), turns.end(), [](const Turn& a, const Turn& b) {
        return a.after != b.after ? a.after < b.after : a.depth < b.depth;
    });
    for (const Turn& t : turns) BringToFront(t.window);
}

// The toolkit shows a window's owned windows again before the window itself
// (the main window back from the synthesizer brings its tool windows along),
// so a window manager met them while their owner was not yet its to manage:
// it is told again which window owns each, now that the owner is shown.
void Form::RestateOwnedWindows() {
    if (!testAttribute(Qt::WA_WState_Created)) return;
    for (Form* f : Registry()) {
        if (f == this || !f->isVisible() || !f->testAttribute(Qt::WA_WState_Created)) continue;
        for (Form* o = f->Owner(); o; o = o->Owner()) {
            if (o != this) continue;
            RestateOwner(f->internalWinId(), f->Owner()->internalWinId());
            break;
        }
    }
}

void Form::RunModalLoop() {
    if (!isVisible() || zl::clock::Quitting()) return;
    if (modalHook()) {
        modalHook()(*this);
        return;
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    // Quitting is a flag, not an event: look at it a few times a second.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (!isVisible() || zl::clock::Quitting()) loop.quit();
    });
    poll.start();
    loop.exec();
    modalLoop_ = nullptr;
}

void Form::ShowWithoutActivating() {
    if (!loaded_ || isVisible()) return;
    ShowNative(false);
    RestateOwnedWindows();
    CheckResize(true);
    // The window a modal window was opened from, hidden for it meanwhile,
    // takes the keyboard it had back.
    if (Rule().TakeReturn(this, NowMs())) NotifyModalReturned(*this);
}

// The toolkit tells the window system whether a window may take the keyboard
// when it shows from the native window's property, which it sets from the
// widget's attribute only when it makes the native window: a window made
// before is told through that property itself, each time. A modal window
// the toolkit activates as it maps it, whatever it was told: one that is
// not to take the keyboard refuses it until the user comes back to it
// (TakeKeyboardAgain).
void Form::ShowNative(bool activate) {
    const auto tell = [this](bool withoutActivating) {
        setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
        if (QWindow* w = windowHandle()) w->setProperty("_q_showWithoutActivating", withoutActivating);
    };
    tell(!activate);
    const bool refuse = !activate && isModal();
    if (refuse && !windowHandle()) create();
    if (QWindow* w = windowHandle()) w->setFlag(Qt::WindowDoesNotAcceptFocus, refuse);
    if (state_ == kStateMinimized)
        showMinimized();
    else
        show();
    tell(false);
}

void Form::Hide() { hide(); }

void Form::MarkInFront() {
    static quint64 serial = 0;
    frontSerial_ = ++serial;
}

void Form::SetVisible(bool visible) {
    // Showing again keeps the owner the window was last shown with.
    if (visible)
        Show(kModeless, Owner());
    else
        Hide();
}

double Form::Left() const { return PixelsToTwips(x()); }
double Form::Top() const { return PixelsToTwips(y()); }
double Form::Width() const { return PixelsToTwips(width()); }
double Form::Height() const { return PixelsToTwips(height()); }
bool Form::SetLeft(double twips) { return Move(twips, Top()); }
bool Form::SetTop(double twips) { return Move(Left(), twips); }
bool Form::SetWidth(double twips) { return Move(Left(), Top(), twips, Height()); }
bool Form::SetHeight(double twips) { return Move(Left(), Top(), Width(), twips); }

bool Form::Move(double left, double top) {
    if (!std::isfinite(left) || !std::isfinite(top)) return false;
    return MovePx(TwipsToPixels(left), TwipsToPixels(top), width(), height());
}

bool Form::Move(double left, double top, double width, double height) {
    if (!std::isfinite(left) || !std::isfinite(top) || !(width >= 0) || !(height >= 0)) return false;
    return MovePx(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

static_assert(kMaxWindowPx == QWIDGETSIZE_MAX);

bool Form::MovePx(int left, int top, int w, int h) {
    if (state_ != kStateNormal || w < 0 || h < 0 || w > kMaxWindowPx || h > kMaxWindowPx) return false;
    if (left < -kMaxWindowPx || left > kMaxWindowPx || top < -kMaxWindowPx || top > kMaxWindowPx) return false;
    setGeometry(left, top, w, h);
    CheckResize(false);
    return true;
}

void Form::SetWindowState(int state) {
    if (state < kStateNormal || state > kStateMaximized || state == state_) return;
    const int old = state_;
    if (old == kStateNormal) normalGeometry_ = geometry();
    state_ = state;
    if (state == kStateMaximized) {
        if (isMinimized()) showNormal();
        const QScreen* s = screen();
        setGeometry(s ? s->availableGeometry() : ScreenAvailablePx());
    } else if (state == kStateNormal) {
        if (isMinimized()) showNormal();
        if (normalGeometry_.isValid()) setGeometry(normalGeometry_);
    } else if (isVisible()) {
        showMinimized();
    }
    CheckResize(true);
}

void Form::SetMousePointer(int pointer) {
    pointer_ = pointer;
    ApplyMousePointer(this, pointer);
}

void Form::SetBackColor(const QColor& c) {
    back_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    MakeDisabledTextReadable(pal);
    setPalette(pal);
    if (canvas_) canvas_->SetBackColor(c);
    update();
}

Canvas& Form::Drawing() {
    if (!canvas_) {
        canvas_ = std::make_unique<Canvas>(size(), back_);
        canvas_->SetFont(font());
        canvas_->Damaged = [this](const QRect& r) { update(r); };
    }
    if (canvas_->Size() != size()) canvas_->Resize(size());
    return *canvas_;
}

void Form::SetRoundedRegion(int ellipse) {
    ellipse_ = std::max(0, ellipse);
    ApplyMask();
}

void Form::ApplyMask() {
    region_ = ellipse_ > 0 ? RoundRectRegion(width(), height(), ellipse_) : QRegion(rect());
    // The offscreen platform cannot shape windows (and says so each time);
    // the region is still kept for whoever asks.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    if (ellipse_ > 0)
        setMask(region_);
    else if (!mask().isEmpty())
        clearMask();
}

std::vector<Control*> Form::AllControls() const {
    std::vector<Control*> out;
    for (Control* c : controls_) out.push_back(c);
    for (ControlArrayBase* array : arrays_)
        for (int i : array->Indexes())
            if (Control* c = array->ControlAt(i)) out.push_back(c);
    return out;
}

void Form::RecordDesignState() {
    if (designRecorded_) return;
    designRecorded_ = true;
    for (Control* c : AllControls()) designState_.push_back({c, c->Widget(), c->Enabled(), c->Visible()});
}

void Form::RestoreDesignState() {
    for (const DesignState& d : designState_) {
        if (!d.widget) continue;
        d.control->SetEnabled(d.enabled);
        d.control->SetVisible(d.visible);
    }
}

void Form::RegisterControl(const QString& name, Control* c) {
    if (!name.isEmpty() && c) controls_.insert(name.toLower(), c);
}

void Form::RegisterArray(ControlArrayBase* array) {
    if (array && !array->Name().isEmpty()) arrays_.insert(array->Name().toLower(), array);
}

Control* Form::Named(const QString& name) const { return controls_.value(name.toLower(), nullptr); }

ControlArrayBase* Form::NamedArray(const QString& name) const { return arrays_.value(name.toLower(), nullptr); }

void Form::CheckResize(bool force) {
    if (!force && size() == notifiedSize_) return;
    notifiedSize_ = size();
    ApplyMask();
    if (loaded_) Form_Resize();
}

bool Form::event(QEvent* e) {
    // A window mapped or activated comes to the front of the others.
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && !e->spontaneous())) MarkInFront();
    if (e->type() == QEvent::WindowActivate && loaded_ && !AnsweredAsFallback(*this)) NotifyWindowActivated(*this);
    // A window manager raises the window it activates, one just mapped too
    // (the main window back from the synthesizer), after the raise that
    // came with the show: the owned windows go back above it.
    if (e->type() == QEvent::WindowActivate) RaiseOwnedWindows();
    return QWidget::event(e);
}

void Form::resizeEvent(QResizeEvent*) { CheckResize(false); }

void Form::hideEvent(QHideEvent* e) {
    // A window minimised by the system is still shown as far as the program
    // is concerned.
    if (e->spontaneous() || reowning_) return;
    const bool hadKeyboard = isActiveWindow() || Rule().LastActive() == this;
    Rule().Gone(this);
    // A modal window hands back to its owner itself.
    if (modalLoop_)
        modalLoop_->quit();
    else if (hadKeyboard)
        ReturnKeyboard(this);
}

void Form::closeEvent(QCloseEvent* e) {
    e->ignore();
    Unload(kUnloadFromMenu);
}

void Form::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        // The system minimised or restored the window (taskbar, keys).
        if (isMinimized() && state_ != kStateMinimized) {
            if (state_ == kStateNormal) normalGeometry_ = geometry();
            state_ = kStateMinimized;
            CheckResize(true);
        } else if (!isMinimized() && state_ == kStateMinimized) {
            state_ = kStateNormal;
            CheckResize(true);
        }
    }
    QWidget::changeEvent(e);
}

void Form::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), back_);
    if (canvas_) p.drawImage(0, 0, Drawing().Surface());
}

void Form::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    afterDouble_ = false;
    const QPointF pos = e->position();
    Form_MouseDown(VbButton(e->button()), VbShift(e->modifiers()), static_cast<float>(pos.x()),
                   static_cast<float>(pos.y()));
}

void Form::mouseMoveEvent(QMouseEvent* e) {
    const QPointF pos = e->position();
    Form_MouseMove(VbButtons(e->buttons()), VbShift(e->modifiers()), static_cast<float>(pos.x()),
                   static_cast<float>(pos.y()));
}

void Form::mouseReleaseEvent(QMouseEvent* e) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    const QPointF pos = e->position();
    Form_MouseUp(VbButton(e->button()), VbShift(e->modifiers()), static_cast<float>(pos.x()),
                 static_cast<float>(pos.y()));
    if (wasPressed && !afterDouble_ && rect().contains(pos.toPoint())) Form_Click();
    afterDouble_ = false;
}

void Form::mouseDoubleClickEvent(QMouseEvent*) {
    pressed_ = false;
    afterDouble_ = true;
    Form_DblClick();
}

bool Form::DeliverKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text, bool down, bool autoRepeat) {
    const int shift = VbShift(mods);
    int code = VirtualKeyFromQt(qtKey, mods & Qt::KeypadModifier);
    if (!down) {
        if (!autoRepeat && code) Form_KeyUp(code, shift);
        return false;
    }
    if (code) Form_KeyDown(code, shift);
    int ascii = KeyAsciiFromText(text);
    if (ascii) {
        Form_KeyPress(ascii);
        if (ascii == 0) return true;
    }
    return false;
}

// A key passed up from a control was already seen through key preview.
bool Form::PreviewedAlready() const {
    const QWidget* focus = QApplication::focusWidget();
    return keyPreview_ && focus && focus != this && focus->window() == this;
}

void Form::keyPressEvent(QKeyEvent* e) {
    if (PreviewedAlready()) return;
    if (DeliverKey(e->key(), e->modifiers(), e->text(), true, e->isAutoRepeat())) e->accept();
}

void Form::keyReleaseEvent(QKeyEvent* e) {
    if (PreviewedAlready()) return;
    DeliverKey(e->key(), e->modifiers(), e->text(), false, e->isAutoRepeat());
}

// ---------------------------------------------------------------- arrays

ControlArrayBase::ControlArrayBase(Form* owner, const QString& name) : name_(name) {
    if (owner) owner->RegisterArray(this);
}

}  // namespace zl::ui
