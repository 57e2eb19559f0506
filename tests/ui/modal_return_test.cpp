// Returning from a modal dialog or box that is not one of our windows: the
// window it was opened from activates at once, also when it was the active
// one before, and the platform's later report of the same return runs
// nothing. A tool window shown again without activating leaves the active one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/ui/activation.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "ui_test_util.h"

namespace zl::ui {
namespace {

class Counting : public Form {
public:
    explicit Counting(const QString& name) : Form(name) {}
    int activates = 0, deactivates = 0;
    void Form_Activate() override { ++activates; }
    void Form_Deactivate() override { ++deactivates; }
};

TEST(ModalReturn, TheWindowADialogWasOpenedFromActivatesOnceWhenItCloses) {
    Counting owner(QStringLiteral("RetOwner")), other(QStringLiteral("RetOther"));
    owner.Show();
    other.Show();
    QCoreApplication::processEvents();  // whatever the platform reports first
    NotifyWindowActivated(owner);
    const int a0 = owner.activates, o0 = other.activates, od0 = other.deactivates;

    { const ModalReturn back(&owner); }  // a dialog of `owner` opened and closed
    EXPECT_EQ(owner.activates, a0 + 1);
    NotifyWindowActivated(owner);  // the platform's report of that return
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.activates, a0 + 1);

    // Without an owner the window active at the opening comes back; a shown
    // window activated in between deactivates.
    {
        const ModalReturn back(nullptr);
        NotifyWindowActivated(other);
    }
    EXPECT_EQ(owner.activates, a0 + 2);
    EXPECT_EQ(other.deactivates, od0 + 1);
    EXPECT_EQ(LastActiveForm(), &owner);

    // A window unloaded meanwhile is not activated.
    {
        const ModalReturn back(&other);
        other.Unload();
    }
    EXPECT_EQ(other.activates, o0 + 1);  // only the one in between
    EXPECT_EQ(LastActiveForm(), &owner);
}

TEST(ModalReturn, RuleActivatesTheReturnedWindowEvenWhenItWasTheLastActive) {
    ActivationRule rule;
    auto* a = reinterpret_cast<Form*>(0x10);
    auto* b = reinterpret_cast<Form*>(0x20);
    rule.Activated(a, false);
    auto out = rule.Returned(a, true);
    EXPECT_EQ(out.activate, a);
    EXPECT_EQ(out.deactivate, nullptr);
    EXPECT_EQ(rule.Activated(a, true).activate, nullptr);  // the platform's report
    rule.Activated(b, true);
    out = rule.Returned(a, true);
    EXPECT_EQ(out.activate, a);
    EXPECT_EQ(out.deactivate, b);
    EXPECT_EQ(rule.Returned(nullptr, true).activate, nullptr);
}

// A window manager gives the keyboard to a window of its own choosing when a
// modal window goes, another application's too: for a while after the
// return, a report of another window, or of the keyboard lost, is answered
// by asking for the opener again (and runs nothing); the opener's own
// report, a window the program shows, the while's end, or a press or key of
// the user's lets reports through again. The window system's word of a
// press comes before the activation a click-to-focus manager makes of it
// (and a press on a title bar never reaches the program), so the report
// that follows a press is the user's choice and stands.
TEST(ModalReturn, RuleAnswersOnlyTheManagersOwnFallbackAfterAReturn) {
    auto* opener = reinterpret_cast<Form*>(0x10);
    auto* main = reinterpret_cast<Form*>(0x20);
    auto* toolbar = reinterpret_cast<Form*>(0x30);
    auto* const lost = static_cast<Form*>(nullptr);  // kReport: the keyboard went to no window of ours
    enum Kind { kReturn, kReturnWithoutManager, kInput, kShow, kGone, kReport };
    struct Step {
        Kind kind;
        Form* window = nullptr;
        int64_t ms = 0;
        Form* instead = nullptr;  // kReport: the window asked for instead
    };
    const int64_t end = 1000 + ActivationRule::kSettleMs;
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"the manager's fallback is answered for a while, the opener's own report is not",
         {{kReturn, opener, 1000},
          {kReport, main, 1010, opener},
          {kReport, opener, 1020},
          {kReport, main, 1030, opener},
          {kReport, main, end + 1},
          {kReport, main, 1010}}},
        {"nothing to settle without a manager", {{kReturnWithoutManager, opener, 0}, {kReport, main, 5}}},
        {"a window the program shows is meant", {{kReturn, opener, 5000}, {kShow}, {kReport, main, 5001}}},
        {"an opener that went is not asked for", {{kReturn, opener, 6000}, {kGone, opener}, {kReport, main, 6001}}},
        {"a press on another window: its activation comes before the press and stands",
         {{kReturn, opener, 1000}, {kInput}, {kReport, main, 1200}, {kReport, main, 1700}}},
        {"a press on a title bar, which never reaches the program",
         {{kReturn, opener, 1000}, {kInput}, {kReport, toolbar, 1400}}},
        {"a press after the fallback was answered",
         {{kReturn, opener, 1000},
          {kReport, main, 1005, opener},
          {kReport, opener, 1010},
          {kInput},
          {kReport, main, 1600}}},
        {"the press or key that closed the modal window chooses nothing",
         {{kInput}, {kReturn, opener, 1000}, {kReport, main, 1010, opener}}},
        {"deactivated with no user input since the return: the opener is asked for again",
         {{kReturn, opener, 1000},
          {kReport, lost, 1050, opener},
          {kReport, opener, 1100},
          {kReport, lost, 1400, opener},
          {kReport, lost, end + 1}}},
        {"deactivated by a press on another application", {{kReturn, opener, 1000}, {kInput}, {kReport, lost, 1300}}},
        {"deactivated without a manager", {{kReturnWithoutManager, opener, 1000}, {kReport, lost, 1010}}},
    };
    for (const auto& c : cases) {
        ActivationRule rule;
        int n = 0;
        for (const Step& step : c.steps) {
            ++n;
            switch (step.kind) {
                case kReturn:
                    rule.Returned(step.window, true);
                    rule.SettleOn(step.window, step.ms);
                    break;
                case kReturnWithoutManager: rule.Returned(step.window, true); break;
                case kInput: rule.UserInput(true); break;
                case kShow: rule.EndSettle(); break;
                case kGone: rule.Gone(step.window); break;
                case kReport: {
                    Form* instead = step.window ? rule.SettleInstead(step.window, step.ms)
                                                : rule.LostInstead(step.ms);
                    EXPECT_EQ(instead, step.instead) << c.what << ", step " << n;
                    break;
                }
            }
        }
    }
}

