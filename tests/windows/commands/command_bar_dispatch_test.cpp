// The command bar's dispatcher: what each of the fifteen buttons does, the
// busy guard, and which controls stay usable while a song plays.
#include <QApplication>
#include <QTimer>
#include <optional>
#include <QMouseEvent>

#include "support/main_window_fixture.h"
#include "platform/files/data_folder.h"
#include "core/score/command_bar_tables.h"
#include "windows/shell/file_dialog.h"
#include "core/base/message_box.h"
#include "windows/tools/form3.h"
#include "windows/tools/form5.h"
#include "windows/tools/form2.h"
#include "windows/shell/info/frminfo.h"
#include "windows/tools/frmmenu.h"
#include "windows/synth/frmsynth.h"
#include "windows/shell/help/help_window.h"
#include "windows/recorder/record.h"
#include "windows/tutorial/wiz.h"

namespace zl {
namespace {

// Drives the main window's command bar through Cmd2_Click with a button index and checks each
// command's effect on the shared state, the tool windows, popup menus and the file dialog. Popup
// menus and file dialogs are answered by scoped scripts that record every request, and message
// boxes by a recorder, so no test waits on a real dialog. Playback tests start a real play with
// the Play button, whose click returns once the song ends. They inspect state from a 1 ms timer
// that fires inside that play. The main window is created in SetUp before each test body runs.
class CommandBarDispatch : public testing::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Creates the main window up front, so every test begins with it loaded.
        form1();
    }
    // The names of the menus popped up so far.
    static QStringList menusShown(const ui::ScopedPopupMenuScript& script) {
        // Only the names are kept, in request order; an empty list means nothing popped up.
        QStringList names;
        for (const ui::PopupRequest& r : script.requests()) names << r.menu;
        return names;
    }
    // Every control that playback disables, and whether it is usable now.
    static std::vector<bool> playbackControlsEnabled(Form1& w) {
        // The order is fixed so tests can compare against five equal values; adding a control
        // changes every expected size.
        return {w.Picture11->isEnabled(), w.MusicBox->isEnabled(), w.Beatbox->isEnabled(), w.HScroll1->isEnabled(),
                w.VScroll1->isEnabled()};
    }
};

TEST_F(CommandBarDispatch, ClearEmptiesTheScoreShrinksThePercussionGridAndSelectsTrackZero) {
    Form1& w = form1();
    SharedState& s = Shared();
    // A note at track 2, column 10 gives the clear something to remove; reading -1 afterwards
    // means the cell is empty.
    s.Score.NoteArray.set(2, 10, 60);
    // Made taller than 12, so the shrink back to 12 shows.
    w.Beatbox->SetHeight(60);
    w.Label8_Click(5);
    w.Cmd2_Click(commandbar::kClear);
    EXPECT_EQ(s.Score.NoteArray.get(2, 10), -1);
    EXPECT_EQ(w.Beatbox->Height(), 12);
    EXPECT_EQ(s.Run.CurrentTrack, 0);
    // The caption counts tracks from 1, so CurrentTrack 0 reads "1".
    EXPECT_EQ(w.LblTrk->Caption(), "1");
}

TEST_F(CommandBarDispatch, OnlyTheOpenAndSaveButtonsAskWithTheToolWindowsHidden) {
    Form1& w = form1();
    form2().Show(ui::kModeless, &w);
    // -1 is the open flag. Without an open toolbar, the hidden-during-dialog check would pass for
    // nothing.
    ASSERT_EQ(Shared().ToolWindowFlags.EditingToolbarOpen, -1);
    ScopedFileDialogScript script;
    std::vector<bool> editingToolbarShownDuringDialog;
    // Runs while each dialog is up, so it sees the toolbar before it is shown again.
    script.during = [&](const FileDialogRequest&) { editingToolbarShownDuringDialog.push_back(form2().isVisible()); };

    w.Cmd2_Click(commandbar::kOpen);
    w.Cmd2_Click(commandbar::kSaveAs);
    // The same commands as the menus and the Editing toolbar call them.
    w.Command33_Click();
    // These two reach the same dialogs without hiding the toolbar, which gives the two trailing
    // true values below.
    w.Command34_Click();

    ASSERT_EQ(script.requests().size(), 4u);
    EXPECT_EQ(script.requests()[0].kind, FileDialogKind::Open);
    EXPECT_EQ(script.requests()[0].title, "Open Score File");
    EXPECT_EQ(script.requests()[1].kind, FileDialogKind::Save);
    EXPECT_EQ(script.requests()[1].title, "Save music file");
    EXPECT_EQ(editingToolbarShownDuringDialog, (std::vector<bool>{false, false, true, true}));
    // After the bar's dialogs close, the Editing toolbar is visible again.
    EXPECT_TRUE(form2().isVisible());
}

