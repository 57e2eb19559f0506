// Mouse entry on the percussion grid, driven through its handlers with
// literal arguments: track switching, drum notes, erasing, the band's height
// and the drum-name tooltip.
#include "grid_window_fixture.h"

#include "windows/tools/frminst.h"

namespace zl {
namespace {

using PercussionEntry = testing::GridWindowTest;

// Each 12-pixel view column maps x to a column, so x 30 is view column 2 and x 66 is view column
// 5. With the view at column 40 these become 42 and 45. The first press on the band makes track 8
// current, marks it as a percussion track, and gives it the current drum sound.
TEST_F(PercussionEntry, PressDragReleaseSelectsTrackEightAndStoresTheDrumNote) {
    Form1& w = form1();
    SharedState& s = Shared();
    view(40, 42);
    w.Beatbox_MouseDown(1, 0, 30, 6);  // view cell (2, 0)
    EXPECT_EQ(s.Run.CurrentTrack, 8);
    EXPECT_TRUE(form3().TrackSel(8)->Value());
    EXPECT_TRUE(s.Score.TrackIsPercussion.get(8));
    EXPECT_EQ(s.Score.TrackInstrument.get(8), s.Run.CurrentDrumSound);
    // The preview: row 9's effects and the drum's key on channel 10.
    const QStringList calls = midiCalls();
    ASSERT_GE(calls.size(), 5);
    // Modulation, pan, reverb and chorus go out on channel 10 before the note-on. The note-on's
    // key is the drum sound less 93, so sound 130 sounds key 37.
    EXPECT_EQ(calls.mid(calls.size() - 5),
              (QStringList{"short B9 01 00", "short B9 0A 40", "short B9 5B 00", "short B9 5D 00",
                           QString::asprintf("short 99 %02X 7F", s.Run.CurrentDrumSound - 93)}));

    w.Beatbox_MouseMove(1, 0, 66, 6);
    w.Beatbox_MouseUp(1, 0, 66, 6);
    // Band row 0 is stored as 42, and each cell after the onset holds the row plus 1000. The note
    // spans from the press column to the release column, both included.
    EXPECT_EQ(s.Score.NoteArray.get(8, 42), 42);
    for (int c = 43; c <= 45; ++c) EXPECT_EQ(s.Score.NoteArray.get(8, c), 1042) << c;
    EXPECT_EQ(s.Score.NoteArray.get(8, 46), -1);
    for (int c = 42; c <= 45; ++c) EXPECT_EQ(s.Score.InstrumentArray.get(8, c), s.Run.CurrentDrumSound) << c;
    EXPECT_EQ(midiCalls().last(), "reset");
    EXPECT_EQ(beatPixel(40, 5), trackColour(8));  // the note bar on the band's first row
}

TEST_F(PercussionEntry, EnteringOverAnOlderNoteAndErasingWithTheRightButton) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Beatbox_MouseDown(1, 0, 2 * 12 + 2, 14);  // row 1 from column 2 ...
    w.Beatbox_MouseUp(1, 0, 9 * 12 + 2, 14);    // ... to 9
    w.Beatbox_MouseDown(1, 0, 1 * 12 + 2, 14);  // a new note over 1..4
    w.Beatbox_MouseUp(1, 0, 4 * 12 + 2, 14);
    // Column 5, which was a continuation of the older note, becomes an onset, so the older note's
    // remainder 5..9 stands as a note of its own.
    EXPECT_EQ(s.Score.NoteArray.get(8, 4), 1043);
    EXPECT_EQ(s.Score.NoteArray.get(8, 5), 43);  // the rest of the older note stands alone
    EXPECT_EQ(s.Score.NoteArray.get(8, 9), 1043);

    // A right press on a held cell erases that note from its onset on.
    s.Score.VolumeArray.set(8, 6, 50);
    // The press finds the onset of the note under it, column 5, and clears through that note's
    // end. Column 4 of the newer note and the volume cells are left as they were.
    w.Beatbox_MouseDown(2, 0, 7 * 12 + 2, 14);
    for (int c = 5; c <= 9; ++c) EXPECT_EQ(s.Score.NoteArray.get(8, c), -1) << c;
    EXPECT_EQ(s.Score.NoteArray.get(8, 4), 1043);
    EXPECT_EQ(s.Score.VolumeArray.get(8, 6), 50);

