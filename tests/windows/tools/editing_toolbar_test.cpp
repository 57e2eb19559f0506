// The Editing toolbar: what each button reaches, the boxes' stored values
// and their rules, the draw/select toggle, the two on/off buttons, the
// one-track box, the hover look and what closing leaves behind.
#include <QApplication>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/score/shared_state.h"
#include "platform/ui/form_registry.h"
#include "tool_window_fixture.h"
#include "windows/shell/file_dialog.h"
#include "windows/tools/form2.h"
#include "windows/tools/form2_icons.h"
#include "windows/tools/form3.h"
#include "platform/ui/readable_text.h"
#include "platform/ui/twips.h"
#include "core/editing/editing_toolbar_rules.h"

namespace zl {
namespace {

using testing::ToolWindowTest;

bool samePicture(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }

// ---- every button reaches its operation

struct ButtonCase {
    int index;
    const char* name;
    std::function<void(ToolWindowTest&, Form2&)> pressAndCheck;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.index << " " << c.name; }

class EditingToolbarButton : public ToolWindowTest, public ::testing::WithParamInterface<ButtonCase> {};

// A file command asks its dialog with the open tool windows hidden.
void expectDialogWithToolbarHidden(Form2& bar, int index, FileDialogKind kind, const char* title) {
    // The toolbar is shown modeless over the main window first, so its visibility can be checked
    // before, during and after the dialog.
    bar.Show(ui::kModeless, &form1());
    ScopedFileDialogScript script;
    // Starts true, so if the dialog script never calls `during`, the check below fails instead of
    // passing quietly.
    bool shownDuring = true;
    // The script calls this with the pending request, recording whether the toolbar was visible at
    // that moment.
    script.during = [&](const FileDialogRequest&) { shownDuring = bar.isVisible(); };
    bar.Cmd2_Click(index);
    // ASSERT rather than EXPECT, so an empty request list stops the case before it is indexed.
    ASSERT_EQ(script.requests().size(), 1u);
    EXPECT_EQ(script.requests()[0].kind, kind);
    EXPECT_EQ(script.requests()[0].title, title);
    EXPECT_FALSE(shownDuring);
    // Once the dialog is answered, the toolbar must be visible again.
    EXPECT_TRUE(bar.isVisible());
}

using T = ToolWindowTest;
// Each entry's index is the button number given to Cmd2_Click, and its name becomes the test's
// name, so cases can be added in any order.
const ButtonCase kButtonCases[] = {
    {1, "ClearEmptiesTheScore",
     [](T& t, Form2& bar) {
         // A note on track 0 from column 2 to 3. After Clear, noteAt reads -1 there, which is the
         // empty-cell value.
         t.note(0, 2, 3, 50);
         bar.Cmd2_Click(1);
         EXPECT_EQ(t.noteAt(0, 2), -1);
     }},
    {2, "OpenAsksForAScoreFile",
     [](T&, Form2& bar) { expectDialogWithToolbarHidden(bar, 2, FileDialogKind::Open, "Open Score File"); }},
    {3, "SaveAsAsksWhereToSave",
     [](T&, Form2& bar) { expectDialogWithToolbarHidden(bar, 3, FileDialogKind::Save, "Save music file"); }},
    {4, "PlayPlaysTheWholeScore",
     [](T& t, Form2& bar) {
         t.note(0, 0, 1, 67);
         t.clearMidiLog();
         bar.Cmd2_Click(4);
         const QStringList calls = t.midiCalls();
         // On failure, the whole MIDI log is printed joined with " | ", so the missing call can be
         // seen in context.
         EXPECT_TRUE(calls.contains("short 90 3C 7F")) << calls.join(" | ").toStdString();
         // ASSERT guards calls.last() below, which must not be called on an empty list.
         ASSERT_FALSE(calls.isEmpty());
         // The play must end with a reset as its last MIDI call, and ScorePlaying must already be
         // back to 0 when the click returns. This shows the whole play runs inside the click.
         EXPECT_EQ(calls.last(), "reset");
         EXPECT_EQ(Shared().Run.ScorePlaying, 0);
     }},
    {5, "PlaySelectionPlaysTheSelectedColumns",
     [](T& t, Form2& bar) {
         MainWindowFields& m = Shared().Main;
         t.note(0, 1, 1, 67);
         // Selection from column 0 to 3, so the note at column 1 lies inside the played range.
         m.SelectionViewColumn = 0;
         m.PlaySelectionEnd = 3;
         t.clearMidiLog();
         bar.Cmd2_Click(5);
         EXPECT_TRUE(t.midiCalls().contains("short 90 3C 7F"));
         EXPECT_EQ(Shared().Run.ScorePlaying, 0);
         // SelectionPlay is cleared again once the selection has played.
         EXPECT_EQ(m.SelectionPlay, 0);
     }},
    {6, "PauseAsksThePlayerToPause",
     [](T&, Form2& bar) {
         bar.Cmd2_Click(6);
         // The shared flags use -1 for on and 0 for off. Pause only raises the request here.
         EXPECT_EQ(Shared().Run.PauseRequested, -1);
     }},
    {7, "StopEndsThePlay",
     [](T&, Form2& bar) {
         // Pretend a play is running, so Stop has something to end.
         Shared().Run.ScorePlaying = -1;
         bar.Cmd2_Click(7);
         EXPECT_EQ(Shared().Run.ScorePlaying, 0);
     }},
    {8, "RewindGoesBackToTheStart",
     [](T&, Form2& bar) {
         Shared().Main.InsertPosition = 7;
         bar.Cmd2_Click(8);
         EXPECT_EQ(Shared().Main.InsertPosition, 0);
     }},
    {9, "PlayPositionTogglesFollowing",
     [](T&, Form2& bar) {
         // Following starts on, so one press turns it off and the icon switches to its off
         // picture.
         bar.Cmd2_Click(9);
         EXPECT_EQ(Shared().Run.ShowPlayPosition, 0);
         EXPECT_TRUE(samePicture(bar.ImgPic(9)->Picture(), editbar::PlayPositionIcon(false)));
     }},
    {10, "LoopTogglesLooping",
     [](T&, Form2& bar) {
         // Looping starts off, so one press turns it on.
         bar.Cmd2_Click(10);
         EXPECT_EQ(Shared().Run.LoopPlayback, -1);
         EXPECT_TRUE(samePicture(bar.ImgPic(10)->Picture(), editbar::LoopIcon(true)));
     }},
    {11, "DrawSelectPutsTheGridIntoSelection",
     [](T&, Form2& bar) {
         // The toolbar opens in drawing (DrawMode 1). One press moves the grid to selection:
         // EditMode 2 and DrawMode 0.
         bar.Cmd2_Click(11);
         EXPECT_EQ(Shared().Main.EditMode, 2);
         EXPECT_EQ(bar.DrawMode, 0);
     }},
    {12, "CopyCopiesTheSelection",
     [](T& t, Form2& bar) {
         t.note(0, 2, 3, 50);
         // Selecting columns 2 to 3 covers the note. ClipLength and the clip's first cell then
         // show what Copy took.
         Shared().Run.SelectionStart = 2;
         Shared().Run.SelectionEnd = 3;
         bar.Cmd2_Click(12);
         EXPECT_EQ(Shared().Main.ClipLength, 1);
         EXPECT_EQ(Shared().Score.ClipNoteArray.get(0, 0), 50);
     }},
    {13, "CutTakesTheSelectionOut",
     [](T& t, Form2& bar) {
         t.note(0, 2, 3, 50);
         t.note(0, 6, 6, 52);
         Shared().Run.SelectionStart = 2;
         Shared().Run.SelectionEnd = 3;
         bar.Cmd2_Click(13);
         // Cut removes columns 2 and 3, so the note that began at 6 moves left to 6 − 2 = 4.
         EXPECT_EQ(t.noteAt(0, 4), 52) << "the later note moved left";
         EXPECT_EQ(Shared().Score.ClipNoteArray.get(0, 0), 50);
     }},
    {14, "PasteOverWritesOverTheColumns",
     [](T& t, Form2& bar) {
         t.note(0, 2, 3, 50);
         t.note(0, 20, 20, 52);
         Shared().Run.SelectionStart = 2;
         Shared().Run.SelectionEnd = 3;
         // The clip is filled through the main window, so this case tests only the paste button.
         form1().copyIt();
         Shared().Main.InsertPosition = 10;
         bar.Cmd2_Click(14);
         EXPECT_EQ(t.noteAt(0, 10), 50);
         // Overwriting pastes into columns 10 onward without shifting, so the note at 20 stays.
         EXPECT_EQ(t.noteAt(0, 20), 52) << "nothing moved";
     }},
    {15, "PasteInsertMakesRoomFirst",
     [](T& t, Form2& bar) {
         t.note(0, 2, 3, 50);
         t.note(0, 20, 20, 52);
         Shared().Run.SelectionStart = 2;
         Shared().Run.SelectionEnd = 3;
         form1().copyIt();
         Shared().Main.InsertPosition = 10;
         bar.Cmd2_Click(15);
         EXPECT_EQ(t.noteAt(0, 10), 50);
         // Insert shifts later columns right before pasting: the note at 20 ends at 22.
         EXPECT_EQ(t.noteAt(0, 22), 52) << "moved by the clip's two columns";
     }},
    {16, "InsertSpacesOpensTheSpacesCount",
     [](T& t, Form2& bar) {
         t.note(0, 20, 20, 52);
         // Spaces holds 3, so inserting at column 10 moves the note at 20 to 23.
         bar.Text1->SetText("3");
         Shared().Main.InsertPosition = 10;
         bar.Cmd2_Click(16);
         EXPECT_EQ(t.noteAt(0, 23), 52);
     }},
    {17, "DuplicateRepeatsTheTickedSections",
     [](T& t, Form2& bar) {
         t.note(0, 0, 0, 50);
         // Writes straight into row 10 of the score, which the last check treats as percussion.
         Shared().Score.NoteArray.set(10, 0, 40);
         // Beats 1, Repeat 4 and Notes 4, duplicated at insert position 8. The copies of the
         // column-0 note are expected at 8 and 12.
         bar.Text5->SetText("1");
         bar.Text4->SetText("4");
         bar.Text3->SetText("4");
         bar.Check1->SetValue(0);  // melody only: tracks 0 to 7
         Shared().Main.InsertPosition = 8;
         bar.Cmd2_Click(17);
         EXPECT_EQ(t.noteAt(0, 8), 50);
         EXPECT_EQ(t.noteAt(0, 12), 50);
         // With Check1 off, row 10 is left out of the duplicate, so column 12 stays empty there.
         EXPECT_EQ(t.noteAt(10, 12), -1) << "the percussion took no part";
     }},
};

TEST_P(EditingToolbarButton, ReachesItsOperation) {
    Form2& bar = form2();
    // Each case runs in its own fixture instance, so shared state from one case does not reach the
    // next.
    GetParam().pressAndCheck(*this, bar);
}

// The name generator uses each case's name, so a failure reads as e.g.
// Buttons/EditingToolbarButton.ReachesItsOperation/ClearEmptiesTheScore.
INSTANTIATE_TEST_SUITE_P(Buttons, EditingToolbarButton, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.name); });