TEST_F(CommandBarDispatch, MenuButtonsPopTheirMenuAndUnloadTheMenuWindow) {
    Form1& w = form1();
    const struct {
        int button;
        const char* menu;
    } cases[] = {{commandbar::kRightClickMenu, "mnupopup5"},
                 {commandbar::kSetupMenu, "mnupopup4"},
                 {commandbar::kHelpMenu, "mnupopup3"}};
    for (const auto& c : cases) {
        // A fresh script per case, so the list holds only this button's menu.
        ui::ScopedPopupMenuScript script;
        w.Cmd2_Click(c.button);
        EXPECT_EQ(menusShown(script), QStringList{c.menu}) << c.button;
        // The popup must not leave the menu window loaded once it returns.
        EXPECT_FALSE(ui::IsLoaded<Frmmenu>()) << c.button;
    }
}

TEST_F(CommandBarDispatch, RightClickModeAndHelpButtonsCloseTheInfoPopupFirst) {
    Form1& w = form1();
    for (int button : {commandbar::kRightClickMenu, commandbar::kHelpMenu}) {
        // Reopened before each button, because the previous click closed it.
        frminfo().Show(ui::kModeless, &w);
        w.Cmd2_Click(button);
        EXPECT_FALSE(ui::IsLoaded<FrmInfo>()) << button;
    }
    frminfo().Show(ui::kModeless, &w);
    // A press on any bar button closes the info window, before any click runs.
    w.Cmd2_MouseDown(6, 1, 0, 1, 1);  // pressing any button closes it too
    EXPECT_FALSE(ui::IsLoaded<FrmInfo>());
}

TEST_F(CommandBarDispatch, RewindPutsTheInsertionPositionBackWhileNothingPlays) {
    Form1& w = form1();
    Shared().Main.InsertPosition = 7;
    // Rewind puts InsertPosition back to 0 when no song is playing.
    w.Cmd2_Click(commandbar::kRewind);
    EXPECT_EQ(Shared().Main.InsertPosition, 0);
}

// Runs `probe` inside a play of a short song (a note in column 12 at tempo
// 400), once the play has taken its first step, as a click during the play
// would; then lets the play end.
static void duringAPlay(Form1& w, const std::function<void()>& probe) {
    // Tempo 400 and one note at column 12 keep the play short, while leaving columns before the
    // note in which the poll can fire.
    Shared().Score.Tempo = 400;
    Shared().Score.NoteArray.set(0, 12, 60);
    // The windows shown just before are activated now, not inside the play: an
    // activation of the main window would stop it.
    QCoreApplication::processEvents();
    // The timer fires only while the play loop processes events. If it never does, probe never
    // runs and the caller's flag stays unset.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits for ScorePlaying to be -1 (playing) and PlayColumn to reach 1. It then stops the
        // timer before calling probe, so probe runs only once even if it processes events itself.
        if (Shared().Run.ScorePlaying != -1 || Shared().Main.PlayColumn < 1) return;
        poll.stop();
        probe();
    });
    poll.start(1);
    w.Cmd2_Click(commandbar::kPlay);
    // Stopped again in case the play ended before the condition held, so the timer can't later
    // call probe through dangling references.
    poll.stop();
}

TEST_F(CommandBarDispatch, DuringPlaybackOnlyStopStopAllSoundAndExitStayUsable) {
    Form1& w = form1();
    bool probed = false;
    duringAPlay(w, [&] {
        probed = true;
        // A failed ASSERT here only leaves the lambda; the probed flag checked outside shows the
        // probe actually ran.
        ASSERT_EQ(Shared().Run.ScorePlaying, -1);
        EXPECT_EQ(playbackControlsEnabled(w), std::vector<bool>(5, false));
        for (int i = commandbar::kFirstButton; i <= commandbar::kLastButton; ++i) {
            // Only Stop, Stop All Sound and Exit stay enabled while the song plays.
            const bool usable = i == commandbar::kStop || i == commandbar::kStopAllSound || i == commandbar::kExit;
            EXPECT_EQ(w.Cmd2(i)->isEnabled(), usable) << i;
        }
        w.Cmd2_Click(commandbar::kStop);
        // Stop, clicked from inside the play, sets ScorePlaying to 0 at once; the play then
        // returns and every control is enabled again.
        EXPECT_EQ(Shared().Run.ScorePlaying, 0);
    });
    EXPECT_TRUE(probed);
    EXPECT_EQ(Shared().Run.ScorePlaying, 0);
    EXPECT_EQ(playbackControlsEnabled(w), std::vector<bool>(5, true));
    for (int i = commandbar::kFirstButton; i <= commandbar::kLastButton; ++i) EXPECT_TRUE(w.Cmd2(i)->isEnabled()) << i;
}

