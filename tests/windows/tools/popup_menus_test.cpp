// The popup menus, answered through the popup hook: what each menu shows,
// what each entry does, the three groups of check marks, and the main menu
// a right click on a grid pops up in menu mode.
#include <QCursor>

#include "platform/files/data_folder.h"
#include "platform/ui/form_registry.h"
#include "tool_window_fixture.h"
#include "windows/shell/file_dialog.h"
#include "windows/shell/help/help_window.h"
#include "windows/recorder/record.h"
#include "windows/tutorial/wiz.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"
#include "windows/tools/frmmenu.h"

namespace zl {
namespace {

using testing::ToolWindowTest;
using Procedure = void (Frmmenu::*)();

// What a menu shows: captions, "-" for a line, "name>" before a submenu's
// entries, "*" before a checked entry.
QStringList shownEntries(const std::vector<ui::PopupEntry>& entries) {
    // Entries are flattened in order, and a submenu's own entries follow its caption, so
    // "Interface>" comes just before "3D stylized" and "*XP style" in the expected lists.
    QStringList out;
    for (const ui::PopupEntry& e : entries) {
        if (e.separator) {
            out << "-";
        } else if (!e.submenu.empty()) {
            out << e.caption + ">";
            out << shownEntries(e.submenu);
        } else {
            // A plain entry gets a leading "*" only when its Checked flag is set.
            out << (e.checked ? "*" : "") + e.caption;
        }
    }
    return out;
}

// Pops a menu up as the main window does (load, procedure, unload) and
// answers it with `entry` (empty: dismissed); returns what it showed.
ui::PopupRequest popUp(Procedure procedure, const QString& entry = QString()) {
    // The script answers the next pop-up: dismiss() returns no choice, while choose() picks the
    // entry with that name.
    ui::ScopedPopupMenuScript script;
    if (entry.isEmpty()) script.dismiss(); else script.choose(entry);
    // Loading, calling the procedure and unloading in this order gives each call a freshly loaded
    // menu window, whose marks are read again from the shared state and settings.
    Frmmenu& menu = frmmenu();
    (menu.*procedure)();
    menu.Unload();
    // With no pop-up recorded this returns an empty request, so the comparisons against menu names
    // fail rather than read past an empty list.
    return script.requests().empty() ? ui::PopupRequest{} : script.requests().front();
}

class PopupMenus : public ToolWindowTest {};

TEST_F(PopupMenus, EachMenuShowsItsEntriesInOrderAtThePointer) {
    // Mode 1 gives the expected "*Menu on Right-Click", and hiding the Beatbox leaves "Percussion
    // Tableau" unchecked; with the fixture's XPInterface setting deleted, "XP style" is the
    // checked style.
    Shared().Run.RightClickMode = 1;
    form1().Beatbox->SetVisible(false);
    const struct {
        Procedure procedure;
        const char* menu;
        QStringList shown;
    } cases[] = {
        {&Frmmenu::Command1_Click, "mnupopup2",
         {"Clear All", "File", "Save", "-", "Rewind", "Play", "Stop Playing", "Stop all sound", "-", "Setup Toolbar",
          "Editing Toolbar", "Recording Toolbar", "-", "Interface>", "3D stylized", "*XP style", "-", "Tutorial",
          "Help", "Exit"}},
        {&Frmmenu::Command2_Click, "mnupopup",
         {"Clear All", "-", "Cut selection", "Copy selection", "Paste (insert)", "Paste (overwrite)", "-",
          "Open File", "Save as", "Save", "-", "Cancel"}},
        {&Frmmenu::Command3_Click, "mnupopup3", {"Help"}},
        {&Frmmenu::Command4_Click, "mnupopup4", {"Setup Toolbar", "Percussion Tableau"}},
        {&Frmmenu::Command5_Click, "mnupopup5",
         {"Erase on Right-click", "*Menu on Right-Click", "Set Polynotes on Right-Click"}},
    };
    for (const auto& c : cases) {
        const ui::PopupRequest r = popUp(c.procedure);
        EXPECT_EQ(r.menu, c.menu);
        EXPECT_EQ(shownEntries(r.entries), c.shown) << c.menu;
        // Every menu pops up at the mouse pointer's position.
        EXPECT_EQ(r.at, QCursor::pos()) << c.menu;
    }
}

// ---- every entry does what it says

struct EntryCase {
    // The name becomes the test's name through the generator given at the instantiation; entry is
    // the item's name given to the script.
    const char* name;
    Procedure procedure;
    const char* entry;
    // Arranges, calls `choose` (the menu popped up, the entry chosen) and
    // checks what happened.
    std::function<void(ToolWindowTest&, const std::function<void()>& choose)> body;
};
// The failure output then names the menu entry a failing parameter stands for.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.entry; }

class PopupMenuEntry : public ToolWindowTest, public ::testing::WithParamInterface<EntryCase> {};

using T = ToolWindowTest;
using Choose = const std::function<void()>&;

// Exactly one file dialog of the given kind has to be asked for while the entry runs.
void expectDialog(Choose choose, FileDialogKind kind) {
    ScopedFileDialogScript script;
    choose();
    ASSERT_EQ(script.requests().size(), 1u);
    EXPECT_EQ(script.requests()[0].kind, kind);
}

// The window is fetched through a function after choose() runs, so the check sees the form the
// entry loaded or showed.
void expectShownOwnedByTheMainWindow(Choose choose, ui::Form* (*window)()) {
    choose();
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->Owner(), &form1());
}

// A note on track 0 at columns 2-3; after the clear, column 2 reads -1, the value an empty cell
// reads back.
void expectScoreCleared(T& t, Choose choose) {
    t.note(0, 2, 3, 50);
    choose();
    EXPECT_EQ(t.noteAt(0, 2), -1);
}

// Columns 2-3 selected, with a note on them and one at column 20.
void selectANote(T& t) {
    // The note at column 20 lies after the selection, so an edit of columns 2-3 shows in where it
    // ends up: a cut takes it to 18, a paste-insert at 10 to 22, and a paste-overwrite leaves it
    // at 20.
    t.note(0, 2, 3, 50);
    t.note(0, 20, 20, 52);
    Shared().Run.SelectionStart = 2;
    Shared().Run.SelectionEnd = 3;
}

const EntryCase kEntryCases[] = {
    // ---- main menu
    {"ClearAll", &Frmmenu::Command1_Click, "mnuClearall", expectScoreCleared},
    {"File", &Frmmenu::Command1_Click, "mnuFile", [](T&, Choose c) { expectDialog(c, FileDialogKind::Open); }},
    {"Save", &Frmmenu::Command1_Click, "mnuSave", [](T&, Choose c) { expectDialog(c, FileDialogKind::Save); }},
    {"Rewind", &Frmmenu::Command1_Click, "mnuRewind",
     [](T&, Choose c) {
         // Rewind moves the insert position back to 0 from any column, here 7.
         Shared().Main.InsertPosition = 7;
         c();
         EXPECT_EQ(Shared().Main.InsertPosition, 0);
     }},
    {"Play", &Frmmenu::Command1_Click, "mnuPlay",
     [](T& t, Choose c) {
         t.note(0, 0, 1, 67);
         t.clearMidiLog();
         c();
         const QStringList calls = t.midiCalls();
         EXPECT_TRUE(calls.contains("short 90 3C 7F")) << calls.join(" | ").toStdString();
         // The play runs to its end inside the call, so ScorePlaying is back at 0 when c()
         // returns.
         EXPECT_EQ(Shared().Run.ScorePlaying, 0) << "the play ran to its end inside the menu's call";
     }},
    {"StopPlaying", &Frmmenu::Command1_Click, "mnuStopPlaying",
     [](T&, Choose c) {
         // -1 marks a play as running, and stopping sets it back to 0.
         Shared().Run.ScorePlaying = -1;
         c();
         EXPECT_EQ(Shared().Run.ScorePlaying, 0);
     }},
    {"StopAllSound", &Frmmenu::Command1_Click, "mnuStopall",
     [](T& t, Choose c) {
         Shared().Run.ScorePlaying = -1;
         t.clearMidiLog();
         c();
         EXPECT_EQ(Shared().Run.ScorePlaying, 0);
         // Stop-all-sound leaves a logged "open", the MIDI output opened again.
         EXPECT_TRUE(t.midiCalls().join(' ').contains("open"));
     }},
    {"SetupToolbar", &Frmmenu::Command1_Click, "mnuSetup",
     [](T&, Choose c) { expectShownOwnedByTheMainWindow(c, [] { return static_cast<ui::Form*>(&form3()); }); }},
    {"EditingToolbar", &Frmmenu::Command1_Click, "mnuEdittool",
     [](T&, Choose c) {
         expectShownOwnedByTheMainWindow(c, [] { return static_cast<ui::Form*>(&form2()); });
         // The entry also sets the shared flag to -1 to record the Editing toolbar as open.
         EXPECT_EQ(Shared().ToolWindowFlags.EditingToolbarOpen, -1);
     }},
    {"RecordingToolbar", &Frmmenu::Command1_Click, "mnuRecordtool",
     [](T&, Choose c) { expectShownOwnedByTheMainWindow(c, [] { return static_cast<ui::Form*>(&record()); }); }},
    {"Tutorial", &Frmmenu::Command1_Click, "mnuTutorial",
     [](T&, Choose c) { expectShownOwnedByTheMainWindow(c, [] { return static_cast<ui::Form*>(&wiz()); }); }},
    // The help leaves the song, the channels and the toolbar as they were.
    {"HelpHidesTheSetupToolbarUntilItCloses", &Frmmenu::Command1_Click, "mnuHelp",
     [](T& t, Choose c) {
         // The tempo, the current track and the hidden track 5 are set first, so the checks after
         // the help closes can show that none of them was reset.
         form3().Show(ui::kModeless, &form1());
         form3().TempoLabel->SetCaption("200");
         form3().SelectTrack(3);
         form3().TrackHide(5)->SetValue(1);
         // The help is hidden first, so seeing it visible afterwards shows the entry opened it.
         helpWindow().Hide();
         t.clearMidiLog();
         c();
         ASSERT_TRUE(ui::IsLoaded<Form3>());
         EXPECT_FALSE(form3().isVisible());
         EXPECT_TRUE(helpWindow().isVisible());
         EXPECT_EQ(helpWindow().HelpFile(), datafolder::ProgramFolder() + "/zembrio.chm");
         helpWindow().imgTitleClose_Click();
         EXPECT_TRUE(form3().isVisible()) << "back when the help closes";
         EXPECT_EQ(Shared().Score.Tempo, 200);
         EXPECT_EQ(form3().TempoLabel->Caption(), "200");
         EXPECT_EQ(Shared().Run.CurrentTrack, 3);
         EXPECT_EQ(form3().TrackHide(5)->Value(), 1);
         // A logged short call whose status starts with C would be a program change, so finding
         // none shows the channels were not set up again.
         EXPECT_FALSE(t.midiCalls().join(' ').contains("short C")) << "no channel reset: " << t.midiCalls().join(" | ").toStdString();
     }},
    {"Exit", &Frmmenu::Command1_Click, "mnuExit",
     [](T&, Choose c) {
         c();
         // Exit unloads the main window itself.
         EXPECT_FALSE(ui::IsLoaded<Form1>());
     }},
    // ---- edit menu
    {"EditClearAll", &Frmmenu::Command2_Click, "mnuNew", expectScoreCleared},
    {"Cut", &Frmmenu::Command2_Click, "mnuCut",
     [](T& t, Choose c) {
         selectANote(t);
         c();
         // Cutting columns 2-3 removes two columns, so the note at 20 moves to 18.
         EXPECT_EQ(t.noteAt(0, 18), 52) << "the later note moved left";
     }},
    {"Copy", &Frmmenu::Command2_Click, "mnuCopy",
     [](T& t, Choose c) {
         selectANote(t);
         c();
         // The copied note lands at clipboard column 0, and the score itself keeps its note.
         EXPECT_EQ(Shared().Score.ClipNoteArray.get(0, 0), 50);
         EXPECT_EQ(t.noteAt(0, 2), 50);
     }},
    {"PasteInsert", &Frmmenu::Command2_Click, "mnuPasteInsert",
     [](T& t, Choose c) {
         selectANote(t);
         // copyIt fills the clipboard from columns 2-3 before the paste entry runs.
         form1().copyIt();
         Shared().Main.InsertPosition = 10;
         c();
         EXPECT_EQ(t.noteAt(0, 10), 50);
         // Inserting the two copied columns at 10 pushes the later note from 20 to 22.
         EXPECT_EQ(t.noteAt(0, 22), 52);
     }},
    {"PasteOverwrite", &Frmmenu::Command2_Click, "mnuPasteoverwrite",
     [](T& t, Choose c) {
         selectANote(t);
         form1().copyIt();
         Shared().Main.InsertPosition = 10;
         c();
         EXPECT_EQ(t.noteAt(0, 10), 50);
         // Overwriting at 10 pastes over columns 10-11 only, so the note at 20 stays put.
         EXPECT_EQ(t.noteAt(0, 20), 52);
     }},
    {"OpenFile", &Frmmenu::Command2_Click, "mnuOpen", [](T&, Choose c) { expectDialog(c, FileDialogKind::Open); }},
    {"SaveAs", &Frmmenu::Command2_Click, "mnuSaveAs2", [](T&, Choose c) { expectDialog(c, FileDialogKind::Save); }},
    {"EditSave", &Frmmenu::Command2_Click, "mnuSave2", [](T&, Choose c) { expectDialog(c, FileDialogKind::Save); }},
    {"Cancel", &Frmmenu::Command2_Click, "mnuCancel",
     [](T&, Choose c) {
         c();
         // Cancel leaves the menu window unloaded.
         EXPECT_FALSE(ui::IsLoaded<Frmmenu>());
     }},
    // ---- help menu
    {"HelpFileHidesTheToolWindowsUntilItCloses", &Frmmenu::Command3_Click, "mnuHelpfile",
     [](T&, Choose c) {
         // The Editing toolbar is shown owned by the main window; the help hides it while open but
         // keeps it loaded, and closing the help shows it again.
         form2().Show(ui::kModeless, &form1());
         helpWindow().Hide();
         c();
         EXPECT_FALSE(form2().isVisible());
         EXPECT_TRUE(ui::IsLoaded<Form2>());
         EXPECT_TRUE(helpWindow().isVisible());
         helpWindow().imgTitleClose_Click();
         EXPECT_TRUE(form2().isVisible());
     }},
};

// choose() only arms the script and calls the procedure, so each body sets up its state before
// calling it and checks the result after; exactly one pop-up then shows the body called it once.
TEST_P(PopupMenuEntry, DoesWhatItSays) {
    const EntryCase& c = GetParam();
    ui::ScopedPopupMenuScript script;
    const auto choose = [&] {
        script.choose(c.entry);
        (frmmenu().*c.procedure)();
    };
    c.body(*this, choose);
    ASSERT_EQ(script.requests().size(), 1u);
    // Peek does not load the window, so an entry that already unloaded it (Cancel, Exit) is not
    // loaded again just to be unloaded.
    if (ui::Peek<Frmmenu>()) ui::Peek<Frmmenu>()->Unload();
}

// The name field becomes each test's name, so every name in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Entries, PopupMenuEntry, ::testing::ValuesIn(kEntryCases),
                         [](const ::testing::TestParamInfo<EntryCase>& i) { return std::string(i.param.name); });

