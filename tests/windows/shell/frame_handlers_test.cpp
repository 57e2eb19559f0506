// The title-bar and frame handlers: which presses drag a window, which right
// clicks pop the main menu up, which moves end the command bar's hover look,
// the title images' pressed look and actions, and the resize handles.
#include <QCoreApplication>
#include <QMouseEvent>
#include <functional>
#include <memory>

#include "core/score/command_bar_tables.h"
#include "support/main_window_fixture.h"
#include "windows/shell/help/help_window.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/form2.h"
#include "platform/ui/popup_menu.h"
#include "windows/tools/frmmenu.h"
#include "windows/tools/form5.h"

namespace zl {
namespace {

// Fixture for the main window's frame handlers. The cursor position comes from a field the tests
// can move, and a fresh popup-menu script records each menu request, so a test can check which
// menus a press showed.
class FrameHandlers : public testing::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The starting pointer position. Only differences from it matter: the resize test adds
        // (100, 50) between press and release and expects the window to grow by exactly that.
        pointer_ = QPoint(400, 300);
        // Handlers that ask for the cursor get pointer_, read at call time, so a later change to
        // pointer_ is seen without setting the source again.
        shell::SetCursorSource([this] { return pointer_; });
        form1();
        frmmenu().Unload();
        // Menus recorded while setting up are dropped, so menusShown() in a test lists only what
        // that test caused.
        clearMenus();
    }
    void TearDown() override {
        // Runs while the cursor source still returns pointer_, so the release lands where the drag
        // last stood; a drag left open by a failed expectation is still ended here.
        endDrag();
        shell::SetCursorSource(nullptr);
        // Only the help test loads this window, so the check keeps other tests from touching it.
        if (ui::IsLoaded<HelpWindow>()) helpWindow().Unload();
        MainWindowTest::TearDown();
    }
    // The popup menus shown since the last clearMenus(), by name; each is
    // dismissed.
    QStringList menusShown() const {
        // Names are in request order, so a press that pops two menus would show both and fail a
        // single-name comparison.
        QStringList names;
        for (const auto& r : script_->requests()) names << r.menu;
        return names;
    }
    void clearMenus() {
        // The old script is destroyed before the new one is constructed, so the two never exist at
        // the same time.
        script_.reset();
        script_ = std::make_unique<ui::ScopedPopupMenuScript>();
    }
    std::unique_ptr<ui::ScopedPopupMenuScript> script_;
    // Ends a drag as the window system would: the button comes up.
    void endDrag() {
        // With no drag running there is nothing to release, so repeated calls and calls after a
        // test that never dragged do nothing.
        if (!shell::ManualDragActive()) return;
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), QPointF(pointer_), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(&form1(), &up);
    }
    QPoint pointer_;
};

using Press = std::function<void(Form1&, int button)>;

// Every one of these targets must start a drag for both button values 1 and 4. Winedge's handler
// takes an extra leading 5, so its drag is checked through that entry point too.
TEST_F(FrameHandlers, TitleAreasBordersAndTheBackgroundDragTheMainWindowWhateverTheButton) {
    const struct {
        const char* name;
        Press press;
    } cases[] = {
        {"background", [](Form1& w, int b) { w.Form_MouseDown(b, 0, 3, 3); }},
        {"Image1", [](Form1& w, int b) { w.Image1_MouseDown(b, 0, 3, 3); }},
        {"Image22", [](Form1& w, int b) { w.Image22_MouseDown(b, 0, 3, 3); }},
        {"lblTitle", [](Form1& w, int b) { w.lblTitle_MouseDown(b, 0, 3, 3); }},
        {"Winedge", [](Form1& w, int b) { w.Winedge_MouseDown(5, b, 0, 3, 3); }},
    };
    for (const auto& c : cases) {
        for (int button : {1, 4}) {
            c.press(form1(), button);
            EXPECT_TRUE(shell::ManualDragActive()) << c.name << " " << button;
            endDrag();
        }
    }
    // A drag press must never show a menu as well.
    EXPECT_TRUE(menusShown().isEmpty());
}