TEST_F(CommandBarDispatch, PlayButtonPlaysUntilTheSongEndsAndReenablesWhenItReturns) {
    Form1& w = form1();
    bool playing = false;
    // Records whether the probe saw the playing flag during the play.
    duringAPlay(w, [&] { playing = Shared().Run.ScorePlaying == -1; });
    EXPECT_TRUE(playing);
    EXPECT_EQ(Shared().Run.ScorePlaying, 0);
    EXPECT_EQ(playbackControlsEnabled(w), std::vector<bool>(5, true));
}

TEST_F(CommandBarDispatch, StopAllSoundEndsThePlayAndReopensTheOutput) {
    Form1& w = form1();
    // The playing flag is set by hand, so the command runs without a real play.
    Shared().Run.ScorePlaying = -1;
    clearMidiLog();
    w.Cmd2_Click(commandbar::kStopAllSound);
    EXPECT_EQ(Shared().Run.ScorePlaying, 0);
    // The MIDI log records output calls; an "open" among them shows the output was reopened after
    // the stop.
    EXPECT_TRUE(midiCalls().join(' ').contains("open"));
}

TEST_F(CommandBarDispatch, TheTutorialIsDisabledDuringPlaybackAndEveryOpenToolWindowEnabledAfter) {
    Form1& w = form1();
    w.Cmd2_Click(commandbar::kTutorial);
    w.Cmd2_Click(commandbar::kRecordingToolbar);
    // The recorder is disabled here, so its being enabled later can only come from the end of the
    // play.
    record().SetEnabled(false);
    std::optional<bool> tutorialEnabled;
    duringAPlay(w, [&] { tutorialEnabled = wiz().isEnabled(); });
    ASSERT_TRUE(tutorialEnabled.has_value()) << "the play ended before its first step";
    EXPECT_FALSE(*tutorialEnabled);
    // Once the play ends, every open tool window is enabled again, including the recorder disabled
    // above.
    EXPECT_TRUE(wiz().isEnabled());
    EXPECT_TRUE(record().isEnabled());
}

TEST_F(CommandBarDispatch, ToolWindowButtonsShowTheirWindowOwnedByTheMainWindow) {
    Form1& w = form1();
    const struct {
        int button;
        ui::Form* (*window)();
        // Each case gets its window through a captureless lambda converted to a function pointer,
        // and its open flag through a pointer to a member of ToolWindowFlagSet.
        int16_t ToolWindowFlagSet::*flag;
    } cases[] = {
        {commandbar::kEditingToolbar, [] { return static_cast<ui::Form*>(&form2()); }, &ToolWindowFlagSet::EditingToolbarOpen},
        {commandbar::kRecordingToolbar, [] { return static_cast<ui::Form*>(&record()); },
         &ToolWindowFlagSet::RecordingToolbarOpen},
        {commandbar::kTutorial, [] { return static_cast<ui::Form*>(&wiz()); }, &ToolWindowFlagSet::TutorialOpen},
    };
    for (const auto& c : cases) {
        w.Cmd2_Click(c.button);
        ui::Form* shown = c.window();
        EXPECT_TRUE(shown->isVisible()) << c.button;
        EXPECT_EQ(shown->Owner(), &w) << c.button;
        // -1 marks the tool window as open.
        EXPECT_EQ(Shared().ToolWindowFlags.*c.flag, -1) << c.button;
    }
}

TEST_F(CommandBarDispatch, ClosingTheEditingToolbarGoesBackToNoteEntry) {
    Form1& w = form1();
    w.Cmd2_Click(commandbar::kEditingToolbar);
    // Mode 2 is chosen first, so closing the toolbar has a mode to reset.
    w.FunctionBut_Click(2);
    form2().Unload();
    EXPECT_EQ(Shared().Main.EditMode, 0);
    EXPECT_EQ(Shared().ToolWindowFlags.EditingToolbarOpen, 0);
}