// ---- check marks

TEST_F(PopupMenus, InterfaceEntriesSaveTheStyleAndTheNextLoadReadsItAgain) {
    // Choosing "3D stylized" saves "False", and the next load of the menu window shows that entry
    // checked.
    popUp(&Frmmenu::Command1_Click, "mnu3D");
    EXPECT_EQ(settings::GetSetting("XPInterface"), "False");
    ui::PopupRequest r = popUp(&Frmmenu::Command1_Click);
    EXPECT_TRUE(shownEntries(r.entries).contains("*3D stylized"));
    EXPECT_TRUE(shownEntries(r.entries).contains("XP style"));

    // Cancel unloads the menu window; the next load reads the setting again.
    frmmenu();
    // The setting is saved while the menu window is loaded, and the check marks below follow it
    // only after Cancel has unloaded the window and frmmenu() has loaded it again.
    settings::SaveSetting("XPInterface", "True");
    ui::ScopedPopupMenuScript script;
    script.choose("mnuCancel");
    frmmenu().Command2_Click();
    EXPECT_FALSE(ui::IsLoaded<Frmmenu>());
    EXPECT_TRUE(frmmenu().mnuXP->Checked());
    EXPECT_FALSE(frmmenu().mnu3D->Checked());

    // Choosing "XP style" stores "True" again.
    popUp(&Frmmenu::Command1_Click, "mnuXP");
    EXPECT_EQ(settings::GetSetting("XPInterface"), "True");
}

