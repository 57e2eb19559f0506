// Dragging a window by its title area: the move starts only while the
// button is still down at the server, whatever the toolkit last heard, and a
// window manager's move that outlives the button is ended.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "platform/ui/controls.h"
#include "windows/shell/window_drag.h"

namespace zl::shell {
namespace {

// The server's button and the window manager, as a test drives them.
struct FakeDragSystem : DragSystem {
    bool held = true;
    bool manager = true;  // a window manager that moves windows
    int starts = 0;
    int cancels = 0;
    bool ButtonHeld() override { return held; }
    bool StartMove(ui::Form&) override {
        if (manager) ++starts;
        return manager;
    }
    void CancelMove(ui::Form&) override { ++cancels; }
};

class WindowDrag : public ::testing::Test {
protected:
    void SetUp() override {
        title_ = window_.Add<ui::Label>(QStringLiteral("lblTitle"));
        title_->MouseDown = [this](int, int, float, float) { DragWindow(window_); };
        window_.Load();
        window_.MovePx(100, 100, 300, 200);
        title_->Move(0, 0, 300, 20);
        window_.Show();
        SetDragSystem(&system_);
    }
    void TearDown() override {
        SetDragSystem(nullptr);
        window_.Hide();
    }
    // A press on the title strip, as the window system delivers it: the
    // toolkit takes the button for held until it reads the release.
    void PressTitle() { QTest::mousePress(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 10)); }
    void ReleaseTitle() {
        QTest::mouseRelease(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    }

    ui::Form window_{QStringLiteral("Form2")};
    ui::Label* title_ = nullptr;
    FakeDragSystem system_;
};

// A tap (a touchpad's, or a click sent at once): by the time the program
// handles the press, the release has reached the server. Nothing follows
// the pointer, with or without a window manager.
TEST_F(WindowDrag, APressAlreadyReleasedAtTheServerStartsNoMove) {
    for (const bool manager : {true, false}) {
        system_ = FakeDragSystem{};
        system_.manager = manager;
        system_.held = false;
        PressTitle();
        EXPECT_EQ(system_.starts, 0) << manager;
        EXPECT_FALSE(ManualDragActive()) << manager;
        ReleaseTitle();
        EXPECT_FALSE(ManualDragActive()) << manager;
    }
}

// A held press hands the window to the manager's move. A release that the
// manager never saw (it came before the manager took the pointer) leaves
// the move running: once the button is up at the server, the move is ended.
TEST_F(WindowDrag, AManagersMoveStillRunningWhenTheButtonIsUpIsEnded) {
    PressTitle();
    EXPECT_EQ(system_.starts, 1);
    EXPECT_FALSE(ManualDragActive());
    EXPECT_EQ(system_.cancels, 0);
    system_.held = false;
    EXPECT_TRUE(QTest::qWaitFor([this] { return system_.cancels > 0; }, 5000));
    ReleaseTitle();
    QCoreApplication::processEvents();
    EXPECT_EQ(system_.cancels, 1);
}

// Without a window manager the window follows the pointer itself while the
// button is held, and stops at the release.
TEST_F(WindowDrag, WithoutAManagerAHeldPressFollowsThePointerUntilTheRelease) {
    system_.manager = false;
    PressTitle();
    ASSERT_TRUE(ManualDragActive());
    ReleaseTitle();
    EXPECT_FALSE(ManualDragActive());
}

}  // namespace
}  // namespace zl::shell
