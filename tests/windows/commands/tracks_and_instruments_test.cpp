// Track selection from the main window's labels, the melodic instrument and
// drum sound applied to the selection and the track, one note's instrument
// through the chooser, and the chord type in use.
#include <QTimer>
#include <algorithm>
#include <functional>

#include "support/main_window_fixture.h"
#include "core/score/command_bar_tables.h"
#include "core/base/message_box.h"
#include "windows/tools/form3.h"
#include "windows/tools/form5.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {

// SetUp removes both stored instrument settings and the chosen names and program, so each test
// starts with no remembered instrument. The selection is set to none only after form1(), so
// whatever the window leaves there on loading is overwritten.
class Tracks : public testing::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        settings::DeleteSetting("Intrumentval");
        settings::DeleteSetting("Intrumentval2");
        SharedState& s = Shared();
        s.Run.CurrentInstrumentName.clear();
        s.Run.CurrentDrumName.clear();
        s.ChosenProgram = 0;
        s.ChosenProgramName.clear();
        form1();
        s.Run.SelectionStart = -1;
        s.Run.SelectionEnd = -1;
    }
    void TearDown() override {
        // The chooser is unloaded before the base teardown, so the next test does not find it
        // still loaded.
        if (ui::IsLoaded<FrmInst>()) frmInst().Unload();
        MainWindowTest::TearDown();
    }

    // Runs `act` on the chooser once it is shown modally (inside its loop).
    static void whenChooserShows(std::function<void(FrmInst&)> act) {
        // A zero-delay timer runs on the next event-loop pass, which inside a modal chooser is the
        // chooser's own loop. Until the chooser is visible, the callback queues itself again. This
        // helper must be called before the action that opens the chooser, because that action only
        // returns once the chooser has closed.
        QTimer::singleShot(0, [act] {
            FrmInst& chooser = frmInst();
            if (!chooser.isVisible()) return whenChooserShows(act);
            act(chooser);
        });
    }
};

TEST_F(Tracks, LabelsCarryTheirTrackNumbersAndHoveringNamesTheChannel) {
    Form1& w = form1();
    // Twelve labels exist, none of them at index 9. Up to index 8 the caption is index + 1, and
    // from index 10 on it is the index itself.
    EXPECT_EQ(w.Label8.Count(), 12);
    EXPECT_EQ(w.Label8(9), nullptr);
    const struct {
        int index;
        const char* caption;
    } cases[] = {{0, "1"}, {3, "4"}, {8, "9"}, {10, "10"}, {11, "11"}, {12, "12"}};
    for (const auto& c : cases) {
        ui::Label* label = w.Label8(c.index);
        ASSERT_TRUE(label) << c.index;
        EXPECT_EQ(label->Caption(), c.caption);
        label->MouseMove(0, 0, 2, 2);  // hovering, through the label's own hook
        EXPECT_EQ(label->ToolTipText(), QString("Click to change to Channel ") + c.caption);
    }
}

TEST_F(Tracks, LabelColoursAreTheSetupToolbarsTrackColours) {
    Form1& w = form1();
    w.Label8.ForEach([&](int t, ui::Label& label) {
        EXPECT_EQ(label.BackColor(), form3().TrackSel(t)->BackColor()) << t;
    });
}

// Luminance contrast of text on its background; 4.5 to 1 and more reads well
// at the labels' small size.
double contrast(const QColor& a, const QColor& b) {
    const double la = ui::RelativeLuminance(a), lb = ui::RelativeLuminance(b);
    // The ratio is (lighter + 0.05) / (darker + 0.05), which runs from 1 for equal colours to 21
    // for black on white (1.05 / 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(Tracks, EveryTrackNumberIsReadableOnItsColour) {
    Form1& w = form1();
    w.Label8.ForEach([&](int t, ui::Label& label) {
        // Each label is also clicked, so the current-track labels on the main window and on Form5
        // are checked in that track's colour.
        EXPECT_GE(contrast(label.ForeColor(), label.BackColor()), 4.5) << "track label " << t;
        label.Click();
        EXPECT_GE(contrast(w.LblTrk->ForeColor(), w.LblTrk->BackColor()), 4.5) << "current track " << t;
        EXPECT_GE(contrast(form5().LblTrk->ForeColor(), form5().LblTrk->BackColor()), 4.5)
            << "note properties, track " << t;
    });
}