TEST_F(PopupMenus, SetupMenuMirrorsTheToolbarAndTheGridAndTogglesThem) {
    Form1& w = form1();
    w.Beatbox->SetVisible(false);
    // The toolbar is hidden first, so the first pop-up shows "Setup Toolbar" unchecked and
    // choosing it shows the toolbar.
    if (Form3* f = ui::Peek<Form3>()) f->Hide();

    EXPECT_EQ(shownEntries(popUp(&Frmmenu::Command4_Click, "mnuSetupToolBar").entries),
              (QStringList{"Setup Toolbar", "Percussion Tableau"}));
    EXPECT_TRUE(form3().isVisible());
    EXPECT_EQ(form3().Owner(), &w);

    // The second pop-up marks "Setup Toolbar", because the toolbar is now visible; choosing the
    // unchecked "Percussion Tableau" shows the Beatbox.
    EXPECT_EQ(shownEntries(popUp(&Frmmenu::Command4_Click, "mnuPercussion").entries),
              (QStringList{"*Setup Toolbar", "Percussion Tableau"}));
    EXPECT_TRUE(w.Beatbox->Visible());

    // With the Beatbox now visible, its entry is marked, and choosing it hides the Beatbox.
    EXPECT_EQ(shownEntries(popUp(&Frmmenu::Command4_Click, "mnuPercussion").entries),
              (QStringList{"*Setup Toolbar", "*Percussion Tableau"}));
    EXPECT_FALSE(w.Beatbox->Visible());

    // While the menu window stays loaded its mark decides: choosing the
    // checked entry hides the toolbar.
    ui::ScopedPopupMenuScript script;
    script.choose("mnuSetupToolBar");
    frmmenu().Command4_Click();
    EXPECT_FALSE(form3().isVisible());
    // The menu window is still loaded here, and the choice clears its mark along with hiding the
    // toolbar.
    EXPECT_FALSE(frmmenu().mnuSetupToolBar->Checked());
    EXPECT_TRUE(ui::IsLoaded<Form3>()) << "hidden, not closed";
}

