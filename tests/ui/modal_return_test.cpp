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
// modal window goes: for a while after the return, a report of another
// window is answered by asking for the opener again (and runs nothing); the
// opener's own report, a press of the user's, or the while's end lets
// reports through again.
TEST(ModalReturn, RuleAnswersTheManagersFallbackAfterAReturnForAWhile) {
    ActivationRule rule;
    auto* opener = reinterpret_cast<Form*>(0x10);
    auto* main = reinterpret_cast<Form*>(0x20);
    rule.Returned(opener, true);
    EXPECT_EQ(rule.SettleInstead(main, 5), nullptr) << "nothing to settle without a manager";

    rule.SettleOn(opener, 1000);
    EXPECT_EQ(rule.SettleInstead(main, 1010), opener);
    EXPECT_EQ(rule.SettleInstead(opener, 1020), nullptr);
    EXPECT_EQ(rule.SettleInstead(main, 1030), opener) << "the manager moving it on again";
    EXPECT_EQ(rule.SettleInstead(main, 1000 + ActivationRule::kSettleMs + 1), nullptr);
    EXPECT_EQ(rule.SettleInstead(main, 1000 + 10), nullptr) << "the while has ended";

    rule.SettleOn(opener, 5000);
    rule.EndSettle();  // the user pressed on a window
    EXPECT_EQ(rule.SettleInstead(main, 5001), nullptr);

    rule.SettleOn(opener, 6000);
    rule.Gone(opener);
    EXPECT_EQ(rule.SettleInstead(main, 6001), nullptr) << "an opener that went is not asked for";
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

}  // namespace
}  // namespace zl::ui
