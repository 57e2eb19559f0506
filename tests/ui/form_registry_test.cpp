// Windows live once for the whole run: loaded on first touch, unloaded by
// hiding, loaded again on the next touch; activation among the program's own
// windows; modal showing; geometry in twips.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cmath>

#include "platform/system/clock.h"
#include "platform/ui/activation.h"
#include "platform/ui/controls.h"
#include "ui/ui_test_util.h"

namespace zl::ui {
namespace {

class CountingForm : public Form {
public:
    explicit CountingForm(const QString& name) : Form(name) {
        lblTitle = Add<Label>(QStringLiteral("lblTitle"));
        for (int i = 0; i < 3; ++i) AddTo(Ch, i);
    }
    Label* lblTitle = nullptr;
    ControlArray<CheckBox> Ch{this, QStringLiteral("Ch")};
    int designs = 0, loads = 0, unloads = 0, queries = 0, activates = 0, deactivates = 0, resizes = 0;
    int cancelQuery = 0, cancelUnload = 0;
    std::vector<int> keys;
    void Design() override {
        ++designs;
        lblTitle->SetCaption(QStringLiteral("designed"));
        Ch.ForEach([](int, CheckBox& c) { c.SetValue(0); });
    }
    void Form_Load() override { ++loads; }
    void Form_QueryUnload(int& Cancel, int) override {
        ++queries;
        Cancel = cancelQuery;
    }
    void Form_Unload(int& Cancel) override {
        ++unloads;
        Cancel = cancelUnload;
    }
    void Form_Activate() override { ++activates; }
    void Form_Deactivate() override { ++deactivates; }
    void Form_Resize() override { ++resizes; }
    void Form_KeyDown(int& KeyCode, int) override { keys.push_back(KeyCode); }
};

class FormLoadOnce : public CountingForm {
public:
    FormLoadOnce() : CountingForm(QStringLiteral("FormLoadOnce")) {}
};
class FormUnloadCycle : public CountingForm {
public:
    FormUnloadCycle() : CountingForm(QStringLiteral("FormUnloadCycle")) {}
};
class FormTouchesItself : public CountingForm {
public:
    FormTouchesItself() : CountingForm(QStringLiteral("FormTouchesItself")) {}
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    int touchesSeenLoaded = 0;
};
void FormTouchesItself::Form_Load() {
    CountingForm::Form_Load();
    Touch<FormTouchesItself>();  // a touch during its own load does not load again
}
void FormTouchesItself::Form_Unload(int& Cancel) {
    CountingForm::Form_Unload(Cancel);
    if (Touch<FormTouchesItself>().Loaded()) ++touchesSeenLoaded;  // still loaded while unloading
}

// The registry keeps each window for the life of the process; every test here
// starts from windows that were never touched, so a repeated run in the same
// process sees a first touch again and no counts of an earlier run.
template <typename T>
void Forget() {
    delete FormSlot<T>();
    FormSlot<T>() = nullptr;
}

class FormRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        Forget<FormLoadOnce>();
        Forget<FormUnloadCycle>();
        Forget<FormTouchesItself>();
    }
};