// ---- the rest of the toolbar

class EditingToolbar : public ToolWindowTest {};

TEST_F(EditingToolbar, AnIndexWithoutAButtonDoesNothing) {
    Form2& bar = form2();
    note(0, 2, 3, 50);
    Shared().Main.InsertPosition = 7;
    // 0, 18, -1 and 99 all lie outside the buttons 1 to 17. None of them may clear a note, move
    // the insert position, request a pause or switch the draw mode.
    for (int index : {0, 18, -1, 99}) bar.Cmd2_Click(index);
    EXPECT_EQ(noteAt(0, 2), 50);
    EXPECT_EQ(Shared().Main.InsertPosition, 7);
    EXPECT_EQ(Shared().Run.PauseRequested, 0);
    // DrawMode 1 is the state the toolbar opens in.
    EXPECT_EQ(bar.DrawMode, 1);
}

TEST_F(EditingToolbar, StoredBoxesLoadWithBeatsNeverAboveRepeat) {
    struct Case {
        const char* beats;   // nullptr: not stored
        const char* repeat;
        const char* notes;
        QString beatsShown, repeatShown, notesShown;
        // int16_t like the shared values. This lets 70000, which does not fit, show that loading
        // leaves the old value.
        int16_t playable, cycle, total;
    };
    // Case traces. With Beats 40 and Repeat 50, Beats is clamped to the 28 still in Repeat. With
    // Beats 20 and Repeat 10, loading Repeat pulls Beats down to 10. With nothing stored, the
    // boxes show 12, 12 and 60. With "abc" in Repeat, Beats shows "abc" too and both values read
    // 0, while Notes 70000 leaves Total at -7.
    const Case cases[] = {
        // "Beats" goes in while "Repeat" still holds 28.
        {"40", "50", nullptr, "28", "50", "60", 28, 50, 60},
        {"20", "10", nullptr, "10", "10", "60", 10, 10, 60},
        {nullptr, nullptr, nullptr, "12", "12", "60", 12, 12, 60},
        // Texts equal to the design texts still set the values.
        {"28", "28", "60", "28", "28", "60", 28, 28, 60},
        {"5", "abc", "70000", "abc", "abc", "70000", 0, 0, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beatsShown.toStdString() + " / " + c.repeatShown.toStdString());
        // Unloading any open toolbar makes form2() load a fresh one that reads the settings again.
        if (Form2* bar = ui::Peek<Form2>()) bar->Unload();
        SharedState& s = Shared();
        // -7 is a marker that no load writes, so a value still at -7 shows that the load skipped
        // it.
        s.DuplicatePlayable = s.DuplicateCycle = -7;
        s.DuplicateTotal = -7;
        const std::pair<const char*, const char*> stored[] = {{"Beats", c.beats}, {"Repeat", c.repeat}, {"Notes", c.notes}};
        // A null value deletes the key, so the box falls back to its design text.
        for (const auto& [key, value] : stored)
            if (value) settings::SaveSetting(key, value); else settings::DeleteSetting(key);
        Form2& bar = form2();
        EXPECT_EQ(bar.Text5->Text(), c.beatsShown);
        EXPECT_EQ(bar.Text4->Text(), c.repeatShown);
        EXPECT_EQ(bar.Text3->Text(), c.notesShown);
        EXPECT_EQ(s.DuplicatePlayable, c.playable);
        EXPECT_EQ(s.DuplicateCycle, c.cycle);
        EXPECT_EQ(s.DuplicateTotal, c.total) << "a value beyond 16 bits leaves it as it was";
    }
}