TEST_F(CommandBarDispatch, ExitUnloadsTheMainWindow) {
    Form1& w = form1();
    w.Cmd2_Click(commandbar::kExit);
    EXPECT_FALSE(ui::IsLoaded<Form1>());
}

TEST_F(CommandBarDispatch, KeyboardShowsTheSynthesizerHidesTheMainWindowAndEnablesNothing) {
    Form1& w = form1();
    // Disabled first, to show that the Keyboard command enables nothing.
    w.Picture11->SetEnabled(false);
    w.Cmd2_Click(commandbar::kKeyboard);
    EXPECT_TRUE(frmsynth().isVisible());
    // Unlike the tool windows, the synthesizer is shown without an owner.
    EXPECT_EQ(frmsynth().Owner(), nullptr);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(ui::IsLoaded<Form1>());
    EXPECT_FALSE(w.Picture11->isEnabled());
    frmsynth().Cmd2_Click(6);  // "Composer": back
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(frmsynth().isVisible());
}

TEST_F(CommandBarDispatch, KeyboardWithoutAnyOutputDeviceOnlyTellsSo) {
    Form1& w = form1();
    frmsynth().Hide();
    // With no MIDI output, the command must stop at the message box.
    useDevices("none");
    ui::ScopedMessageBoxRecorder boxes;
    w.Cmd2_Click(commandbar::kKeyboard);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].text.startsWith("Unable to detect any midi output devices."));
    EXPECT_FALSE(frmsynth().isVisible());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(CommandBarDispatch, WhileBusyEveryClickIsDroppedAndNothingIsReenabled) {
    Form1& w = form1();
    SharedState& s = Shared();
    s.Score.NoteArray.set(1, 3, 50);
    w.DisableControls();
    ui::ScopedPopupMenuScript script;
    // -1 makes every click a no-op. It is reset before the checks, which then find nothing
    // changed.
    s.Main.Busy = -1;
    // Every button is clicked, Clear, Exit and the menu buttons included.
    for (int i = commandbar::kFirstButton; i <= commandbar::kLastButton; ++i) w.Cmd2_Click(i);
    s.Main.Busy = 0;
    EXPECT_EQ(s.Score.NoteArray.get(1, 3), 50);
    EXPECT_FALSE(ui::IsLoaded<Form2>());
    EXPECT_TRUE(script.requests().empty());
    EXPECT_TRUE(ui::IsLoaded<Form1>());
    // Controls disabled beforehand stay disabled, because a dropped click never reaches the step
    // that enables them.
    EXPECT_EQ(playbackControlsEnabled(w), std::vector<bool>(5, false));
    w.EnableControls();
}

TEST_F(CommandBarDispatch, AnIndexWithoutACommandOnlyReenablesTheControls) {
    Form1& w = form1();
    w.DisableControls();
    // 0 and 16 carry no command; even so, the controls come back enabled.
    w.Cmd2_Click(0);
    w.Cmd2_Click(16);
    EXPECT_EQ(playbackControlsEnabled(w), std::vector<bool>(5, true));
}

TEST_F(CommandBarDispatch, AMouseClickOnAHoveredButtonRunsItsCommandOnce) {
    Form1& w = form1();
    ASSERT_FALSE(ui::IsLoaded<Form2>());
    // Hovering the icon shows the raised button, so the real mouse events below land on a visible
    // widget.
    w.ImgPic_MouseMove(commandbar::kEditingToolbar, 0, 0, 2, 2);
    ui::CommandButton* b = w.Cmd2(commandbar::kEditingToolbar);
    ASSERT_TRUE(b->isVisible());
    const QPointF at(10, 10);
    // The press and release are sent straight to the widget, so the button's own click path runs
    // instead of a direct Cmd2_Click call.
    QMouseEvent press(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    QApplication::sendEvent(b, &release);
    // Lets events queued by the release run before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(form2().isVisible());
    EXPECT_EQ(form2().Owner(), &w);
    EXPECT_FALSE(b->isVisible());  // the release ends the hover look
}

TEST_F(CommandBarDispatch, HelpOpensTheHelpFileOfTheProgramFolder) {
    Form1& w = form1();
    w.Cmdhelp_Click();
    // The path is the program folder joined by a slash to zembrio.chm.
    EXPECT_EQ(helpWindow().HelpFile(), datafolder::ProgramFolder() + "/zembrio.chm");
    EXPECT_TRUE(helpWindow().isVisible());
}

}  // namespace
}  // namespace zl