TEST_F(FormRegistry, FirstTouchLoadsOnceAndTheWindowStaysHidden) {
    FormLoadOnce& a = Touch<FormLoadOnce>();
    FormLoadOnce& b = Touch<FormLoadOnce>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.loads, 1);
    EXPECT_EQ(a.designs, 1);
    EXPECT_TRUE(a.Loaded());
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(Peek<FormLoadOnce>(), &a);
    EXPECT_EQ(FindForm(QStringLiteral("formloadonce")), &a);
    // Frameless top-level window.
    EXPECT_TRUE(a.isWindow());
    EXPECT_TRUE(a.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(FormRegistry, UnloadRunsItsHandlersHidesAndTheNextTouchLoadsAgain) {
    FormUnloadCycle& w = Touch<FormUnloadCycle>();
    w.Show();
    w.lblTitle->SetCaption(QStringLiteral("changed"));
    w.Ch(1)->SetValue(1);
    w.Ch(0)->SetEnabled(false);
    w.Ch(2)->SetVisible(false);
    ASSERT_TRUE(w.isVisible());

    EXPECT_TRUE(w.Unload());
    EXPECT_EQ(w.queries, 1);
    EXPECT_EQ(w.unloads, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Loaded());
    EXPECT_FALSE(IsLoaded<FormUnloadCycle>());
    EXPECT_TRUE(w.Unload());  // unloading an unloaded window does nothing
    EXPECT_EQ(w.unloads, 1);

    FormUnloadCycle& again = Touch<FormUnloadCycle>();
    EXPECT_EQ(&again, &w);  // the same object, never deleted
    EXPECT_EQ(w.loads, 2);
    EXPECT_FALSE(w.isVisible());
    // Its controls are back in their design state.
    EXPECT_EQ(w.lblTitle->Caption(), QStringLiteral("designed"));
    EXPECT_EQ(w.Ch(1)->Value(), 0);
    EXPECT_TRUE(w.Ch(0)->Enabled());
    EXPECT_TRUE(w.Ch(2)->Visible());
}

TEST_F(FormRegistry, ACancelledUnloadKeepsTheWindowLoadedAndShown) {
    CountingForm w(QStringLiteral("CancelForm"));
    w.Show();
    w.cancelQuery = 1;
    EXPECT_FALSE(w.Unload());
    EXPECT_EQ(w.unloads, 0);
    w.cancelQuery = 0;
    w.cancelUnload = 1;
    EXPECT_FALSE(w.Unload());
    EXPECT_TRUE(w.Loaded());
    EXPECT_TRUE(w.isVisible());
    w.cancelUnload = 0;
    // Closing by the window system goes through the same unload.
    w.close();
    EXPECT_FALSE(w.Loaded());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(FormRegistry, TouchesFromInsideTheWindowsOwnLoadAndUnloadDoNotReload) {
    FormTouchesItself& w = Touch<FormTouchesItself>();
    EXPECT_EQ(w.loads, 1);
    w.Unload();
    EXPECT_EQ(w.touchesSeenLoaded, 1);
    EXPECT_EQ(w.loads, 1);
    EXPECT_FALSE(w.Loaded());
}

TEST(Activation, MovingBetweenOurWindowsActivatesComingBackFromElsewhereDoesNot) {
    CountingForm a(QStringLiteral("ActA")), b(QStringLiteral("ActB"));
    a.Show();
    b.Show();
    QCoreApplication::processEvents();  // whatever the platform reports first
    NotifyWindowActivated(a);
    const int a0 = a.activates, b0 = b.activates, ad0 = a.deactivates, bd0 = b.deactivates;

    NotifyWindowActivated(b);  // from a to b: b activates, a deactivates
    EXPECT_EQ(b.activates, b0 + 1);
    EXPECT_EQ(a.deactivates, ad0 + 1);

    NotifyApplicationActive(false);  // the user works in another program...
    NotifyApplicationActive(true);
    NotifyWindowActivated(b);  // ...and comes back to b: nothing runs
    EXPECT_EQ(b.activates, b0 + 1);
    EXPECT_EQ(b.deactivates, bd0);

    NotifyWindowActivated(a);  // back to a: a activates
    EXPECT_EQ(a.activates, a0 + 1);
    EXPECT_EQ(b.deactivates, bd0 + 1);
    EXPECT_EQ(LastActiveForm(), &a);

    // A hidden window is no longer the active one: the window that takes over
    // activates, and showing the hidden one again activates it again.
    a.Hide();
    NotifyWindowActivated(b);
    EXPECT_EQ(b.activates, b0 + 2);
    EXPECT_EQ(a.deactivates, ad0 + 1);  // a hidden window gets no Deactivate
    a.Show();
    EXPECT_EQ(a.activates, a0 + 2);
}

// A window loaded again starts as a fresh one, with no control remembered as
// focused from its last load: its next activation gives that control the
// focus (and runs its GotFocus) no more.
TEST(Activation, AWindowLoadedAgainFocusesNoControlOfItsLastLoad) {
    CountingForm w(QStringLiteral("FocusAgain")), other(QStringLiteral("FocusOther"));
    w.Add<TextBox>(QStringLiteral("Text1"))->Move(0, 0, 900, 300);
    auto* second = w.Add<TextBox>(QStringLiteral("Text2"));
    second->Move(0, 450, 900, 300);
    int focused = 0;
    second->GotFocus = [&] { ++focused; };
    const auto active = [](QWidget& window) {
        for (int i = 0; i < 2000 && QApplication::activeWindow() != &window; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return QApplication::activeWindow() == &window;
    };
    w.Show();
    ASSERT_TRUE(active(w));
    second->SetFocus();
    ASSERT_EQ(focused, 1);
    w.Unload();
    other.Show();  // the keyboard elsewhere meanwhile
    ASSERT_TRUE(active(other));
    w.Show();
    ASSERT_TRUE(active(w));
    EXPECT_EQ(focused, 1);
    w.Unload();
    other.Unload();
}

TEST(Activation, UnloadedWindowsAreNotActivated) {
    CountingForm a(QStringLiteral("ActC"));
    a.Show();
    a.Unload();
    const int before = a.activates;
    NotifyWindowActivated(a);
    EXPECT_EQ(a.activates, before);
}

TEST(Activation, AHiddenWindowTakesNoActivation) {
    // A loaded window that the platform reports active after it was hidden
    // (X without a window manager does) runs no Activate, and the window
    // that was active before keeps that place.
    CountingForm a(QStringLiteral("ActD")), b(QStringLiteral("ActE"));
    a.Show();
    b.Show();
    NotifyWindowActivated(a);
    b.Hide();
    ASSERT_TRUE(b.Loaded());
    const int b0 = b.activates, ad0 = a.deactivates;
    NotifyWindowActivated(b);
    EXPECT_EQ(b.activates, b0);
    EXPECT_EQ(a.deactivates, ad0);
    EXPECT_EQ(LastActiveForm(), &a);
    b.Show();  // shown again, it activates as any window does
    EXPECT_EQ(b.activates, b0 + 1);
}

TEST(ActivationRule, PlainRule) {
    ActivationRule rule;
    auto* a = reinterpret_cast<Form*>(0x10);
    auto* b = reinterpret_cast<Form*>(0x20);
    auto out = rule.Activated(a, false);
    EXPECT_EQ(out.activate, a);
    EXPECT_EQ(out.deactivate, nullptr);
    out = rule.Activated(a, true);
    EXPECT_EQ(out.activate, nullptr);
    out = rule.Activated(b, true);
    EXPECT_EQ(out.activate, b);
    EXPECT_EQ(out.deactivate, a);
    out = rule.Activated(a, false);  // b was hidden meanwhile: no Deactivate
    EXPECT_EQ(out.deactivate, nullptr);
    rule.Gone(a);
    EXPECT_EQ(rule.LastActive(), nullptr);
    EXPECT_EQ(rule.Activated(a, false).activate, a);
}

// A tool window belongs to the window it was last shown for, and a window
// that closes leaves none of the windows it owns owned by it: they stay up,
// where they were, owned by its own owner.
TEST(FormOwner, AShownWindowMovesToTheOwnerItIsShownForAndOutlivesAClosedOwner) {
    CountingForm main(QStringLiteral("OwnerMain")), guide(QStringLiteral("OwnerGuide")),
        tool(QStringLiteral("OwnerTool"));
    main.Show();
    guide.Show(kModeless, &main);
    tool.Show(kModeless, &guide);
    ASSERT_TRUE(tool.Move(1500, 1200));
    EXPECT_EQ(tool.Owner(), &guide);

    tool.Show(kModeless, &main);  // shown again, for the main window
    EXPECT_EQ(tool.Owner(), &main);
    EXPECT_TRUE(tool.isVisible());
    EXPECT_EQ(tool.Left(), 1500);
    tool.Show();  // shown again without an owner named: it keeps its owner
    EXPECT_EQ(tool.Owner(), &main);

    tool.Show(kModeless, &guide);
    const int unloadsBefore = tool.unloads;
    guide.Unload();
    EXPECT_EQ(tool.Owner(), &main);
    EXPECT_TRUE(tool.isVisible());
    EXPECT_TRUE(tool.Loaded());
    EXPECT_EQ(tool.unloads, unloadsBefore);
    EXPECT_EQ(tool.Top(), 1200);
    tool.Unload();
    main.Unload();
}

TEST(ModalShow, ReturnsWhenTheWindowHidesOrUnloads) {
    CountingForm owner(QStringLiteral("ModalOwner")), dialog(QStringLiteral("ModalDialog"));
    owner.Show();
    bool hiddenInside = false;
    QTimer::singleShot(20, &dialog, [&] {
        hiddenInside = dialog.ShownModally();
        dialog.Hide();
    });
    dialog.Show(kModal, &owner);
    EXPECT_TRUE(hiddenInside);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.ShownModally());
    EXPECT_EQ(dialog.Owner(), &owner);

    QTimer::singleShot(20, &dialog, [&] { dialog.Unload(); });
    dialog.Show(kModal, &owner);
    EXPECT_FALSE(dialog.Loaded());
}

TEST(ModalShow, EndsWhenTheProgramIsQuitting) {
    CountingForm dialog(QStringLiteral("ModalQuit"));
    QTimer::singleShot(20, &dialog, [] { zl::clock::SetQuitting(true); });
    dialog.Show(kModal);
    const bool stillShown = dialog.isVisible();
    zl::clock::SetQuitting(false);
    dialog.Hide();
    EXPECT_TRUE(stillShown);  // the loop ended; the window is left as it was
}

TEST(FormGeometry, TwipsAndPixelsAndResizeHandlerRuns) {
    CountingForm w(QStringLiteral("GeoForm"));
    EXPECT_TRUE(w.Move(150, 300, 4500, 3000));  // not loaded: no resize handler
    EXPECT_EQ(w.resizes, 0);
    w.Load();
    EXPECT_EQ(w.LeftPx(), 10);
    EXPECT_EQ(w.TopPx(), 20);
    EXPECT_EQ(w.ScaleWidth(), 300);
    EXPECT_EQ(w.ScaleHeight(), 200);
    EXPECT_DOUBLE_EQ(w.Width(), 4500);
    EXPECT_TRUE(w.SetWidth(6000));  // hidden, loaded: runs at once
    EXPECT_EQ(w.resizes, 1);
    EXPECT_TRUE(w.SetLeft(0));  // a move alone is no resize
    EXPECT_EQ(w.resizes, 1);
    EXPECT_FALSE(w.SetHeight(-15));
    EXPECT_EQ(w.ScaleHeight(), 200);
    // Values that no window can have (from a damaged settings store) are refused.
    EXPECT_FALSE(w.Move(std::nan(""), 0));
    EXPECT_FALSE(w.Move(0, 0, 1e300, 3000));
    EXPECT_FALSE(w.SetTop(1e12));
    EXPECT_EQ(w.TopPx(), 20);
    w.Show();  // the first show runs it too
    EXPECT_EQ(w.resizes, 2);
    w.Hide();
}

TEST(FormGeometry, MaximizeAndRestoreGiveBackTheSameRectangle) {
    CountingForm w(QStringLiteral("MaxForm"));
    w.Load();
    w.MovePx(30, 40, 320, 240);
    const QRect before = w.geometry();
    w.SetWindowState(kStateMaximized);
    EXPECT_EQ(w.WindowState(), kStateMaximized);
    EXPECT_EQ(w.geometry(), ScreenAvailablePx());
    EXPECT_FALSE(w.Move(0, 0, 1500, 1500));  // a maximized window cannot be moved
    w.SetWindowState(kStateNormal);
    EXPECT_EQ(w.geometry(), before);
}

TEST(FormOwner, AModelessToolWindowIsOwnedAndStaysFrameless) {
    CountingForm owner(QStringLiteral("OwnerForm")), tool(QStringLiteral("ToolForm"));
    owner.Show();
    tool.MovePx(50, 60, 200, 100);
    tool.Show(kModeless, &owner);
    EXPECT_EQ(tool.Owner(), &owner);
    EXPECT_TRUE(tool.isWindow());
    EXPECT_EQ(tool.windowType(), Qt::Tool);
    EXPECT_TRUE(tool.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(tool.geometry(), QRect(50, 60, 200, 100));
    tool.Hide();
    tool.Show();  // shown again without an owner
    EXPECT_EQ(tool.Owner(), nullptr);
    tool.Hide();
    owner.Hide();
}

TEST(FormControls, ControlsAndArraysAreFoundByName) {
    CountingForm w(QStringLiteral("NamedForm"));
    EXPECT_EQ(w.Named<Label>(QStringLiteral("LBLTITLE")), w.lblTitle);
    EXPECT_EQ(w.Named<CheckBox>(QStringLiteral("lblTitle")), nullptr);
    ASSERT_NE(w.NamedArray(QStringLiteral("ch")), nullptr);
    EXPECT_EQ(w.NamedArray<CheckBox>(QStringLiteral("Ch"))->Count(), 3);
    EXPECT_EQ(w.NamedArray(QStringLiteral("Winedge")), nullptr);
}

TEST(FormEvents, MouseOnTheBackgroundAndKeyPreview) {
    class Background : public CountingForm {
    public:
        Background() : CountingForm(QStringLiteral("BgForm")) {}
        std::vector<int> downs;
        int clicks = 0;
        void Form_MouseDown(int Button, int, float, float) override { downs.push_back(Button); }
        void Form_Click() override { ++clicks; }
    } w;
    w.MovePx(0, 0, 200, 200);
    w.lblTitle->Move(0, 0, 10, 10);
    w.Show();
    testing::Press(&w, QPoint(100, 100), Qt::RightButton);
    testing::Release(&w, QPoint(100, 100), Qt::RightButton);
    EXPECT_EQ(w.downs, std::vector<int>{2});
    EXPECT_EQ(w.clicks, 1);
    // A press on a control does not reach the window behind it.
    testing::Press(w.lblTitle, QPoint(2, 2));
    EXPECT_EQ(w.downs.size(), 1u);

    // Keys typed into a control reach the window first when it previews them.
    TextBox* box = w.Add<TextBox>(QStringLiteral("Text1"));
    box->Move(20, 20, 80, 20);
    box->show();
    w.SetKeyPreview(true);
    w.activateWindow();
    box->SetFocus();
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    if (!focus) GTEST_SKIP() << "the platform gives no keyboard focus";
    int boxKeys = 0;
    box->KeyDown = [&](int&, int) { ++boxKeys; };
    QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    QApplication::sendEvent(focus, &press);
    EXPECT_EQ(w.keys, std::vector<int>{71});
    EXPECT_EQ(boxKeys, 1);
    w.Hide();
}

}  // namespace
}  // namespace zl::ui
