// The start-up window: its checks, its five seconds with the wait pointer,
// the hand-over to the main window, and "Exit" before the main window exists.
#include <QTimer>
#include <functional>

#include <QDir>

#include "core/base/message_box.h"
#include "platform/files/data_folder.h"
#include "platform/ui/form_registry.h"
#include "support/main_window_fixture.h"
#include "windows/shell/startup/opener.h"

namespace zl {
namespace {

class StartUp : public testing::MainWindowTest {
protected:
    // The end-program handler only counts its calls, and the checks and the wait are saved for the
    // tear-down; the wait shrinks to 0.05 seconds.
    void SetUp() override {
        MainWindowTest::SetUp();
        SetEndProgramHandler([this] { ++ends_; });
        savedChecks_ = OpenerF::StartupChecks();
        savedWait_ = OpenerF::WaitSeconds();
        OpenerF::WaitSeconds() = 0.05;
    }
    // The saved checks and wait come back, the start-up window is closed and the screen pointer
    // reset to the default before the base tear-down.
    void TearDown() override {
        OpenerF::StartupChecks() = savedChecks_;
        OpenerF::WaitSeconds() = savedWait_;
        CloseStartupWindow();
        ui::SetScreenMousePointer(ui::kPointerDefault);
        MainWindowTest::TearDown();
    }
    // Runs `probe` from the event loop while the start-up waits.
    static void duringTheWait(std::function<void()> probe) { QTimer::singleShot(0, std::move(probe)); }

    int ends_ = 0;
    OpenerF::Checks savedChecks_;
    double savedWait_ = 5;
};

TEST_F(StartUp, ShowsItselfCentredWithTheWaitPointerThenHandsOverToTheMainWindow) {
    struct Seen {
        // The defaults are the opposite of what the test expects, so a probe that never ran fails.
        bool visible = false, mainLoaded = true;
        int pointer = -1, rounding = 0;
        QString caption, exitCaption;
        QRect geometry;
    } seen;
    // The window is seen only through this snapshot: by the time openerF returns it is gone.
    duringTheWait([&] {
        OpenerF* w = ui::Peek<OpenerF>();
        seen = {w->isVisible(), ui::IsLoaded<Form1>(), ui::ScreenMousePointer(), w->RoundedRegion(),
                w->Caption(), w->Command1->text(), w->geometry()};
    });
    // Loading the start-up window runs the checks, the wait and the hand-over before it returns.
    openerF();
    EXPECT_TRUE(seen.visible);
    EXPECT_FALSE(seen.mainLoaded);
    EXPECT_EQ(seen.pointer, ui::kPointerHourglass);
    EXPECT_EQ(seen.rounding, 35);
    EXPECT_EQ(seen.caption, "Zembrio ");
    EXPECT_EQ(seen.exitCaption, "Exit");
    // The screen's twips are turned back into pixels; the centres may differ by one pixel from
    // rounding.
    const QRect screen = QRect(0, 0, ui::TwipsToPixels(ui::ScreenWidthTwips()), ui::TwipsToPixels(ui::ScreenHeightTwips()));
    EXPECT_LE(std::abs(seen.geometry.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(seen.geometry.center().y() - screen.center().y()), 1);
    // The main window's load removed the start-up window.
    EXPECT_TRUE(ui::IsLoaded<Form1>());
    EXPECT_TRUE(form1().isVisible());
    EXPECT_FALSE(ui::IsLoaded<OpenerF>());
    // Peek still yields the unloaded window object, now hidden.
    EXPECT_FALSE(ui::Peek<OpenerF>()->isVisible());
    EXPECT_EQ(ui::ScreenMousePointer(), ui::kPointerDefault);
    EXPECT_EQ(QDir::currentPath(), datafolder::ProgramFolder());
    EXPECT_EQ(ends_, 0);
}

TEST_F(StartUp, ExitDuringTheWaitEndsTheProgramBeforeTheMainWindowExists) {
    // With this wait the test would run ten minutes unless the click ends it.
    OpenerF::WaitSeconds() = 600;  // only the button can end this wait
    duringTheWait([] { ui::Peek<OpenerF>()->Command1_Click(); });
    openerF();
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(ui::IsLoaded<Form1>());
    EXPECT_FALSE(ui::IsLoaded<OpenerF>());
}

// Each check is stubbed and counts its calls: 0 from the first ends the start-up after one
// question, while -1 passes on to the second, where -1 ends it too.
TEST_F(StartUp, AnUnsupportedSystemOrASecondInstanceEndsWithoutTheMainWindow) {
    const struct {
        const char* name;
        int16_t supported, running;
        int checksAsked;
    } cases[] = {{"unsupported system", 0, 0, 1}, {"second instance", -1, -1, 2}};
    for (const auto& c : cases) {
        int asked = 0;
        OpenerF::StartupChecks() = {[&] { ++asked; return c.supported; }, [&] { ++asked; return c.running; }};
        // The counter is the fixture's, so it is reset for each case.
        ends_ = 0;
        ui::ScopedMessageBoxRecorder boxes;
        openerF();
        EXPECT_EQ(asked, c.checksAsked) << c.name;
        EXPECT_EQ(ends_, 1) << c.name;
        EXPECT_TRUE(boxes.calls().empty()) << c.name;  // the lock's own message is the only one
        EXPECT_FALSE(ui::IsLoaded<Form1>()) << c.name;
        EXPECT_FALSE(ui::IsLoaded<OpenerF>()) << c.name;
        EXPECT_FALSE(ui::Peek<OpenerF>()->isVisible()) << c.name;
    }
}

}  // namespace
}  // namespace zl