// The modes run 0 erase, 1 menu, 2 polynotes: the marks shown follow the mode before the choice,
// while the marks, the mode and the button's tooltip afterwards follow the chosen entry.
TEST_F(PopupMenus, RightClickModeMenuMarksTheModeBeforeAndAfterTheChoice) {
    Form1& w = form1();
    const struct {
        int16_t modeBefore;
        const char* entry;
        int16_t modeAfter;
        QStringList shown;
        QString buttonTip;
    } cases[] = {
        {0, "mnuMenu", 1, {"*Erase on Right-click", "Menu on Right-Click", "Set Polynotes on Right-Click"},
         "Menu on right-click"},
        {1, "mnuPoli", 2, {"Erase on Right-click", "*Menu on Right-Click", "Set Polynotes on Right-Click"},
         "Set Polynotes on right-click"},
        {2, "mnuerase", 0, {"Erase on Right-click", "Menu on Right-Click", "*Set Polynotes on Right-Click"},
         "Erase note on right-click"},
    };
    for (const auto& c : cases) {
        Shared().Run.RightClickMode = c.modeBefore;
        ui::ScopedPopupMenuScript script;
        script.choose(c.entry);
        Frmmenu& menu = frmmenu();
        menu.Command5_Click();
        ASSERT_EQ(script.requests().size(), 1u);
        EXPECT_EQ(shownEntries(script.requests()[0].entries), c.shown) << c.entry;
        EXPECT_EQ(Shared().Run.RightClickMode, c.modeAfter) << c.entry;
        EXPECT_EQ(w.Cmd2(4)->ToolTipText(), c.buttonTip) << "the command bar shows the mode";
        // The marks show the choice made.
        const ui::MenuItem* marks[] = {menu.mnuerase, menu.mnuMenu, menu.mnuPoli};
        // The marks are indexed by mode, so for mnuPoli (mode 2 after the choice) only mnuPoli is
        // checked.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(marks[i]->Checked(), i == c.modeAfter) << c.entry << i;
    }
    // A mode no entry stands for leaves the marks as they were.
    Shared().Run.RightClickMode = 7;
    // The window stays loaded from the last case, whose choice left "Erase" checked; mode 7
    // matches no entry, so that mark is what the pop-up shows.
    ui::ScopedPopupMenuScript script;
    frmmenu().Command5_Click();
    EXPECT_EQ(shownEntries(script.requests().at(0).entries),
              (QStringList{"*Erase on Right-click", "Menu on Right-Click", "Set Polynotes on Right-Click"}));
}