// A modal window opened from a window that its caller hides meanwhile: the
// return waits for that window to show again, once, as its caller shows it
// right after the dialog; a newer return, the window's going, a press or key
// of the user's in between, or a showing that comes only after the return's
// moment has passed drops it.
TEST(ModalReturn, RuleKeepsAReturnToAHiddenOpenerUntilItShows) {
    auto* opener = reinterpret_cast<Form*>(0x10);
    auto* main = reinterpret_cast<Form*>(0x20);
    constexpr int64_t at = 1000;
    const struct {
        const char* what;
        void (*between)(ActivationRule&, Form* opener, Form* main);
        int64_t shownMs;
        bool returns;
    } cases[] = {
        {"shown again", [](ActivationRule&, Form*, Form*) {}, at + 5, true},
        {"shown again on a busy machine", [](ActivationRule&, Form*, Form*) {}, at + ActivationRule::kReturnWaitMs,
         true},
        {"another window shown first", [](ActivationRule& r, Form*, Form*) { r.EndSettle(); }, at + 5, true},
        {"the user pressed meanwhile", [](ActivationRule& r, Form*, Form*) { r.UserInput(true); }, at + 5, false},
        {"the user typed meanwhile", [](ActivationRule& r, Form*, Form*) { r.UserInput(false); }, at + 5, false},
        {"unloaded meanwhile", [](ActivationRule& r, Form* o, Form*) { r.Gone(o); }, at + 5, false},
        {"a newer return", [](ActivationRule& r, Form*, Form* m) { r.Returned(m, true); }, at + 5, false},
        {"shown only after the return's moment", [](ActivationRule&, Form*, Form*) {},
         at + ActivationRule::kReturnWaitMs + 1, false},
    };
    for (const auto& c : cases) {
        ActivationRule rule;
        rule.ReturnWhenShown(opener, at);
        c.between(rule, opener, main);
        EXPECT_FALSE(rule.TakeReturn(main, c.shownMs)) << c.what;
        EXPECT_EQ(rule.TakeReturn(opener, c.shownMs), c.returns) << c.what;
        EXPECT_FALSE(rule.TakeReturn(opener, c.shownMs)) << c.what << ": once";
    }
}

