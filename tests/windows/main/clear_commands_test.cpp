/*
 * Checks the main window's clear commands and its track-instrument command by seeding the shared
 * score, running the command, then reading the cells back. The putNote helper writes a note the
 * way these grids store one: the onset row in the first column, and the row plus 1000 in each
 * following column. It puts the instrument at the onset, volume and pan one column later, and a
 * chord mark in row track + 1. Each test builds the main window with form1() and then works on the
 * state reached through Shared().
 */
#include "support/main_window_fixture.h"
#include "windows/tools/form3.h"

using namespace zl;
using zl::testing::MainWindowTest;

namespace {

void putNote(SharedState& s, int track, int column, int row, int length) {
    s.Score.NoteArray.set(track, column, row);
    for (int i = 1; i < length; ++i) s.Score.NoteArray.set(track, column + i, row + 1000);
    s.Score.InstrumentArray.set(track, column, 40);
    s.Score.VolumeArray.set(track, column + 1, 90);
    s.Score.PanArray.set(track, column + 1, 10);
    s.Score.ChordArray.set(track + 1, column, 3);
}

}  // namespace

TEST_F(MainWindowTest, ClearAllEmptiesTheScoreAndPutsEveryDefaultBack) {
    form1();
    SharedState& s = Shared();
    putNote(s, 2, 10, 60, 3);
    // A note at the song's last column checks that the clear reaches the end of the arrays, not
    // only the columns near the start.
    putNote(s, 12, s.Score.SongLength, 60, 1);
    s.Score.ChordArray.set(0, 5, 7);
    s.Run.SelectionStart = 3;
    s.Run.SelectionEnd = 9;
    s.Score.TracksInUse = 6;
    form1().ClearAll();
    for (int t = 0; t <= 12; ++t) {
        // Columns 10 and 11 are the first note's onset and first continuation, where its volume
        // and pan were written. The last column holds the other note.
        for (int c : {0, 10, 11, static_cast<int>(s.Score.SongLength)}) {
            EXPECT_EQ(s.Score.NoteArray.get(t, c), -1);
            EXPECT_EQ(s.Score.InstrumentArray.get(t, c), 0);
            EXPECT_EQ(s.Score.VolumeArray.get(t, c), 127);
            EXPECT_EQ(s.Score.PanArray.get(t, c), 64);
            EXPECT_EQ(s.Score.ChordArray.get(t + 1, c), 0);
        }
        EXPECT_EQ(s.Score.TrackUsed.get(t), 0) << t;  // the toolbar is hidden
    }
    EXPECT_EQ(s.Run.SelectionStart, -1);
    EXPECT_EQ(s.Run.SelectionEnd, -1);
    EXPECT_EQ(s.Score.TracksInUse, 1);
    EXPECT_EQ(s.Main.Busy, 0);
    EXPECT_EQ(s.Main.FirstVisibleColumn, 0);
}

TEST_F(MainWindowTest, ClearEffectsKeepsTheNotesAndGivesEveryCellTheCurrentInstrument) {
    form1();
    SharedState& s = Shared();
    putNote(s, 2, 10, 60, 3);
    s.Score.ChordArray.set(0, 5, 7);
    s.Score.ChordArray.set(14, 5, 7);
    s.Run.CurrentInstrument = 33;
    form1().ClearEffects();
    EXPECT_EQ(s.Score.NoteArray.get(2, 10), 60);
    EXPECT_EQ(s.Score.NoteArray.get(2, 12), 1060);
    // Column 500 lies far from any note, so these checks show that cells away from notes take the
    // current instrument too, not only the note onsets.
    for (int t : {0, 2, 9, 12}) EXPECT_EQ(s.Score.InstrumentArray.get(t, 500), 33);
    EXPECT_EQ(s.Score.VolumeArray.get(2, 11), 127);
    EXPECT_EQ(s.Score.ChordArray.get(3, 10), 0);
    // Row 0 and rows 14 and 15 carry no track's marks and are left alone.
    EXPECT_EQ(s.Score.ChordArray.get(0, 5), 7);
    EXPECT_EQ(s.Score.ChordArray.get(14, 5), 7);
}