TEST_F(EditingToolbar, LoadReadsSpacesThePlacePlayPositionAndOneTrackMode) {
    settings::SaveSetting("Spaces", "4");
    // 1500 and 900 in twips load as 100 and 60 pixels, at 15 twips per pixel.
    settings::SaveSetting("form2 left", "1500");
    settings::SaveSetting("form2 top", "900");
    settings::SaveSetting("Playing position", "False");
    // With one-track mode already on, the box loads ticked. That change of the box is what writes
    // "True" back to the settings.
    Shared().Run.CopyonlyOneTrack = -1;
    Form2& bar = form2();
    // Loading marks the toolbar as open with -1.
    EXPECT_EQ(Shared().ToolWindowFlags.EditingToolbarOpen, -1);
    EXPECT_EQ(bar.Text1->Text(), "4");
    EXPECT_EQ(bar.LeftPx(), 100);
    EXPECT_EQ(bar.TopPx(), 60);
    EXPECT_EQ(Shared().Run.ShowPlayPosition, 0);
    EXPECT_TRUE(samePicture(bar.ImgPic(9)->Picture(), editbar::PlayPositionIcon(false)));
    EXPECT_EQ(bar.Check3->Value(), 1);
    EXPECT_EQ(bar.Check3->ToolTipText(), "Edit Selected Track Only");
    EXPECT_EQ(settings::GetSetting("CopyonlyOneTrack"), "True") << "the box's change saved it";
    // Check1 and Check2 load ticked.
    EXPECT_EQ(bar.Check2->Value(), 1);
    EXPECT_EQ(bar.Check1->Value(), 1);
}