// A window the program shows takes the keyboard only when the user's last
// press or key went to one of our windows (the program's own hiding of the
// window that had the keyboard changes nothing), or the program has had the
// keyboard since; the user's coming back (a press on one of our windows, an
// activation of one) lets it take it again.
TEST(ModalReturn, RuleLetsAShownWindowTakeTheKeyboardOnlyWhileTheProgramHasIt) {
    auto* main = reinterpret_cast<Form*>(0x20);
    const struct {
        const char* what;
        void (*steps)(ActivationRule&, Form* main);
        bool takes;
    } cases[] = {
        {"at the start", [](ActivationRule&, Form*) {}, true},
        {"after a press on one of our windows", [](ActivationRule& r, Form*) { r.UserPressedHere(); }, true},
        {"after a key, which goes where the keyboard is", [](ActivationRule& r, Form*) { r.UserInput(false); },
         true},
        {"a window shown after the user pressed on another application",
         [](ActivationRule& r, Form*) { r.UserInput(true); }, false},
        {"the same, once the program heard it lost the keyboard",
         [](ActivationRule& r, Form*) {
             r.UserInput(true);
             r.SetApplicationActive(false);
         },
         false},
        {"a key typed in another application",
         [](ActivationRule& r, Form*) {
             r.SetApplicationActive(false);
             r.UserInput(false);
         },
         false},
        {"the keyboard lost with the user's last press on one of our windows",
         [](ActivationRule& r, Form*) {
             r.UserPressedHere();
             r.SetApplicationActive(false);
         },
         true},
        {"the keyboard moved away by the window manager after the user's keys (Alt+Tab)",
         [](ActivationRule& r, Form*) {
             r.UserPressedHere();
             r.UserInput(false);
             r.UserInput(false);
             r.KeyboardMovedAway(5000);
         },
         false},
        {"the keyboard moved away without a key of the user's since the press here",
         [](ActivationRule& r, Form*) {
             r.UserPressedHere();
             r.KeyboardMovedAway(5000);
         },
         true},
        {"the keyboard moved away by the manager's fallback as the key's modal window returns",
         [](ActivationRule& r, Form* m) {
             r.UserInput(false);
             r.Returned(m, false);
             r.SettleOn(m, 5000);
             r.KeyboardMovedAway(5000 + ActivationRule::kSettleMs);
         },
         true},
        {"the same, long after the return settled",
         [](ActivationRule& r, Form* m) {
             r.UserInput(false);
             r.Returned(m, false);
             r.SettleOn(m, 5000);
             r.KeyboardMovedAway(5001 + ActivationRule::kSettleMs);
         },
         false},
        {"the user came back by keys",
         [](ActivationRule& r, Form* m) {
             r.UserInput(false);
             r.KeyboardMovedAway(5000);
             r.UserInput(false);
             r.Activated(m, false);
         },
         true},
        {"the user came back with a press",
         [](ActivationRule& r, Form*) {
             r.UserInput(true);
             r.SetApplicationActive(false);
             r.UserInput(true);
             r.UserPressedHere();
         },
         true},
        {"the user came back through a title bar",
         [](ActivationRule& r, Form* m) {
             r.UserInput(true);
             r.SetApplicationActive(false);
             r.UserInput(true);
             r.Activated(m, false);
         },
         true},
    };
    for (const auto& c : cases) {
        ActivationRule rule;
        c.steps(rule, main);
        EXPECT_EQ(rule.ShowTakesKeyboard(), c.takes) << c.what;
    }
}