TEST_F(Tracks, ClickingALabelSelectsItsTrackEverywhere) {
    Form1& w = form1();
    SharedState& s = Shared();
    // The Beatbox is hidden first, so seeing it visible afterwards shows that the click made it
    // visible.
    w.Beatbox->SetVisible(false);
    w.Label8(10)->Click();  // the label's own click hook
    EXPECT_EQ(s.Run.CurrentTrack, 10);
    EXPECT_EQ(w.LblTrk->Caption(), "10");
    EXPECT_EQ(w.LblTrk->BackColor(), w.Label8(10)->BackColor());
    EXPECT_EQ(form5().LblTrk->BackColor(), w.Label8(10)->BackColor());
    EXPECT_TRUE(w.Beatbox->Visible());
    EXPECT_EQ(s.Score.TrackUsed.get(10), -1);
    // SelectedTrackNumber is one more than the track, while NoteTrackArgument is the track itself.
    EXPECT_EQ(s.Main.SelectedTrackNumber, 11);
    EXPECT_EQ(s.Main.NoteTrackArgument, 10);
    EXPECT_EQ(s.Main.CurrentTrackColor, s.Main.TrackColor.get(10));
    Form3& setup = form3();
    EXPECT_TRUE(setup.TrackSel(10)->Value());
    EXPECT_FALSE(setup.TrackSel(0)->Value());
    EXPECT_EQ(setup.TrackHide(10)->Picture().cacheKey(), setup.Image3->Picture().cacheKey());
    // The volume heading, once the Setup toolbar has one.
    if (auto* heading = setup.Named<ui::Label>("Label15")) {
        EXPECT_EQ(heading->Caption(), "Ch #11 Volume");
    }
}

// Selecting track 9 still sets the current track and shows the caption 9 + 1 = "10". Because there
// is no label at index 9, there is no colour to copy, so the previous one stays.
TEST_F(Tracks, TrackNineHasNoLabelSoTheCurrentTrackKeepsItsColour) {
    Form1& w = form1();
    w.Label8_Click(3);
    const QColor before = w.LblTrk->BackColor();
    w.Label8_Click(9);
    EXPECT_EQ(w.LblTrk->Caption(), "10");
    EXPECT_EQ(w.LblTrk->BackColor(), before);
    EXPECT_EQ(Shared().Run.CurrentTrack, 9);
}

// Indices 13 and −1 and a TrackSel of 40 are all ignored, so track 2 stays current with caption
// "3".
TEST_F(Tracks, ANumberOutsideTheTracksChangesNothing) {
    Form1& w = form1();
    w.Label8_Click(2);
    w.Label8_Click(13);
    w.Label8_Click(-1);
    w.TrackSel_Click(40);
    EXPECT_EQ(Shared().Run.CurrentTrack, 2);
    EXPECT_EQ(w.LblTrk->Caption(), "3");
}

TEST_F(Tracks, OnlyMelodicTracksCountAsTracksInUse) {
    Form1& w = form1();
    SharedState& s = Shared();
    s.Score.TracksInUse = 1;
    // Track 5 raises the count from 1 to 5. Track 10 leaves it at 5 even though it is larger, and
    // track 3 leaves it because it is lower.
    w.TrackSel_Click(5);
    EXPECT_EQ(s.Score.TracksInUse, 5);
    w.TrackSel_Click(10);
    EXPECT_EQ(s.Score.TracksInUse, 5);
    w.TrackSel_Click(3);
    EXPECT_EQ(s.Score.TracksInUse, 5);  // it only grows
}