TEST_F(FrameHandlers, RightClicksPopTheMainMenuAndOnlyTheBackgroundDragsAfterwards) {
    const struct {
        const char* name;
        Press press;
        bool drags;
    } cases[] = {
        {"background", [](Form1& w, int b) { w.Form_MouseDown(b, 0, 3, 3); }, true},
        {"Picmain", [](Form1& w, int b) { w.Picmain_MouseDown(b, 0, 3, 3); }, false},
        {"Picture11", [](Form1& w, int b) { w.Picture11_MouseDown(b, 0, 3, 3); }, false},
        {"toolbMenu", [](Form1& w, int b) { w.toolbMenu_MouseDown(b, 0, 3, 3); }, false},
    };
    for (const auto& c : cases) {
        clearMenus();
        c.press(form1(), 2);
        EXPECT_EQ(menusShown(), QStringList{"mnupopup2"}) << c.name;
        EXPECT_EQ(shell::ManualDragActive(), c.drags) << c.name;
        endDrag();
        // The background both shows the menu and drags. Only the other targets get the follow-up
        // left press, which must do neither.
        if (c.drags) continue;
        clearMenus();
        c.press(form1(), 1);  // a left click there is nothing of theirs
        EXPECT_TRUE(menusShown().isEmpty()) << c.name;
        EXPECT_FALSE(shell::ManualDragActive()) << c.name;
    }
    // A right press on the overlay must not drag. Its menu is not checked.
    form1().TopBarOverlay_MouseDown(2, 0, 3, 3);
    EXPECT_FALSE(shell::ManualDragActive());
}

TEST_F(FrameHandlers, MovingOverTheSurroundingsOfTheCommandBarEndsItsHoverLook) {
    Form1& w = form1();
    const struct {
        const char* name;
        std::function<void()> move;
    } cases[] = {
        {"Image1", [&] { w.Image1_MouseMove(0, 0, 3, 3); }},
        {"lblTitle", [&] { w.lblTitle_MouseMove(0, 0, 3, 3); }},
        {"Winedge", [&] { w.Winedge_MouseMove(2, 0, 0, 3, 3); }},
        {"Picture5", [&] { w.Picture5_MouseMove(0, 0, 3, 3); }},
        {"Picture8", [&] { w.Picture8_MouseMove(0, 0, 3, 3); }},
        {"Picture11", [&] { w.Picture11_MouseMove(0, 0, 3, 3); }},
        {"toolbMenu", [&] { w.toolbMenu_MouseMove(0, 0, 3, 3); }},
        {"TopBarOverlay", [&] { w.TopBarOverlay_MouseMove(0, 0, 3, 3); }},
    };
    for (const auto& c : cases) {
        // Hovering the play image shows its Cmd2 companion. The ASSERT confirms this before each
        // case, so a case cannot pass only because the hover never started.
        w.ImgPic_MouseMove(commandbar::kPlay, 0, 0, 2, 2);
        ASSERT_TRUE(w.Cmd2(commandbar::kPlay)->isVisibleTo(&w)) << c.name;
        c.move();
        EXPECT_FALSE(w.Cmd2(commandbar::kPlay)->isVisibleTo(&w)) << c.name;
    }
}

TEST_F(FrameHandlers, TitleImagesShowThePressedLookUntilTheButtonComesUpAnywhere) {
    Form1& w = form1();
    const struct {
        ui::Image* image;
        void (Form1::*down)(int, int, float, float);
        void (Form1::*up)(int, int, float, float);
    } cases[] = {{w.imgTitleClose, &Form1::imgTitleClose_MouseDown, &Form1::imgTitleClose_MouseUp},
                 {w.imgTitleHelp, &Form1::imgTitleHelp_MouseDown, &Form1::imgTitleHelp_MouseUp},
                 {w.imgTitleMinimize, &Form1::imgTitleMinimize_MouseDown, &Form1::imgTitleMinimize_MouseUp},
                 {w.imgTitleMaxRestore, &Form1::imgTitleMaxRestore_MouseDown, &Form1::imgTitleMaxRestore_MouseUp}};
    for (const auto& c : cases) {
        // The image's rest position. A press moves it down and right by (1, 1). The release, given
        // at (80, -30) well off the image, must still bring it back.
        const QPoint at(c.image->Left(), c.image->Top());
        (w.*c.down)(2, 0, 4, 4);
        EXPECT_EQ(QPoint(c.image->Left(), c.image->Top()), at + QPoint(1, 1)) << c.image->Name().toStdString();
        (w.*c.up)(2, 0, 80, -30);
        EXPECT_EQ(QPoint(c.image->Left(), c.image->Top()), at) << c.image->Name().toStdString();
    }
}