TEST(ModalReturn, AToolWindowShownWithoutActivatingLeavesTheActiveWindow) {
    Counting main(QStringLiteral("NoActMain")), tool(QStringLiteral("NoActTool"));
    main.Show();
    tool.Show(kModeless, &main);
    QCoreApplication::processEvents();
    NotifyWindowActivated(main);
    tool.Hide();
    const int t0 = tool.activates;
    tool.ShowWithoutActivating();
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.activates, t0);
    EXPECT_EQ(LastActiveForm(), &main);
}

// A press on a window that is not the active one: the window activates
// before the press's handler runs, so nothing the handler starts is stopped
// by that activation, and the window system's later report of it runs
// nothing.
TEST(ModalReturn, APressActivatesItsWindowBeforeItsHandlerRuns) {
    class Logging : public Form {
    public:
        Logging(const QString& name, QStringList& log) : Form(name), log_(log) {}
        void Form_Activate() override { log_ << Name() + " activate"; }
        void Form_Deactivate() override { log_ << Name() + " deactivate"; }

    private:
        QStringList& log_;
    };
    QStringList log;
    Logging first(QStringLiteral("PressFirst"), log), second(QStringLiteral("PressSecond"), log);
    auto* button = second.Add<CommandButton>(QStringLiteral("Command1"));
    button->Move(0, 0, 600, 300);
    button->MouseDown = [&](int, int, float, float) { log << "press"; };
    first.Show();
    second.Show();
    QCoreApplication::processEvents();
    NotifyWindowActivated(first);
    log.clear();

    testing::Press(button, QPoint(5, 5));
    testing::Release(button, QPoint(5, 5));
    EXPECT_EQ(log, (QStringList{"PressFirst deactivate", "PressSecond activate", "press"}));
    NotifyWindowActivated(second);  // the platform's report, late
    QCoreApplication::processEvents();
    testing::Press(button, QPoint(5, 5));  // the active window's own press
    testing::Release(button, QPoint(5, 5));
    EXPECT_EQ(log, (QStringList{"PressFirst deactivate", "PressSecond activate", "press", "press"}));
    first.Unload();
    second.Unload();
}

// Waits (bounded) until `done` holds, handling events meanwhile.
template <typename Done>
bool Eventually(Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// A modal window the program shows while the user is in another application
// (a tip a second after its step) takes nothing from there, though the
// toolkit reports it active as it maps it: no activation runs and the active
// window stays; the window is there, and a press on it, the user coming
// back, activates it.
TEST(ModalReturn, AModalWindowShownWhileTheUserIsInAnotherApplicationWaitsForTheUser) {
    Counting main(QStringLiteral("AwayShowMain")), tip(QStringLiteral("AwayShowTip"));
    auto* button = tip.Add<CommandButton>(QStringLiteral("Command1"));
    button->Move(0, 0, 600, 300);
    main.Show();
    QCoreApplication::processEvents();
    NotifyWindowActivated(main);
    NotifyUserInput(true);  // a press on another application
    NotifyApplicationActive(false);
    bool waited = false, tookOnPress = false;
    SetModalHook([&](Form& shown) {
        QCoreApplication::processEvents();  // the toolkit's own reports of the showing
        waited = shown.isVisible() && tip.activates == 0 && LastActiveForm() == &main;
        testing::Press(button, QPoint(5, 5));
        testing::Release(button, QPoint(5, 5));
        tookOnPress = tip.activates == 1 && LastActiveForm() == &shown;
        shown.Hide();
    });
    tip.Show(kModal);
    SetModalHook(nullptr);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(tookOnPress);
    NotifyApplicationActive(true);
    tip.Unload();
    main.Unload();
}

// A modal window stands above its owner and keeps the keyboard, however the
// press that opened it was delivered: the platform's report that the owner
// was activated by that press may come after the modal window showed (the
// first press after a start, without a window manager), and the owner would
// then cover it and take the keys. Both kinds: a window of ours shown
// modally (the instrument chooser) and a toolkit dialog (a file dialog, a
// message box).
TEST(ModalReturn, AModalWindowKeepsTheKeyboardWhenItsOwnersActivationComesLate) {
    Counting owner(QStringLiteral("TopOwner")), tool(QStringLiteral("TopTool")), modal(QStringLiteral("TopModal"));
    owner.Show();
    tool.Show(kModeless, &owner);
    QCoreApplication::processEvents();
    const auto lateActivation = [&] {
        owner.activateWindow();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&owner, &activate);
    };

    bool above = false, keyboard = false;
    SetModalHook([&](Form& shown) {
        Eventually([&] { return QApplication::activeWindow() == &shown; });
        lateActivation();
        above = Eventually([&] {
            return shown.FrontSerial() > owner.FrontSerial() && shown.FrontSerial() > tool.FrontSerial();
        });
        keyboard = Eventually([&] { return QApplication::activeWindow() == &shown; }) &&
                   !Eventually([&] { return QApplication::activeWindow() != &shown; });
        shown.Hide();
    });
    modal.Show(kModal, &owner);
    SetModalHook(nullptr);
    EXPECT_TRUE(above) << "a window of ours";
    EXPECT_TRUE(keyboard) << "a window of ours";

    QDialog dialog(&owner);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(Eventually([&] { return QApplication::activeWindow() == &dialog; }));
    lateActivation();
    EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == &dialog; }) &&
                !Eventually([&] { return QApplication::activeWindow() != &dialog; }))
        << "a toolkit dialog";
    dialog.hide();
    owner.Unload();
    tool.Unload();
    modal.Unload();
}

