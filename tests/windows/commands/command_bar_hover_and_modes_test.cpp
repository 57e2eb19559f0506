// The command bar's hover look (a raised button shown only over the icon the
// pointer is on), the right-click and edit modes and the option controls.
#include <QApplication>
#include <QWindow>

#include "support/main_window_fixture.h"
#include "support/resting_pointer.h"
#include "core/editing/editing_toolbar_rules.h"
#include "windows/recorder/record.h"
#include "windows/tools/form2.h"
#include "windows/main/command_bar_icons.h"
#include "core/score/command_bar_tables.h"
#include "windows/tools/form5.h"

namespace zl {
namespace {

// Checks the command bar's hover look. An icon (ImgPic) shows at rest, and a raised button (Cmd2)
// with the same index appears only over the icon under the pointer. Moves over the surrounding
// strips, presses and releases hide that button again. Further tests cover the right-click mode
// button, the edit-mode options, the effects, percussion and test switches, the small buttons, and
// a second click on a resting pointer in three bars. The second-click test uses exposed windows
// and a real resting pointer rather than direct handler calls. State is shared through form1() and
// Shared(), and several tests restore what they change.
class CommandBarHover : public testing::MainWindowTest {
protected:
    // Lists the indexes whose raised button is visible, in ForEach order; an empty list means only
    // icons show.
    static std::vector<int> visibleButtons(const Form1& w) {
        std::vector<int> out;
        w.Cmd2.ForEach([&](int i, ui::CommandButton& b) {
            if (b.Visible()) out.push_back(i);
        });
        return out;
    }
};

TEST_F(CommandBarHover, AtRestOnlyTheIconsShow) {
    Form1& w = form1();
    EXPECT_TRUE(visibleButtons(w).empty());
    // Index 0 is included: the emblem has an icon but no button, which is why Count is 15.
    for (int i = 0; i <= commandbar::kLastButton; ++i) {
        ASSERT_TRUE(w.ImgPic(i)) << i;
        EXPECT_TRUE(w.ImgPic(i)->Visible()) << i;
    }
    EXPECT_EQ(w.Cmd2.Count(), 15);
}

TEST_F(CommandBarHover, MovingFromIconToIconShowsOnlyTheButtonUnderThePointer) {
    Form1& w = form1();
    w.ImgPic_MouseMove(3, 0, 0, 1, 1);
    EXPECT_EQ(visibleButtons(w), std::vector<int>{3});
    w.ImgPic_MouseMove(5, 0, 0, 1, 1);
    EXPECT_EQ(visibleButtons(w), std::vector<int>{5});
    w.Cmd2_MouseMove(5, 0, 0, 4, 4);  // over the raised button itself
    EXPECT_EQ(visibleButtons(w), std::vector<int>{5});
    w.ImgPic_MouseMove(0, 0, 0, 1, 1);  // the emblem has no button
    EXPECT_TRUE(visibleButtons(w).empty());
}

TEST_F(CommandBarHover, TheSurroundingStripsAndPressesOnIconsEndTheHoverLook) {
    Form1& w = form1();
    const std::function<void()> leaves[] = {
        [&] { w.Picture11_MouseMove(0, 0, 300, 2); },
        [&] { w.Picture5_MouseMove(0, 0, 1, 1); },
        [&] { w.Picture8_MouseMove(0, 0, 1, 1); },
        [&] { w.ImgPic_MouseDown(7, 1, 0, 1, 1); },
        [&] { w.ImgPic_MouseUp(7, 1, 0, 1, 1); },
    };
    for (const auto& leave : leaves) {
        // The button is raised again before each leave, so every leave starts from the same state.
        w.ImgPic_MouseMove(7, 0, 0, 1, 1);
        ASSERT_EQ(visibleButtons(w), std::vector<int>{7});
        leave();
        EXPECT_TRUE(visibleButtons(w).empty());
    }
}

TEST_F(CommandBarHover, TheStripsMouseHooksReachTheHoverHandlers) {
    Form1& w = form1();
    // Calls the control's own MouseMove hook rather than the Form1 handler, to show the two are
    // wired together.
    w.ImgPic(9)->MouseMove(0, 0, 2, 2);
    EXPECT_EQ(visibleButtons(w), std::vector<int>{9});
    w.Picture11->MouseMove(0, 0, 200, 1);
    EXPECT_TRUE(visibleButtons(w).empty());
}

TEST_F(CommandBarHover, ButtonsAndIconsCarryTheirTooltipsAndPictures) {
    Form1& w = form1();
    for (int i = commandbar::kFirstButton; i <= commandbar::kLastButton; ++i) {
        EXPECT_EQ(w.Cmd2(i)->ToolTipText(), commandbar::ButtonToolTip(i)) << i;
        EXPECT_EQ(w.ImgPic(i)->ToolTipText(), commandbar::IconToolTip(i)) << i;
        EXPECT_FALSE(w.ImgPic(i)->Picture().isNull()) << i;
        // Button and icon share one pixmap, compared by cacheKey, so the raised button looks like
        // the icon it covers.
        EXPECT_EQ(w.Cmd2(i)->Picture().cacheKey(), w.ImgPic(i)->Picture().cacheKey()) << i;
    }
    // The icon's tooltip names the toolbar and the button's names the action; the emblem has none.
    EXPECT_EQ(w.ImgPic(9)->ToolTipText(), "Setup Toolbar");
    EXPECT_EQ(w.Cmd2(9)->ToolTipText(), "Setup");
    EXPECT_TRUE(w.ImgPic(0)->ToolTipText().isEmpty());
}

TEST_F(CommandBarHover, ReleaseHidesTheButtonAfterItsClick) {
    Form1& w = form1();
    w.ImgPic_MouseMove(2, 0, 0, 1, 1);
    w.Cmd2_MouseUp(2, 1, 0, 3, 3);
    // Lets any queued hide run before the check.
    QApplication::processEvents();
    EXPECT_TRUE(visibleButtons(w).empty());
}

// Each bar's button hides after its own click; with the pointer at rest on
// it the next click must reach the button again: Play after the song ended
// (the main strip disabled while it played), the Editing toolbar's Loop song,
// the recorder's Stop.
TEST_F(CommandBarHover, EveryBarTakesASecondClickWithThePointerAtRest) {
    // Each bar supplies lambdas for its window, icon and button, so each widget is looked up only
    // after its window is shown.
    struct Bar {
        const char* name;
        std::function<ui::Form&()> show;
        std::function<ui::Image*()> icon;
        std::function<ui::CommandButton*()> button;
    };
    const Bar bars[] = {
        {"main window: Play", [] () -> ui::Form& { return form1(); }, [] { return form1().ImgPic(commandbar::kPlay); },
         [] { return form1().Cmd2(commandbar::kPlay); }},
        {"Editing toolbar: Loop song",
         [] () -> ui::Form& {
             form2().Show(ui::kModeless, &form1());
             form2().move(20, 20);
             return form2();
         },
         [] { return form2().ImgPic(editbar::kLoop); }, [] { return form2().Cmd2(editbar::kLoop); }},
        {"recorder: Stop",
         [] () -> ui::Form& {
             record().Show(ui::kModeless, &form1());
             record().move(20, 20);
             return record();
         },
         [] { return record().ImgR(3); }, [] { return record().Cmd2(3); }},
    };
    Shared().Score.Tempo = 400;
    // A short song, so each Play click ends quickly, before the next one.
    Shared().Score.NoteArray.set(0, 2, 60);
    for (const Bar& bar : bars) {
        SCOPED_TRACE(bar.name);
        ui::Form& window = bar.show();
        // Waits until the native window is exposed; before that, the pointer can't rest on its
        // icon.
        ASSERT_TRUE(testing::WaitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        ui::CommandButton* button = bar.button();
        int clicks = 0, hidden = 0;
        const ui::EventHook action = button->Click;
        // Wraps the click to count it and still run the command.
        button->Click = [&] {
            ++clicks;
            action();
        };
        // Posted after the release's own hiding, so it counts the hides done.
        const ui::MouseHook release = button->MouseUp;
        button->MouseUp = [&](int b, int sh, float x, float y) {
            release(b, sh, x, y);
            QMetaObject::invokeMethod(button, [&] { ++hidden; }, Qt::QueuedConnection);
        };
        // Rests the pointer on the icon at (4, 4); hovering then raises the button under it.
        testing::RestPointerOn(bar.icon(), QPoint(4, 4));
        EXPECT_TRUE(testing::WaitUntil([&] { return testing::UnderPointer() == button; }));
        for (int n = 1; n <= 3; ++n) {
            ASSERT_TRUE(testing::ClickInPlace());
            EXPECT_EQ(clicks, n);
            // A missed click would make the following waits meaningless, so this bar stops here.
            if (clicks != n) break;
            // The button hides after its click and shows again under the
            // resting pointer.
            ASSERT_TRUE(testing::WaitUntil([&] { return hidden == n; }));
            EXPECT_TRUE(testing::WaitUntil([&] { return testing::UnderPointer() == button; })) << n;
        }
        // Puts the original hooks back, since the wrappers capture locals of this loop.
        button->Click = action;
        button->MouseUp = release;
        // Out of the way of the next bar (the offscreen screen is small).
        window.move(-5000, -5000);
    }
}

TEST_F(CommandBarHover, RightClickModeShowsOnButtonFourAndClearsTheGridTooltips) {
    Form1& w = form1();
    // Holds the pictures for modes 0, 1 and 2, indexed by mode.
    ui::Image* modeImages[] = {w.Image5, w.Image6, w.Image11};
    // Mode 0 comes last, so the "Erase" tooltip checked after the loop belongs to it.
    for (int mode : {1, 2, 0}) {
        w.MusicBox->SetToolTipText("x");
        // Both tooltips are set first, so that Check3_Click clearing them can be seen.
        w.Beatbox->SetToolTipText("y");
        Shared().Run.RightClickMode = static_cast<int16_t>(mode);
        w.Check3_Click();
        EXPECT_EQ(w.Cmd2(4)->ToolTipText(), commandbar::RightClickModeToolTip(mode)) << mode;
        EXPECT_EQ(w.ImgPic(4)->ToolTipText(), commandbar::RightClickModeToolTip(mode)) << mode;
        EXPECT_EQ(w.ImgPic(4)->Picture().toImage(), modeImages[mode]->Picture().toImage()) << mode;
        EXPECT_EQ(w.Cmd2(4)->Picture().toImage(), modeImages[mode]->Picture().toImage()) << mode;
        EXPECT_TRUE(w.MusicBox->ToolTipText().isEmpty());
        EXPECT_TRUE(w.Beatbox->ToolTipText().isEmpty());
    }
    EXPECT_EQ(w.Cmd2(4)->ToolTipText(), "Erase note on right-click");
    Shared().Run.RightClickMode = 7;  // no such mode: the button keeps its look
    w.Check3_Click();
    EXPECT_EQ(w.Cmd2(4)->ToolTipText(), "Erase note on right-click");
    // Restores mode 0, which the window starts with.
    Shared().Run.RightClickMode = 0;
}

TEST_F(CommandBarHover, EditModeSetsTheModeAndTheGridPointer) {
    Form1& w = form1();
    w.FunctionBut_Click(2);
    EXPECT_EQ(Shared().Main.EditMode, 2);
    // Mode 2 gives the grid a cross pointer, and mode 0 the default pointer.
    EXPECT_EQ(w.MusicBox->MousePointer(), ui::kPointerCross);
    w.FunctionBut_Click(0);
    EXPECT_EQ(Shared().Main.EditMode, 0);
    EXPECT_EQ(w.MusicBox->MousePointer(), ui::kPointerDefault);
    w.FunctionBut_Click(1);
    w.FunctionBut_Click(5);  // no such option: the pointer stays
    EXPECT_EQ(Shared().Main.EditMode, 5);
    // Mode 5 is stored, but the pointer stays as mode 1 left it.
    EXPECT_EQ(w.MusicBox->MousePointer(), ui::kPointerCross);
    // While a song plays the grid cannot take the focus; the mode changes.
    w.DisableControls();
    w.FunctionBut_Click(0);
    EXPECT_EQ(Shared().Main.EditMode, 0);
    EXPECT_EQ(w.MusicBox->MousePointer(), ui::kPointerDefault);
    // Undoes the disabled state set above.
    w.EnableControls();
}

TEST_F(CommandBarHover, EditModeOptionsRunTheirHandlerWhenClicked) {
    Form1& w = form1();
    // SetValue runs the option's handler as a click would; choosing option 0 then clears option 2.
    w.FunctionBut(2)->SetValue(true);
    EXPECT_EQ(Shared().Main.EditMode, 2);
    w.FunctionBut(0)->SetValue(true);
    EXPECT_EQ(Shared().Main.EditMode, 0);
    EXPECT_FALSE(w.FunctionBut(2)->Value());
}

TEST_F(CommandBarHover, EffectsBoxEnablesThePerNoteControls) {
    Form1& w = form1();
    auto states = [&] {
        return std::vector<bool>{w.Text5->Enabled(), w.CmdInst->Enabled(), w.Picture7->Enabled(), w.Combo3->Enabled(),
                                 w.Picture9->Enabled()};
    };
    EXPECT_EQ(w.Check1->Value(), 0);
    w.Check1->SetValue(1);
    // Checking Effects enables all five per-note controls, and unchecking disables them.
    EXPECT_EQ(states(), std::vector<bool>(5, true));
    w.Check1->SetValue(0);
    EXPECT_EQ(states(), std::vector<bool>(5, false));
    EXPECT_EQ(w.Check1->Caption(), "Effects");
    EXPECT_EQ(w.Check1->ToolTipText(), "Single Note Effects");
}

// As the window starts, a right-click on a note erases it: no instrument
// change, nothing sent, no reset at the release.
TEST_F(CommandBarHover, AtStartARightClickErasesTheNote) {
    Form1& w = form1();
    SharedState& s = Shared();
    const MainWindowFields& m = s.Main;
    // Five rows below the first visible row, matching y at five line heights.
    const int row = m.FirstVisibleRow + 5;
    s.Score.NoteArray.set(0, 4, static_cast<int16_t>(row));
    // Column 5 holds row plus 1000; the right-click on column 4 empties it too.
    s.Score.NoteArray.set(0, 5, static_cast<int16_t>(row + 1000));
    s.Score.InstrumentArray.set(0, 4, 40);
    clearMidiLog();
    // Columns are 12 pixels wide here, so x lands 2 pixels inside column 4 and y 2 pixels inside
    // row 5.
    const float x = 4 * 12 + 2, y = 5 * s.Run.LineHeight + 2;
    w.MusicBox_MouseDown(2, 0, x, y);
    w.MusicBox_MouseUp(2, 0, x, y);
    EXPECT_EQ(s.Score.NoteArray.get(0, 4), -1);
    EXPECT_EQ(s.Score.NoteArray.get(0, 5), -1);
    // An empty log means the erase sent no note and no instrument change.
    EXPECT_EQ(midiCalls(), QStringList());
}

TEST_F(CommandBarHover, PercussionSwitchTogglesTheGridAndWidensItToTheLeft) {
    Form1& w = form1();
    const bool before = w.Beatbox->Visible();
    w.Check2_Click();
    EXPECT_EQ(w.Beatbox->Visible(), !before);
    // The percussion grid starts 47 pixels left of the note grid and is 47 pixels wider, so both
    // share a right edge.
    EXPECT_EQ(w.Beatbox->Left(), w.MusicBox->Left() - 47);
    EXPECT_EQ(w.Beatbox->Width(), w.MusicBox->Width() + 47);
    w.Check2_Click();
    EXPECT_EQ(w.Beatbox->Visible(), before);
}

TEST_F(CommandBarHover, TestBoxBlanksTheChordNameAndSmallButtonsDoTheirPart) {
    Form1& w = form1();
    w.Check4->SetValue(1);
    // Checking Test blanks the chord name to "-".
    EXPECT_EQ(w.Label7->Caption(), "-");
    EXPECT_EQ(w.Check4->Caption(), "Test");
    w.C22_Click();
    // C22 shows Form5, owned by the main window, and hides C22 itself.
    EXPECT_TRUE(form5().isVisible());
    EXPECT_EQ(form5().Owner(), &w);
    EXPECT_FALSE(w.C22->Visible());
    EXPECT_EQ(w.C22->Caption(), "Command1");
    EXPECT_EQ(w.CmdUndo->ToolTipText(), "Undo Effects");
    // "Command24" is shown, clear of its neighbours, and a click on it
    // changes nothing.
    EXPECT_TRUE(w.Cmdstop->isVisibleTo(&w));
    EXPECT_EQ(w.Cmdstop->Caption(), "Command24");
    for (const ui::Control* other : std::initializer_list<const ui::Control*>{w.Check2, w.Picture7, w.CmdUndo})
        EXPECT_FALSE(w.Cmdstop->geometry().intersects(other->Widget()->geometry())) << other->Name().toStdString();
    // Captured before the click, which must leave both unchanged.
    const int16_t playing = Shared().Run.ScorePlaying, mode = Shared().Main.EditMode;
    w.Cmdstop->click();
    EXPECT_EQ(Shared().Run.ScorePlaying, playing);
    EXPECT_EQ(Shared().Main.EditMode, mode);
    EXPECT_EQ(w.CmdInst->ToolTipText(), "Change instrument");
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(w.FunctionBut(i)->ToolTipText(), "Start/Insertion Position");
}

}  // namespace
}  // namespace zl

#include "windows/tools/frmmenu.h"

namespace zl {
namespace {

TEST_F(CommandBarHover, RightClickOnTheMainStripPopsTheMainMenuLeftDoesNothing) {
    Form1& w = form1();
    ui::ScopedPopupMenuScript script;
    // A press with button 1 (left) pops nothing, while button 2 (right) pops mnupopup2 and leaves
    // Frmmenu unloaded afterwards.
    w.Picture11->MouseDown(1, 0, 200, 3);
    EXPECT_TRUE(script.requests().empty());
    w.Picture11->MouseDown(2, 0, 200, 3);
    ASSERT_EQ(script.requests().size(), 1u);
    EXPECT_EQ(script.requests()[0].menu, "mnupopup2");
    EXPECT_FALSE(ui::IsLoaded<Frmmenu>());
    EXPECT_EQ(w.Picture11->ToolTipText(), "Right click for menu");
}

}  // namespace
}  // namespace zl