TEST_F(FrameHandlers, TitleImagesHelpMinimizeMaximizeRestoreAndClose) {
    Form1& w = form1();
    w.imgTitleHelp_Click();
    EXPECT_TRUE(helpWindow().isVisible());
    EXPECT_EQ(helpWindow().Owner(), &w);

    // Maximizing and then restoring must return this exact geometry. Afterwards the button must
    // show the maximize picture again.
    const QRect normal = w.geometry();
    w.imgTitleMaxRestore_Click();
    EXPECT_EQ(w.WindowState(), ui::kStateMaximized);
    w.imgTitleMaxRestore_Click();
    EXPECT_EQ(w.WindowState(), ui::kStateNormal);
    EXPECT_EQ(w.geometry(), normal);
    EXPECT_EQ(w.imgTitleMaxRestore->Picture().toImage(), w.imgTitleMaximize->Picture().toImage());

    // The restore look maximizes without touching the button's picture.
    w.imgTitleRestore_Click();
    EXPECT_EQ(w.WindowState(), ui::kStateMaximized);
    EXPECT_EQ(w.imgTitleMaxRestore->Picture().toImage(), w.imgTitleMaximize->Picture().toImage());
    // Back to normal so the minimize check starts from a known state.
    w.SetWindowState(ui::kStateNormal);

    w.imgTitleMinimize_Click();
    EXPECT_EQ(w.WindowState(), ui::kStateMinimized);
    w.SetWindowState(ui::kStateNormal);

    int ended = 0;
    // Counts calls instead of ending the program, so the close click can be observed without
    // stopping the test run.
    SetEndProgramHandler([&] { ++ended; });
    w.imgTitleClose_Click();
    EXPECT_FALSE(w.Loaded());
    EXPECT_EQ(ended, 1);
    // Puts back a handler that does nothing, so no later test increments the counter captured by
    // reference here.
    SetEndProgramHandler([] {});
}

TEST_F(FrameHandlers, AHandleResizesOnReleaseWhicheverButtonPressedIt) {
    Form1& w = form1();
    const QSize before = w.size();
    // The handle is pressed with button value 2. The new size is taken from the pointer's movement
    // between press and release, not from the event coordinates, which stay at (1, 1).
    w.Resizer_MouseDown(4, 2, 0, 1, 1);
    pointer_ += QPoint(100, 50);
    w.Resizer_MouseUp(4, 2, 0, 1, 1);
    EXPECT_EQ(w.size(), before + QSize(100, 50));
}

TEST_F(FrameHandlers, TheNotePropertiesAndEditingWindowsDragByTheirBackground) {
    Form5& props = form5();
    // Form5's background, Pic2 and Text5 are pressed with three different button values. Form2's
    // background is pressed too, and each press must start a drag that is ended before the next.
    const std::function<void()> presses[] = {[&] { props.Form_MouseDown(2, 0, 1, 1); },
                                             [&] { props.Pic2_MouseDown(1, 0, 1, 1); },
                                             [&] { props.Text5_MouseDown(4, 0, 1, 1); },
                                             [] { form2().Form_MouseDown(2, 0, 1, 1); }};
    for (const auto& press : presses) {
        press();
        EXPECT_TRUE(shell::ManualDragActive());
        endDrag();
    }
    // The last press loaded the editing window, so it is closed here to keep it from leaking into
    // later tests.
    form2().Unload();
}

}  // namespace
}  // namespace zl