// A box opened from a dialog that is not one of our windows (a file
// dialog's "replace?") gives the keyboard back to that dialog, not to the
// window of ours active before the dialog, which the dialog still blocks.
TEST(ModalReturn, ABoxOfADialogThatIsNotOursGivesTheKeyboardBackToThatDialog) {
    Counting main(QStringLiteral("BoxMain"));
    main.Show();
    QCoreApplication::processEvents();
    NotifyWindowActivated(main);
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(Eventually([&] { return QApplication::activeWindow() == &dialog; }));
    const int before = main.activates;
    {
        const ModalReturn back(&dialog);
        QDialog box(&dialog);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        Eventually([&] { return QApplication::activeWindow() == &box; });
        box.hide();
        QApplication::setActiveWindow(nullptr);  // no window manager: the keyboard on no window
    }
    EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == &dialog; }));
    EXPECT_EQ(main.activates, before);
    dialog.hide();
    main.Unload();
}

// Without a window manager nobody hands the keyboard on when the window that
// had it goes: the window the user was in before gets it back (the
// synthesizer, whose keys would otherwise play nothing after a tool window
// closed).
TEST(ModalReturn, WhenTheWindowWithTheKeyboardGoesTheOneBeforeItGetsItBack) {
    Counting played(QStringLiteral("KbPlayed")), other(QStringLiteral("KbOther")), tool(QStringLiteral("KbTool"));
    other.Show();
    played.Show();
    QCoreApplication::processEvents();
    NotifyWindowActivated(other);
    NotifyWindowActivated(played);  // the user plays here
    tool.Show();                    // then presses on a tool window
    NotifyWindowActivated(tool);
    const int before = played.activates, otherBefore = other.activates;
    tool.Unload();  // and closes it
    EXPECT_TRUE(Eventually([&] { return LastActiveForm() == &played; }));
    EXPECT_EQ(played.activates, before + 1);
    EXPECT_EQ(other.activates, otherBefore);
    played.Unload();
    other.Unload();
}

// A window of ours shown modally hands the keyboard back to the window it
// was opened from when it goes, however it goes: without a window manager
// nobody else would, and the keys would reach whatever window the pointer
// happens to be over. Without an owner the window active at its opening
// gets it back.
TEST(ModalReturn, AModalWindowOfOursHandsTheKeyboardBackWhenItGoes) {
    Counting owner(QStringLiteral("FormRetOwner")), other(QStringLiteral("FormRetOther")),
        modal(QStringLiteral("FormRetModal"));
    const struct {
        const char* how;
        void (*close)(Form&);
        bool owned;
    } cases[] = {
        {"unloaded (Ok, Cancel, a key)", [](Form& f) { f.Unload(); }, true},
        {"hidden", [](Form& f) { f.Hide(); }, true},
        {"its close box", [](Form& f) { f.close(); }, true},
        {"unloaded, opened without an owner", [](Form& f) { f.Unload(); }, false},
    };
    for (const auto& c : cases) {
        other.Show();
        owner.Show();
        QCoreApplication::processEvents();
        NotifyWindowActivated(other);
        NotifyWindowActivated(owner);
        const int before = owner.activates;
        SetModalHook([&](Form& shown) {
            Eventually([&] { return QApplication::activeWindow() == &shown; });
            c.close(shown);
        });
        modal.Show(kModal, c.owned ? &owner : nullptr);
        SetModalHook(nullptr);
        EXPECT_FALSE(modal.isVisible()) << c.how;
        EXPECT_EQ(LastActiveForm(), &owner) << c.how;
        EXPECT_EQ(owner.activates, before + 1) << c.how;
        EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == &owner; })) << c.how;
        modal.Unload();
    }
    owner.Unload();
    other.Unload();
}