// In mode 1 a right click (button 2) on either grid pops up the main menu at the pointer, the
// chosen entry acts, and the menu window is unloaded afterwards.
TEST_F(PopupMenus, ARightClickOnAGridInMenuModeOpensTheMainMenuWhoseEntriesAct) {
    Form1& w = form1();
    Shared().Run.RightClickMode = 1;
    {
        ui::ScopedPopupMenuScript script;
        script.choose("mnuEdittool");
        w.MusicBox_MouseDown(2, 0, 30, 30);
        ASSERT_EQ(script.requests().size(), 1u);
        EXPECT_EQ(script.requests()[0].menu, "mnupopup2");
        EXPECT_EQ(script.requests()[0].at, QCursor::pos());
        EXPECT_TRUE(form2().isVisible());
        EXPECT_FALSE(ui::IsLoaded<Frmmenu>()) << "unloaded after the menu";
    }
    {
        ui::ScopedPopupMenuScript script;
        script.choose("mnuRewind");
        Shared().Main.InsertPosition = 9;
        // Choosing Rewind from the Beatbox's menu takes the insert position from 9 back to 0, the
        // same as from the MusicBox.
        w.Beatbox_MouseDown(2, 0, 30, 5);
        ASSERT_EQ(script.requests().size(), 1u);
        EXPECT_EQ(script.requests()[0].menu, "mnupopup2");
        EXPECT_EQ(Shared().Main.InsertPosition, 0);
    }
}

}  // namespace
}  // namespace zl