TEST_F(Tracks, MelodicInstrumentGoesToTheSelectionsNotesAndTheTrack) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Label8_Click(2);
    s.Run.CurrentInstrumentName = "Violin";
    s.Run.CurrentInstrument = 40;
    s.Score.NoteArray.set(2, 4, 60);
    // 1060 in column 6 marks a held cell. It gets the instrument like the onset in column 4, while
    // the empty column 5 between them keeps 0.
    s.Score.NoteArray.set(2, 6, 1060);  // a held cell counts as a note cell
    s.Score.NoteArray.set(3, 4, 60);    // another track's note stays
    s.Run.SelectionStart = 4;
    s.Run.SelectionEnd = 6;
    clearMidiLog();
    w.Combo1_Click();
    EXPECT_EQ(s.Score.InstrumentArray.get(2, 4), 40);
    EXPECT_EQ(s.Score.InstrumentArray.get(2, 5), 0);
    EXPECT_EQ(s.Score.InstrumentArray.get(2, 6), 40);
    EXPECT_EQ(s.Score.InstrumentArray.get(3, 4), 0);
    EXPECT_EQ(s.Score.TrackInstrument.get(2), 40);
    EXPECT_EQ(s.Main.ActiveInstrument, 40);
    // The program change on channel C2 carries 28 hex, which is 40, the chosen instrument.
    EXPECT_TRUE(midiCalls().contains("short C2 28 00"));
}

TEST_F(Tracks, MelodicInstrumentOnAPercussionTrackOnlyBecomesTheActiveOne) {
    Form1& w = form1();
    SharedState& s = Shared();
    // On track 11 the instrument only becomes the active one: the track keeps its instrument and
    // no MIDI is sent.
    w.Label8_Click(11);
    const int16_t trackInstrument = s.Score.TrackInstrument.get(11);
    s.Run.CurrentInstrumentName = "Cello";
    s.Run.CurrentInstrument = 42;
    clearMidiLog();
    w.Combo1_Click();
    EXPECT_EQ(s.Main.ActiveInstrument, 42);
    EXPECT_EQ(s.Score.TrackInstrument.get(11), trackInstrument);
    EXPECT_TRUE(midiCalls().isEmpty());
}

TEST_F(Tracks, WithoutANameTheStoredInstrumentsAreUsedAndValidated) {
    Form1& w = form1();
    SharedState& s = Shared();
    const struct {
        const char* stored;
        int16_t program;
        const char* storedDrum;
        int16_t drum;
    } cases[] = {{nullptr, 24, nullptr, 128}, {"41", 41, "174", 174}, {"300", 24, "90", 128}, {"x", 24, "175", 128}};
    for (const auto& c : cases) {
        // A null value deletes the key, so the "none" case really has nothing stored.
        for (auto [key, value] : {std::pair{"Intrumentval", c.stored}, std::pair{"Intrumentval2", c.storedDrum}}) {
            if (value)
                settings::SaveSetting(key, value);
            else
                settings::DeleteSetting(key);
        }
        // The names were cleared in SetUp, so both handlers fall back to the stored settings.
        w.Combo1_Click();
        w.Combo5_Click();
        EXPECT_EQ(s.Run.CurrentInstrument, c.program) << (c.stored ? c.stored : "none");
        EXPECT_EQ(s.Run.CurrentDrumSound, c.drum) << (c.storedDrum ? c.storedDrum : "none");
        EXPECT_EQ(s.Main.LastDrumChoice, c.drum);
        // The active instrument ends as the drum because Combo5_Click runs after Combo1_Click.
        EXPECT_EQ(s.Main.ActiveInstrument, c.drum);
    }
}

TEST_F(Tracks, DrumSoundMakesAPercussionTrackWithItsKey) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Label8_Click(10);
    s.Run.CurrentDrumName = "Low Tom";
    s.Run.CurrentDrumSound = 128 + 10;
    s.Score.NoteArray.set(10, 8, 40);
    s.Run.SelectionStart = 8;
    s.Run.SelectionEnd = 9;
    w.Combo5_Click();
    EXPECT_EQ(s.Score.InstrumentArray.get(10, 8), 138);
    // Only the note cell in the selection gets the drum. Column 9 has no note and keeps 0.
    EXPECT_EQ(s.Score.InstrumentArray.get(10, 9), 0);
    EXPECT_EQ(s.Score.TrackInstrument.get(10), 138);
    EXPECT_TRUE(s.Score.TrackIsPercussion.get(10));
    EXPECT_EQ(s.Score.TrackDrumKey.get(10), 45);
}