// A tool window the program hides while the user works in another
// application takes nothing from that application: no window of ours is
// activated for it.
TEST(ModalReturn, AToolWindowHiddenWhileAnotherApplicationIsActiveActivatesNothing) {
    Counting played(QStringLiteral("AwayPlayed")), tool(QStringLiteral("AwayTool"));
    played.Show();
    tool.Show();
    QCoreApplication::processEvents();
    NotifyWindowActivated(played);
    NotifyWindowActivated(tool);
    NotifyApplicationActive(false);  // the user went to another application
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::setActiveWindow(nullptr);
    const int before = played.activates;
    tool.Unload();
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(played.activates, before);
    EXPECT_NE(LastActiveForm(), &played);
    EXPECT_NE(QApplication::activeWindow(), &played);
    NotifyApplicationActive(true);
    played.Unload();
}

// A dialog opened from a window that the dialog's caller hides for it (the
// recorder's Open File puts the tool windows away, the recorder among them)
// gives the keyboard back to that window when the caller shows it again,
// however it shows and whatever kind the modal window is. A press of the
// user's on another window in between keeps the keyboard there.
TEST(ModalReturn, AModalWindowOpenedFromAWindowHiddenForItReturnsWhenItShowsAgain) {
    Counting main(QStringLiteral("HidMain")), opener(QStringLiteral("HidOpener")), modal(QStringLiteral("HidModal"));
    auto* button = main.Add<CommandButton>(QStringLiteral("Command1"));
    button->Move(0, 0, 600, 300);
    // A dialog's own loop runs events while it is up.
    const auto dialog = [](Form& from) {
        const ModalReturn back(&from);
        QCoreApplication::processEvents();
    };
    const auto formModal = [&](Form& from) {
        SetModalHook([](Form& shown) { shown.Unload(); });
        modal.Show(kModal, &from);
        SetModalHook(nullptr);
    };
    const auto again = [](Form& f) { f.ShowWithoutActivating(); };
    const auto shown = [](Form& f) { f.Show(); };
    const struct {
        const char* what;
        std::function<void(Form&)> modalWindow;
        std::function<void(Form&)> show;
        bool pressBetween;
    } cases[] = {
        {"a file dialog, the window shown again without activating", dialog, again, false},
        {"a file dialog, the window shown", dialog, shown, false},
        {"a window of ours shown modally", formModal, again, false},
        {"a press on another window in between", dialog, again, true},
    };
    for (const auto& c : cases) {
        main.Show();
        opener.Show();
        QCoreApplication::processEvents();
        NotifyWindowActivated(main);
        NotifyWindowActivated(opener);
        opener.Hide();  // the dialog's caller puts it away
        c.modalWindow(opener);
        if (c.pressBetween) {
            testing::Press(button, QPoint(5, 5));
            testing::Release(button, QPoint(5, 5));
        }
        const int before = opener.activates;
        c.show(opener);
        Form* const want = c.pressBetween ? static_cast<Form*>(&main) : &opener;
        EXPECT_EQ(LastActiveForm(), want) << c.what;
        EXPECT_EQ(opener.activates, before + (c.pressBetween ? 0 : 1)) << c.what;
        EXPECT_TRUE(Eventually([&] { return QApplication::activeWindow() == want; })) << c.what;
        opener.Unload();
        main.Unload();
        modal.Unload();
    }
}

}  // namespace
}  // namespace zl::ui