TEST_F(EditingToolbar, ChangingRepeatOrBeatsKeepsBeatsWithinRepeatAndSpinnersCountOnTheirOwn) {
    Form2& bar = form2();
    SharedState& s = Shared();
    bar.Text5->SetText("20");
    // Repeat 10 under Beats 20 drags Beats down to 10, and both shared values follow.
    bar.Text4->SetText("10");  // typing 10 into "Repeat" while "Beats" holds 20
    EXPECT_EQ(bar.Text5->Text(), "10");
    EXPECT_EQ(s.DuplicatePlayable, 10);
    EXPECT_EQ(s.DuplicateCycle, 10);
    bar.Text4->SetText("20");
    // Beats 30 above Repeat 20 is clamped back to 20.
    bar.Text5->SetText("30");  // typing 30 into "Beats" while "Repeat" holds 20
    EXPECT_EQ(bar.Text5->Text(), "20");
    EXPECT_EQ(s.DuplicatePlayable, 20);

    // The spinners go on from their own values, not from the typed text.
    bar.VScroll4->SetValue(bar.VScroll4->Value() + 1);
    // The spinner had stayed at 28 while the text was typed, so +1 gives 29, not 21.
    EXPECT_EQ(bar.Text4->Text(), "29");
    EXPECT_EQ(s.DuplicateCycle, 29);
    // 40 is above Repeat's 29, so Beats is held at 29.
    bar.VScroll3->SetValue(40);
    EXPECT_EQ(bar.Text5->Text(), "29") << "held within Repeat";
    bar.VScroll2->SetValue(61);
    EXPECT_EQ(bar.Text3->Text(), "61");
    EXPECT_EQ(s.DuplicateTotal, 61);
}

