#pragma once
// Which of the program's windows counts as the active one, and when a window
// gets its Activate and Deactivate events.
//
// A window's Activate runs when it becomes the active window among the
// program's own windows. The rule keeps the last window of ours that was
// active: an activation of that same window again (the user coming back from
// another application) runs nothing; an activation of a different one runs
// Deactivate on the previous window (when it is still shown) and Activate on
// the new one. Switching to another application changes nothing. A window
// that is hidden or unloaded stops being the last active one, so showing it
// again, or activating the window the system picks next, counts as a new
// activation (returning from a modal window activates its owner again).
//
// A modal dialog or message box that is not one of these windows is active
// in between as well: when it closes, the window it was opened from counts
// as activated at once, even when it was the last active one, and the
// platform's own report of that return, which comes later, runs nothing.
//
// A window manager hands the keyboard to a window of its own choosing when a
// modal window goes (openbox: the main window), before or after it honours
// the request for the window the modal one was opened from. On the system
// the program was built for, that opener is simply active again; the
// manager's choice is no activation by the user, and running its Activate
// would act on it (the main window's stops a play). So for a short while
// after such a return the platform's reports of another window becoming
// active are answered by asking for the opener again; a press or key of the
// user's, or a window the program shows, ends that at once. The user's press
// is known from the window system's first word of it (user_input.h), which
// comes before the activation the manager makes of it: a click-to-focus
// manager activates the pressed window before it lets the press through, and
// a press on a title bar never reaches the program at all.
//
// The same holds when the manager's fallback is another application: the
// program then only hears that one of its windows lost the keyboard, and
// with no input of the user's since the return it asks for the opener again.
//
// A window the program shows by itself (a tip, a tool window shown again)
// takes the keyboard only when the user's last press or key went to one of
// its windows, or it has had the keyboard since; a press on another
// application leaves that application the keyboard, and the window waits,
// shown, for the user. So does a user who left by keys: the keys of a
// switch the window manager makes (Alt+Tab) reach the program while it is
// still active, and only the keyboard moving away afterwards tells that
// they took the user elsewhere. The keyboard moving away while a modal
// window's return settles is the manager's fallback, not the user's going.
//
// A modal window may be opened from a window that its caller hides for it
// (the recorder's Open File puts the tool windows away, itself among them):
// the keyboard goes back to that window when it shows again.
//
// Free of widgets: the window class feeds it and runs the events it returns.

#include <cstdint>

namespace zl::ui {

class Form;

class ActivationRule {
public:
    struct Outcome {
        Form* deactivate = nullptr;  // run its Deactivate first
        Form* activate = nullptr;    // then this one's Activate
    };

    // `w` became the system's active window; `previousShown` tells whether
    // the last active window is still shown (only a shown window receives
    // Deactivate).
    Outcome Activated(Form* w, bool previousShown);
    // A modal dialog or box opened from `w` closed: `w` is active again,
    // and its Activate runs even when it was the last active window.
    Outcome Returned(Form* w, bool previousShown);
    // `w` was hidden, unloaded or destroyed.
    void Gone(Form* w);
    // A window manager runs and `w` got the keyboard back from a modal
    // window at `nowMs`: reports of other windows are its fallback for a while.
    void SettleOn(Form* w, int64_t nowMs) {
        settleTo_ = w;
        settleSince_ = nowMs;
    }
    // The platform reports `w` active at `nowMs`: the window to ask for
    // instead when that report is the manager's fallback, else nullptr.
    Form* SettleInstead(Form* w, int64_t nowMs);
    // The program shows a window: whatever is activated next is meant.
    void EndSettle() { settleTo_ = nullptr; }
    // The window system saw a press or a key of the user's, wherever it
    // went: what is activated next is the user's choice, also when its
    // report comes before the press reaches the window, or the press never
    // does (a title bar). A return still waiting for its window is dropped.
    // A press may have gone to another application: until one of our
    // windows reports it (UserPressedHere) or is activated, a window the
    // program shows takes no keyboard; so may a key typed while the
    // program does not have the keyboard.
    void UserInput(bool press) {
        settleTo_ = nullptr;
        returnTo_ = nullptr;
        lastInputKey_ = !press;
        if (press || !appActive_) inputHere_ = false;
    }
    // The user's press reached one of our windows: the user is here.
    void UserPressedHere() {
        UserInput(false);
        lastInputKey_ = false;
        SetApplicationActive(true);
    }
    // One of our windows lost the keyboard at `nowMs` (to another
    // application, or to a window a manager chose): the window to ask for
    // again when that loss is the manager's fallback after a modal window
    // went, no input of the user's since having led there; else nullptr.
    Form* LostInstead(int64_t nowMs) { return SettleInstead(nullptr, nowMs); }
    // Whether a window the program shows now may take the keyboard: only
    // while the user's last press or key went to one of its windows, or the
    // program has had the keyboard since. Otherwise another application
    // keeps it, and the window waits, shown, for the user to come back.
    bool ShowTakesKeyboard() const { return inputHere_; }
    // A modal window opened from `w` closed at `nowMs` while `w` was
    // hidden: `w` gets the keyboard back when it shows again (the dialog's
    // caller shows it right after), unless the user chose meanwhile. A
    // window that does not come back by then has missed that moment: shown
    // later, it takes nothing out of the blue.
    void ReturnWhenShown(Form* w, int64_t nowMs) {
        returnTo_ = w;
        returnSince_ = nowMs;
    }
    // `w` shows at `nowMs`: whether a modal window's return waits for it
    // (answered true once).
    bool TakeReturn(Form* w, int64_t nowMs);
    static constexpr int64_t kSettleMs = 1000;
    static constexpr int64_t kReturnWaitMs = 5000;
    void SetApplicationActive(bool active) {
        appActive_ = active;
        if (active) inputHere_ = true;
    }
    // The keyboard left the program's windows for another application at
    // `nowMs`: after a key of the user's (the last input), the window
    // manager moved it on those keys and the user has left, unless a modal
    // window's return is settling (its fallback, answered by asking for the
    // opener again).
    void KeyboardMovedAway(int64_t nowMs) {
        appActive_ = false;
        if (lastInputKey_ && !Settling(nowMs)) inputHere_ = false;
    }
    bool ApplicationActive() const { return appActive_; }
    Form* LastActive() const { return last_; }

private:
    bool Settling(int64_t nowMs) const { return settleTo_ && nowMs - settleSince_ <= kSettleMs; }

    Form* last_ = nullptr;
    bool appActive_ = true;
    Form* settleTo_ = nullptr;
    int64_t settleSince_ = 0;
    Form* returnTo_ = nullptr;
    int64_t returnSince_ = 0;
    bool inputHere_ = true;
    bool lastInputKey_ = false;  // the user's last input was a key, not a press
};

}  // namespace zl::ui