TEST_F(MainWindowTest, ClearAllWithTheSetupToolbarShownResetsItAndSoundsTheTestNote) {
    // Saving the setting before form1() builds the window makes the Setup toolbar show at
    // start-up, so ClearAll has its checkboxes and tempo label to reset.
    settings::SaveSetting("Form3", "True");
    form1();
    SharedState& s = Shared();
    s.ToolWindowFlags.SetupToolbarOpen = -1;
    form3().Ch(3)->SetValue(1);
    form3().Chkstrum(5)->SetValue(1);
    form3().TempoLabel->SetCaption("500");
    // Setting the tempo label's caption also sets the score's tempo, so the reset can be seen in
    // both the label and the score.
    ASSERT_EQ(s.Score.Tempo, 500);
    clearMidiLog();
    form1().ClearAll();
    EXPECT_EQ(s.Score.Tempo, 100);
    EXPECT_EQ(form3().TempoLabel->Caption(), "100") << "the label shows the tempo in force";
    EXPECT_EQ(form3().Ch(3)->Value(), 0);
    EXPECT_EQ(form3().Chkstrum(5)->Value(), 0);
    EXPECT_TRUE(form3().TrackSel(0)->Value());
    EXPECT_EQ(s.Score.TrackUsed.get(0), -1);
    // Busy is set while clearing, so the track selection lets the user hear
    // track 0's instrument: key 60 for a quarter of a second.
    EXPECT_TRUE(zl::testing::InOrder(midiCalls(), {"short C0 18 00", "short 90 3C 7F", "short 80 3C 00"}))
        << midiCalls().join(" | ").toStdString();
}

TEST_F(MainWindowTest, TheTrackInstrumentGoesToTheSelectedNotesOfTheCurrentTrack) {
    form1();
    SharedState& s = Shared();
    struct Case { int16_t track; int16_t selStart; int16_t instrument; QStringList sent; };
    // For a melodic track the command sends bank select 0 and program 24 on the track's channel.
    // With a selection, onset 12 and continuation 15, both inside 10..20, get the instrument.
    // Without one they keep theirs, 40 and 0. Track 10 takes drum sound 130 instead and sends
    // nothing.
    const Case cases[] = {
        {2, 10, 24, {"short B2 00 00", "short B2 20 00", "short C2 18 00"}},
        {2, -1, 24, {"short B2 00 00", "short B2 20 00", "short C2 18 00"}},
        {10, 10, 130, {}},  // a drum sound only sets the percussion state
    };
    for (const Case& c : cases) {
        // ClearAll before each case empties the score so no case sees another's cells. The log is
        // cleared after it so only the command's own sends are compared.
        form1().ClearAll();
        putNote(s, c.track, 12, 60, 4);
        s.Score.InstrumentArray.set(c.track, 40, 7);
        s.Score.NoteArray.set(c.track, 40, 50);
        s.Run.CurrentTrack = c.track;
        s.Run.CurrentInstrument = 24;
        s.Run.CurrentDrumSound = 130;
        s.Run.SelectionStart = c.selStart;
        s.Run.SelectionEnd = 20;
        clearMidiLog();
        form1().Command9_Click();
        const int16_t inSelection = c.selStart > -1 ? c.instrument : 40;
        EXPECT_EQ(s.Score.InstrumentArray.get(c.track, 12), inSelection) << c.track;
        EXPECT_EQ(s.Score.InstrumentArray.get(c.track, 15), c.selStart > -1 ? c.instrument : 0) << c.track;
        EXPECT_EQ(s.Score.InstrumentArray.get(c.track, 40), 7) << "outside the selection";
        EXPECT_EQ(s.Score.TrackInstrument.get(c.track), c.instrument);
        EXPECT_EQ(midiCalls(), c.sent);  // Busy is clear: no test note
    }
    EXPECT_TRUE(s.Score.TrackIsPercussion.get(10));
    // The drum key is the drum sound less 93, so 130 gives 37.
    EXPECT_EQ(s.Score.TrackDrumKey.get(10), 37);
}