TEST_F(EditingToolbar, DrawSelectToggleOpensAndClosesTheEditingControls) {
    Form2& bar = form2();
    // Collects the enabled state of icons 12 to 17 and ten other controls: sixteen values in all.
    const auto editControlsUsable = [&bar] {
        std::vector<bool> out;
        for (int i = 12; i <= 17; ++i) out.push_back(bar.ImgPic(i)->isEnabled());
        for (ui::Control* c : std::initializer_list<ui::Control*>{bar.Text1, bar.Text3, bar.Text4, bar.Text5,
                                                                  bar.VScroll2, bar.VScroll3, bar.VScroll4,
                                                                  bar.Check1, bar.Check2, bar.Label4})
            out.push_back(c->Enabled());
        return out;
    };
    // 16 = 6 icons + 10 controls.
    const std::vector<bool> none(16, false), all(16, true);
    EXPECT_EQ(editControlsUsable(), none);
    // In drawing, the Notes box is greyed, and icon 12 shows its inactive picture.
    EXPECT_EQ(bar.Text3->BackColor(), QColor(192, 192, 192));
    EXPECT_TRUE(samePicture(bar.ImgPic(12)->Picture(), editbar::InactiveIcon(12)));

    bar.Cmd2_Click(11);
    EXPECT_EQ(editControlsUsable(), all);
    EXPECT_EQ(bar.Text3->BackColor(), QColor(255, 255, 255));
    EXPECT_TRUE(samePicture(bar.ImgPic(12)->Picture(), editbar::ButtonIcon(12)));
    // In selection, button 11 shows the draw-mode picture for the off state, offering the way
    // back.
    EXPECT_TRUE(samePicture(bar.Cmd2(11)->Picture(), editbar::DrawModeIcon(false)));
    EXPECT_EQ(Shared().Main.EditMode, 2);

    bar.Cmd2_Click(11);
    EXPECT_EQ(editControlsUsable(), none);
    // Back in drawing, the Spaces box takes a grey again.
    EXPECT_EQ(bar.Text1->BackColor(), QColor(212, 208, 200));
    EXPECT_TRUE(samePicture(bar.Cmd2(11)->Picture(), editbar::DrawModeIcon(true)));
    EXPECT_EQ(Shared().Main.EditMode, 0);
}

// The colour a widget's text is drawn on: its own background when it fills
// it, else that of the nearest container that does, else the window's.
QColor drawnBackground(const QWidget* w) {
    // A line edit fills its own area with the Base role, so its disabled Base colour is what its
    // text sits on.
    if (qobject_cast<const QLineEdit*>(w)) return w->palette().color(QPalette::Disabled, QPalette::Base);
    // Walks up the parents until one fills its background or is a window.
    for (const QWidget* at = w; at; at = at->parentWidget()) {
        const QPalette::ColorGroup group = at->isEnabled() ? QPalette::Active : QPalette::Disabled;
        if (at->autoFillBackground() || at->isWindow()) return at->palette().color(group, at->backgroundRole());
    }
    // Reached only when the widget pointer is null, giving an invalid colour.
    return {};
}