    // A release left of the press writes a one-column note.
    w.Beatbox_MouseDown(1, 0, 20 * 12 + 2, 2);
    w.Beatbox_MouseUp(1, 0, 15 * 12 + 2, 2);
    EXPECT_EQ(s.Score.NoteArray.get(8, 20), 42);
    EXPECT_EQ(s.Score.NoteArray.get(8, 21), -1);
}

TEST_F(PercussionEntry, NoDrumChosenOrPlayingOnlySwitchesTheTrack) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Beatbox_MouseDown(1, 0, 30, 6);  // onto track 8
    w.Beatbox_MouseUp(1, 0, 30, 6);
    ClearNoteArrays(s.Score);
    // With LastDrumChoice at 0, the press leaves GridPressed unset and the release stores nothing.
    s.Main.LastDrumChoice = 0;
    s.Main.GridPressed = 0;
    w.Beatbox_MouseDown(1, 0, 30, 6);
    EXPECT_EQ(s.Main.GridPressed, 0);
    w.Beatbox_MouseUp(1, 0, 30, 6);
    EXPECT_EQ(s.Score.NoteArray.get(8, 2), -1);

    s.Main.LastDrumChoice = s.Run.CurrentDrumSound;
    // A play in progress also blocks entry, and the flag is set back to 0 afterwards.
    s.Run.ScorePlaying = -1;
    w.Beatbox_MouseDown(1, 0, 30, 6);
    w.Beatbox_MouseUp(1, 0, 30, 6);
    EXPECT_EQ(s.Score.NoteArray.get(8, 2), -1);
    s.Run.ScorePlaying = 0;
}

TEST_F(PercussionEntry, TestBoxSoundsTheDrumAndEntersNothing) {
    Form1& w = form1();
    ASSERT_TRUE(w.Check4);
    w.Beatbox_MouseDown(1, 0, 30, 6);
    w.Beatbox_MouseUp(1, 0, 30, 6);
    ClearNoteArrays(Shared().Score);
    w.Check4->SetValue(1);
    clearMidiLog();
    w.Beatbox_MouseDown(1, 0, 30, 6);
    EXPECT_TRUE(midiCalls().last().startsWith("short 99 "));
    w.Beatbox_MouseUp(1, 0, 66, 6);
    EXPECT_EQ(midiCalls().last(), "reset");
    EXPECT_EQ(Shared().Score.NoteArray.get(8, 2), -1);
}

TEST_F(PercussionEntry, RightReleaseSetsTheBandHeightAndTheTooltipNamesTheDrum) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Beatbox_MouseDown(1, 0, 30, 6);
    w.Beatbox_MouseUp(1, 0, 30, 6);
    // A right release sizes the band to whole 12-pixel rows down to the release row: y 24 is row
    // 2, giving 36 pixels. A y above the band gives one row.
    w.Beatbox_MouseUp(2, 0, 30, 24);
    EXPECT_EQ(w.Beatbox->Height(), 36);
    w.Beatbox_MouseUp(2, 0, 30, -40);  // above the band: one row
    EXPECT_EQ(w.Beatbox->Height(), 12);
    w.Beatbox_MouseUp(2, 0, 30, 24);

    s.Score.NoteArray.set(8, 7, 42);
    s.Score.InstrumentArray.set(8, 7, 128);
    // With no button down, the tooltip names the drum of the note under the pointer, taken from
    // its instrument cell. An empty column clears the tooltip.
    w.Beatbox_MouseMove(0, 0, 7 * 12 + 3, 5);
    EXPECT_TRUE(w.Beatbox->ToolTipText().contains("Acoustic Bass Drum")) << w.Beatbox->ToolTipText().toStdString();
    w.Beatbox_MouseMove(0, 0, 30 * 12 + 3, 5);
    EXPECT_EQ(w.Beatbox->ToolTipText(), "");
}

TEST_F(PercussionEntry, SelectionAndPositionModes) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Beatbox_MouseDown(1, 0, 30, 6);
    w.Beatbox_MouseUp(1, 0, 30, 6);
    s.Main.EditMode = 1;
    view(10, 42);
    // In EditMode 1 a right press sets the insert position to the view column plus the first
    // visible column: 5 + 10 = 15.
    w.Beatbox_MouseDown(2, 0, 5 * 12 + 2, 6);
    EXPECT_EQ(s.Main.InsertPosition, 15);
    s.Main.EditMode = 2;
    // In EditMode 2 a left drag selects from 3 + 10 = 13 through 7 + 10 = 17. A right press then
    // clears both ends to -1.
    w.Beatbox_MouseDown(1, 0, 3 * 12 + 2, 6);
    w.Beatbox_MouseMove(1, 0, 7 * 12 + 2, 6);
    w.Beatbox_MouseUp(1, 0, 7 * 12 + 2, 6);
    EXPECT_EQ(s.Run.SelectionStart, 13);
    EXPECT_EQ(s.Run.SelectionEnd, 17);
    w.Beatbox_MouseDown(2, 0, 3 * 12 + 2, 6);
    EXPECT_EQ(s.Run.SelectionStart, -1);
    EXPECT_EQ(s.Run.SelectionEnd, -1);
}

}  // namespace
}  // namespace zl