TEST_F(Tracks, ChoosingAProgramForOneNoteSendsItAndWritesThatNotesCell) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Label8_Click(2);
    w.LblNote->SetCaption("17");
    clearMidiLog();
    // This is registered before Text5_DblClick, because that call blocks in the chooser's modal
    // loop. ChooseForNote is −1 while the chooser is open and 0 once it has returned.
    whenChooserShows([](FrmInst& chooser) {
        EXPECT_EQ(Shared().ChooseForNote, -1);
        chooser.LstInstruments->SetListIndex(40);
        chooser.CmdOk_Click();
    });
    w.Text5_DblClick();
    EXPECT_EQ(s.ChooseForNote, 0);
    // The note caption "17" addresses column 16.
    EXPECT_EQ(s.Score.InstrumentArray.get(2, 16), 40);
    EXPECT_EQ(w.Text5->Text(), "Violin");
    EXPECT_EQ(form5().Text5->Text(), "Violin");
    const QStringList calls = midiCalls();
    const qsizetype change = calls.indexOf("short C2 28 00");
    ASSERT_GE(change, 0) << calls.join(" | ").toStdString();
    // The program change for the note is followed straight away by a reset of the output.
    EXPECT_EQ(calls.value(change + 1), "reset");
    EXPECT_NE(s.Run.CurrentInstrument, 40);  // the track's instrument stays
}

TEST_F(Tracks, ClosingTheChooserWithoutAChoiceChangesNothing) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Label8_Click(2);
    w.LblNote->SetCaption("17");
    whenChooserShows([](FrmInst& chooser) {
        chooser.LstInstruments->SetListIndex(40);
        chooser.CmdOk_Click();
    });
    w.Text5_DblClick();
    // The first, real choice wrote 40, so a 0 written later for another note can be told apart
    // from no change.
    ASSERT_EQ(s.Score.InstrumentArray.get(2, 16), 40);

    // Another note, then the chooser closed twice without a choice.
    w.LblNote->SetCaption("31");
    // The two lambdas are two ways of closing the chooser without a choice: its Cancel button, and
    // hiding the window.
    const std::function<void(FrmInst&)> withoutChoice[] = {[](FrmInst& c) { c.CmdCancel_Click(); },
                                                          [](FrmInst& c) { c.Hide(); }};
    for (const auto& close : withoutChoice) {
        clearMidiLog();
        whenChooserShows(close);
        w.Text5_DblClick();
        // Caption "31" addresses column 30, which stays 0.
        EXPECT_EQ(s.Score.InstrumentArray.get(2, 30), 0);
        // The main window, active again once the chooser went, reopens the
        // output with the track's own instrument (24); the chooser sends no
        // program change of its own.
        for (const QString& change : midiCalls().filter("short C2"))
            EXPECT_EQ(change, "short C2 18 00") << midiCalls().join(" | ").toStdString();
        EXPECT_EQ(s.ChooseForNote, 0);
    }
}

TEST_F(Tracks, ChoosingADrumForOneNoteWritesTheDrumWithoutAProgramChange) {
    Form1& w = form1();
    SharedState& s = Shared();
    // This selects track 10.
    w.Label8_Click(9 + 1);
    w.LblNote->SetCaption("5");
    clearMidiLog();
    whenChooserShows([](FrmInst& chooser) {
        chooser.LstInstruments2->SetListIndex(46);
        chooser.LstInstruments2_DblClick();
    });
    w.Text5_DblClick();
    // Drum list row 46 gives sound 128 + 46 = 174. It is written to the note's cell (caption "5",
    // column 4) and to the track.
    EXPECT_EQ(s.Run.CurrentDrumSound, 174);
    EXPECT_EQ(s.Score.InstrumentArray.get(10, 4), 174);
    EXPECT_EQ(w.Text5->Text(), "Open Triangle");
    EXPECT_EQ(s.Score.TrackInstrument.get(10), 174);
    EXPECT_TRUE(midiCalls().contains("reset"));
    // A program change for track 10 would start "short CA", and none is sent.
    EXPECT_TRUE(midiCalls().filter("short CA").isEmpty());  // no program change on the track's channel
}

TEST_F(Tracks, TheInstrumentButtonOpensTheChooserForTheNote) {
    Form1& w = form1();
    w.Label8_Click(1);
    w.LblNote->SetCaption("3");
    whenChooserShows([](FrmInst& chooser) {
        chooser.LstInstruments->SetListIndex(0);
        chooser.LstInstruments_DblClick();
    });
    w.CmdInst_Click();
    // Program 0 equals an empty cell's value, so the instrument name shown is what proves the
    // choice went through.
    EXPECT_EQ(Shared().Score.InstrumentArray.get(1, 2), 0);
    EXPECT_EQ(w.Text5->Text(), "Acoustic Grand Piano");
}