// Every disabled control that shows text keeps it readable, in the drawing
// state the toolbar opens in and after selecting and drawing again.
TEST_F(EditingToolbar, DisabledTextStaysReadable) {
    Form2& bar = form2();
    bar.Show(ui::kModeless, &form1());
    const auto checkAll = [&bar](const char* state) {
        int checked = 0;
        for (const QWidget* w : bar.findChildren<QWidget*>()) {
            // Only disabled widgets are checked, and only those that would show when the toolbar
            // is shown.
            if (w->isEnabled() || !w->isVisibleTo(&bar)) continue;
            QString text;
            if (const auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
            if (const auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text();
            if (const auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
            // Widgets with no text, or only spaces, have nothing to read and are skipped.
            if (text.trimmed().isEmpty()) continue;
            const QColor fore = w->palette().color(QPalette::Disabled, w->foregroundRole());
            const QColor back = drawnBackground(w);
            // On failure, the text and both colours are printed, so the unreadable pair can be
            // found.
            EXPECT_GE(ui::ContrastRatio(fore, back), ui::kReadableContrast)
                << state << ": " << text.toStdString() << " " << fore.name().toStdString() << " on "
                << back.name().toStdString();
            ++checked;
        }
        // The count lets the caller make sure the loop found widgets at all and did not pass on
        // nothing.
        return checked;
    };
    EXPECT_GE(checkAll("drawing"), 4) << "Notes, Repeat, Beats, Spaces and their values";
    // Two presses go to selection and back, so the second check covers a drawing state that was
    // restored, not freshly loaded.
    bar.Cmd2_Click(11);
    bar.Cmd2_Click(11);
    EXPECT_GE(checkAll("drawing again"), 4);
}

TEST_F(EditingToolbar, PlayPositionTwiceComesBackAndIsSavedOnlyOnClose) {
    Form2& bar = form2();
    // The key is removed first, so its absence later proves the presses saved nothing.
    settings::DeleteSetting("Playing position");
    bar.Cmd2_Click(9);
    bar.Cmd2_Click(9);
    // Following starts on, so two presses bring it back to on, with the on picture.
    EXPECT_EQ(Shared().Run.ShowPlayPosition, -1);
    EXPECT_TRUE(samePicture(bar.ImgPic(9)->Picture(), editbar::PlayPositionIcon(true)));
    bar.Cmd2_Click(9);
    EXPECT_FALSE(settings::HasSetting("Playing position"));
    // A value that is neither flag is left alone.
    Shared().Run.LoopPlayback = 1;
    bar.Cmd2_Click(10);
    EXPECT_EQ(Shared().Run.LoopPlayback, 1);
    bar.Unload();
    // The third press left following off, and only Unload writes it, as "False".
    EXPECT_EQ(settings::GetSetting("Playing position"), "False");
}

TEST_F(EditingToolbar, ClosingGoesBackToNoteEntryAndSavesPlaceAndBoxesButNotTheLoop) {
    Form2& bar = form2();
    // Selection is entered first, so closing has an edit mode to undo.
    bar.Cmd2_Click(11);
    ASSERT_EQ(Shared().Main.EditMode, 2);
    bar.Text1->SetText("5");
    bar.Text4->SetText("16");
    bar.Text5->SetText("8");
    bar.Text3->SetText("32");
    bar.Cmd2_Click(10);
    // 120 and 80 pixels are saved as 1800 and 1200 twips (× 15).
    bar.MovePx(120, 80, bar.WidthPx(), bar.HeightPx());
    // Clicking the close image unloads the toolbar, running what closing saves.
    bar.imgTitleClose->Click();
    EXPECT_FALSE(ui::IsLoaded<Form2>());
    EXPECT_EQ(Shared().Main.EditMode, 0);
    EXPECT_EQ(Shared().ToolWindowFlags.EditingToolbarOpen, 0);
    const std::pair<const char*, const char*> saved[] = {{"Spaces", "5"},       {"Repeat", "16"},
                                                         {"Beats", "8"},        {"Notes", "32"},
                                                         {"form2 left", "1800"}, {"form2 top", "1200"},
                                                         {"Playing position", "True"}};
    for (const auto& [key, value] : saved) EXPECT_EQ(settings::GetSetting(key), value) << key;
    // The Loop press left looping on (-1), and closing neither resets nor saves it.
    EXPECT_EQ(Shared().Run.LoopPlayback, -1) << "the loop stays as it was, unsaved";
    // form2() loads a new toolbar, which reads the saved Repeat back into its box.
    EXPECT_EQ(form2().Text4->Text(), "16") << "and the next load brings the boxes back";
}

TEST_F(EditingToolbar, OneTrackBoxSetsTheModeItsTooltipAndTheSetting) {
    Form2& bar = form2();
    // The tooltip names the mode, so it starts at the all-tracks text while unticked.
    ASSERT_EQ(bar.Check3->ToolTipText(), "Edit All Tracks");
    bar.Check3->SetValue(1);
    EXPECT_EQ(Shared().Run.CopyonlyOneTrack, -1);
    EXPECT_EQ(bar.Check3->ToolTipText(), "Edit Selected Track Only");
    // The setting is stored as the strings "True" and "False".
    EXPECT_EQ(settings::GetSetting("CopyonlyOneTrack"), "True");
    bar.Check3->SetValue(0);
    EXPECT_EQ(Shared().Run.CopyonlyOneTrack, 0);
    EXPECT_EQ(bar.Check3->ToolTipText(), "Edit All Tracks");
    EXPECT_EQ(settings::GetSetting("CopyonlyOneTrack"), "False");
}

TEST_F(EditingToolbar, HiddenSwitchesSetTheRunFlagsWithoutTouchingTheIcons) {
    Form2& bar = form2();
    // Pictures are taken before, to prove the hidden boxes leave the icons untouched.
    const QImage position = bar.ImgPic(9)->Picture().toImage();
    const QImage loop = bar.ImgPic(10)->Picture().toImage();
    // chkgraphics and loopcheck set the run flags directly, unlike the icon buttons, which also
    // swap pictures.
    bar.chkgraphics->SetValue(0);
    EXPECT_EQ(Shared().Run.ShowPlayPosition, 0);
    bar.loopcheck->SetValue(1);
    EXPECT_EQ(Shared().Run.LoopPlayback, -1);
    EXPECT_EQ(bar.ImgPic(9)->Picture().toImage(), position);
    EXPECT_EQ(bar.ImgPic(10)->Picture().toImage(), loop);
    // Both boxes sit at or past the toolbar's right edge.
    EXPECT_GE(bar.chkgraphics->Left(), bar.WidthPx()) << "kept out of sight";
    EXPECT_GE(bar.loopcheck->Left(), bar.WidthPx());
}

// A mouse move over a control (over the editor of a text box).
void sendMove(QWidget* w) {
    // A text box takes the mouse through its inner QLineEdit, so the move goes to that direct
    // child when there is one.
    if (auto* editor = w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) w = editor;
    // Local point (5, 5) and its global position, with no button held.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

TEST_F(EditingToolbar, HoverShowsTheButtonOverItsIconAndTheSurroundingsHideIt) {
    Form2& bar = form2();
    bar.Show(ui::kModeless, &form1());
    const auto shown = [&bar] {
        std::vector<int> out;
        for (int i = 1; i <= 17; ++i)
            if (bar.Cmd2(i)->isVisible()) out.push_back(i);
        return out;
    };
    // No button shows before any move.
    EXPECT_EQ(shown(), std::vector<int>{});
    sendMove(bar.ImgPic(2));
    EXPECT_EQ(shown(), std::vector<int>{2});
    sendMove(bar.ImgPic(3));
    EXPECT_EQ(shown(), std::vector<int>{3});
    // The move to 6 hides 2 and brings 6, while 3 stays shown.
    sendMove(bar.ImgPic(6));  // only the neighbours go
    EXPECT_EQ(shown(), (std::vector<int>{3, 6}));
    // A move over ToolbCompose hides every shown button.
    sendMove(bar.ToolbCompose);
    EXPECT_EQ(shown(), std::vector<int>{});

    // In the drawing state the editing icons take no mouse: no button shows.
    sendMove(bar.ImgPic(13));
    EXPECT_EQ(shown(), std::vector<int>{});
    bar.Cmd2_Click(11);
    sendMove(bar.ImgPic(13));
    EXPECT_EQ(shown(), std::vector<int>{13});
    // Icon 13 is shown again before each control, so each one is proved to hide it on its own.
    for (ui::Control* around : std::initializer_list<ui::Control*>{bar.Image1, bar.toolbEdit, bar.Frame1, bar.Label1,
                                                                   bar.Text3}) {
        sendMove(bar.ImgPic(13));
        sendMove(around->Widget());
        EXPECT_EQ(shown(), std::vector<int>{}) << around->Name().toStdString();
    }
    // A release on the shown button hides it once its click has run.
    sendMove(bar.ImgPic(8));
    // A left-button release on button 8 at (3, 3). processEvents lets queued work after the click
    // run before the check.
    bar.Cmd2_MouseUp(8, 1, 0, 3, 3);
    QApplication::processEvents();
    EXPECT_EQ(shown(), std::vector<int>{});

    // Icons sit at 40 % of the free width and half the free height.
    for (int i = 1; i <= 17; ++i) {
        const ui::CommandButton* b = bar.Cmd2(i);
        const ui::Image* icon = bar.ImgPic(i);
        EXPECT_EQ(icon->Left(), ui::PixelOf(b->Left() + (b->Width() - icon->Width()) * 0.4)) << i;
        EXPECT_EQ(icon->Top(), ui::PixelOf(b->Top() + (b->Height() - icon->Height()) * 0.5)) << i;
    }
}

TEST_F(EditingToolbar, TheCloseImageLooksPressedWhileHeld) {
    Form2& bar = form2();
    // The resting place, against which the pressed offset is measured.
    const QPoint at(bar.imgTitleClose->Left(), bar.imgTitleClose->Top());
    bar.imgTitleClose->MouseDown(1, 0, 2, 2);
    // While held, the image shifts one unit right and one down.
    EXPECT_EQ(QPoint(bar.imgTitleClose->Left(), bar.imgTitleClose->Top()), at + QPoint(1, 1));
    bar.imgTitleClose->MouseUp(1, 0, 40, 40);  // released outside: still back in place
    EXPECT_EQ(QPoint(bar.imgTitleClose->Left(), bar.imgTitleClose->Top()), at);
    // A release outside the image does not close the toolbar.
    EXPECT_TRUE(ui::IsLoaded<Form2>());
}


// ---- where the toolbar opens

// At their default places the Editing and Setup toolbars never cover each
// other, on the common screens and on the one the tests run on.
TEST_F(EditingToolbar, AtTheirDefaultPlacesTheTwoToolbarsLieApart) {
    Form2& bar = form2();
    // Width and Height are in twips, the same unit PixelsToTwips gives for the screens.
    const double width = bar.Width(), height = bar.Height();
    const struct {
        int widthPx, heightPx;
    } screens[] = {{1600, 1200}, {1920, 1080}, {1280, 1024}, {1366, 768}};
    for (const auto& sc : screens) {
        const double sw = ui::PixelsToTwips(sc.widthPx), sh = ui::PixelsToTwips(sc.heightPx);
        // The Setup toolbar is placed first from its design size. The Editing toolbar's place is
        // then computed with that box to keep clear of it.
        const WindowBox setup = SetupToolbarOwnPlace(sw, sh, ui::PixelsToTwips(Form3::kDesignWidth),
                                                                 ui::PixelsToTwips(Form3::kDesignHeight));
        const WindowBox edit = EditingToolbarOwnPlace(sw, sh, width, height, setup);
        const std::string at = std::to_string(sc.widthPx) + "x" + std::to_string(sc.heightPx);
        EXPECT_FALSE(edit.Overlaps(setup)) << at;
        // The Editing toolbar must fit the screen's height from top to bottom.
        EXPECT_GE(edit.top, 0) << at;
        EXPECT_LE(edit.top + edit.height, sh) << at;
        // Avoiding the Setup toolbar may move only the top, and the left edge still follows
        // DefaultLeft.
        EXPECT_EQ(edit.left, editbar::DefaultLeft(sw, width)) << at << ": the left edge keeps its rule";
    }
    // The windows themselves, with no place stored.
    form3();
    const WindowBox setup{form3().Left(), form3().Top(), form3().Width(), form3().Height()};
    const WindowBox edit{bar.Left(), bar.Top(), bar.Width(), bar.Height()};
    EXPECT_FALSE(edit.Overlaps(setup));
}

// Without a window manager a press on a tool window does not move the
// system's focus at once: the main window keeps it while the press runs. The
// play the press starts disables the grid that held the focus, and the focus
// moving on inside the main window is no activation of it (which would stop
// the play): the play goes on to its last note.
TEST_F(EditingToolbar, APressOnItStartsAPlayThatGoesOnWhileTheMainWindowKeepsTheFocus) {
    Form1& w = form1();
    Form2& bar = form2();
    bar.Show(ui::kModeless, &w);
    w.activateWindow();
    // Waits up to 1000 rounds of the event loop for the main window to become active.
    for (int i = 0; i < 1000 && QApplication::activeWindow() != &w; ++i) QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &w);
    // Tells the code the main window became active.
    ui::NotifyWindowActivated(w);
    // The grid holds the focus, so the play the press starts disables the focused widget.
    w.MusicBox->SetFocus();
    ASSERT_TRUE(w.MusicBox->Widget()->hasFocus());
    note(0, 0, 0, 67);
    // Notes at columns 0 and 3. The last check looks for the column-3 note, showing the play
    // reached its end.
    note(0, 3, 3, 55);
    clearMidiLog();

    QWidget* play = bar.ImgPic(4)->Widget();
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, play->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press goes straight to the icon's widget and starts no click of its own, so the click is
    // made by hand next.
    QApplication::sendEvent(play, &press);
    bar.Cmd2_Click(4);  // the click the press makes
    const QStringList calls = midiCalls();
    EXPECT_TRUE(calls.contains("short 90 48 7F")) << calls.join(" | ").toStdString();  // column 3
    // No "close" in the log shows the MIDI output was not shut, so the play was not stopped by the
    // focus moving.
    EXPECT_FALSE(calls.contains("close")) << calls.join(" | ").toStdString();
}

}  // namespace
}  // namespace zl