TEST_F(Tracks, ChordListTakesTheNotePropertiesRowWithMissingTonesMarked) {
    Form1& w = form1();
    SharedState& s = Shared();
    const struct {
        int row;
        std::array<int16_t, 3> want;
    } cases[] = {{0, {-1, -1, -1}}, {1, {4, 7, 12}}, {6, {-12, -1, -1}}, {7, {-12, 12, -1}}};
    for (const auto& c : cases) {
        form5().Combo3->SetListIndex(c.row);  // runs the main window's handler
        EXPECT_EQ((std::array<int16_t, 3>{s.Run.ChordIntervals.get(0), s.Run.ChordIntervals.get(1), s.Run.ChordIntervals.get(2)}),
                  c.want)
            << c.row;
    }
    const QString caption = w.Label7->Caption();
    // The main list takes the Form5 row last set (7), so its first tone is −12 rather than row
    // 3's, and the chord caption does not change.
    w.Combo3->SetListIndex(3);  // the main list reads the other window's row
    EXPECT_EQ(s.Run.ChordIntervals.get(0), -12);
    EXPECT_EQ(w.Label7->Caption(), caption);
}

TEST_F(Tracks, SelectChordSetsTheExactOffsetsAndTheChordName) {
    Form1& w = form1();
    SharedState& s = Shared();
    // SelectChord writes exact offsets, so row 0 gives 0s where the list path gives −1s.
    w.SelectChord(0);
    EXPECT_EQ(s.Run.ChordIntervals.get(0), 0);
    EXPECT_EQ(s.Run.ChordIntervals.get(2), 0);
    EXPECT_EQ(w.Label7->Caption(), "1 note: 5C ");
    w.SelectChord(2);
    EXPECT_EQ(w.Label7->Caption(), "4 note chord: 5C 5D#  5G 6C");
    EXPECT_EQ(s.Run.ChordIntervals.get(1), 7);
    w.SelectChord(5);
    EXPECT_EQ((std::array<int16_t, 3>{s.Run.ChordIntervals.get(0), s.Run.ChordIntervals.get(1), s.Run.ChordIntervals.get(2)}),
              (std::array<int16_t, 3>{3, 6, 10}));
    // Rows 8 and −1 are ignored, so type 5's offsets and caption remain.
    w.SelectChord(8);
    w.SelectChord(-1);
    EXPECT_EQ(s.Run.ChordIntervals.get(0), 3);
    EXPECT_EQ(w.Label7->Caption(), "4 note chord: 5C 5D# 5F# 5A#");
}

TEST_F(Tracks, APlayedChordNoteShowsItsTypeInTheChordListWithoutRunningTheList) {
    Form1& w = form1();
    SharedState& s = Shared();
    // Row 7's tones are −12, 12, −1, so a run of the list's handler would be visible in the checks
    // below.
    form5().Combo3->SetListIndex(7);  // the row the list's handler would take
    // Row 1 of ChordArray belongs to track 0, one above the track.
    s.Score.ChordArray.set(1, 6, 5);   // track 0, column 6: chord type 5
    s.Main.PlayColumn = 6;
    w.StartNote(60, 0);
    w.StopNote(60, 0);
    EXPECT_EQ(w.Combo3->ListIndex(), 5);
    // The played type's tones, not those of the note-properties row.
    EXPECT_EQ((std::array<int16_t, 3>{s.Run.ChordIntervals.get(0), s.Run.ChordIntervals.get(1), s.Run.ChordIntervals.get(2)}),
              (std::array<int16_t, 3>{3, 6, 10}));
    EXPECT_EQ(w.Label7->Caption(), "4 note chord: 5C 5D# 5F# 5A#");
    // The list still answers a choice afterwards.
    w.Combo3->SetListIndex(1);
    // The list's handler still runs afterwards and takes Form5's row 7, whose first tone is −12.
    EXPECT_EQ(s.Run.ChordIntervals.get(0), -12);
}

}  // namespace
}  // namespace zl
