// The one shared state: its start values, and that it is one instance.
#include "core/score/shared_state.h"

#include <gtest/gtest.h>

namespace zl {
namespace {

// Each expected value comes from a default-constructed SharedState. The test covers the score
// fields, the run-state fields, the device counters, the tool-window flags and the main window's
// view.
TEST(SharedState, StartValuesAreTheOnesTheWindowsExpect) {
    const SharedState s;  // a fresh one; the program's own may have been used by other tests
    EXPECT_EQ(s.Score.SongLength, 1000);
    EXPECT_EQ(s.Score.NoteArray.columns(), 0);  // allocated by the main window's start-up
    EXPECT_EQ(s.Score.Tempo, 100);
    EXPECT_EQ(s.Run.StepSeconds, 0.0f);
    EXPECT_EQ(s.Score.MeasureBeats, 4);
    EXPECT_EQ(s.Run.LineHeight, 8);
    EXPECT_EQ(s.Run.ShowSharpGuides, 1);
    EXPECT_EQ(s.Run.CurrentTrack, 0);
    EXPECT_EQ(s.Run.SelectionStart, -1);
    EXPECT_EQ(s.Run.SelectionEnd, -1);
    EXPECT_EQ(s.Run.CurrentInstrument, 24);
    EXPECT_EQ(s.Run.CurrentDrumSound, 128);
    EXPECT_EQ(s.Score.TracksInUse, 1);
    EXPECT_EQ(s.Score.ChordTracksInUse, 0);
    EXPECT_EQ(s.Score.UsedColumns, 0);
    // Tracks 0 to 11 start at volume 127 and tracks 12 to 15 at 0. Only tracks 0 and 1 are marked
    // drawn, with -1. In this state -1 stands for set and 0 for clear, as with ShowPlayPosition
    // below.
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(s.Score.TrackVolume.get(t), t <= 11 ? 127 : 0) << t;
        EXPECT_EQ(s.Score.TrackDrawn.get(t), t <= 1 ? -1 : 0) << t;
        EXPECT_EQ(s.Score.TrackInstrument.get(t), 0);
        EXPECT_FALSE(s.Score.TrackIsPercussion.get(t));
    }
    // TrackUsed is checked over 13 entries, and only entry 0 is set. This agrees with TracksInUse
    // being 1.
    for (int t = 0; t < 13; ++t) EXPECT_EQ(s.Score.TrackUsed.get(t), t == 0 ? -1 : 0) << t;
    // Only the first three chord intervals are pinned here.
    EXPECT_EQ(s.Run.ChordIntervals.get(0), 3);
    EXPECT_EQ(s.Run.ChordIntervals.get(1), 7);
    EXPECT_EQ(s.Run.ChordIntervals.get(2), 12);

    // Run-state flags: all clear except the play position display.
    EXPECT_EQ(s.Run.ScorePlaying, 0);
    EXPECT_EQ(s.Run.PauseRequested, 0);
    EXPECT_EQ(s.Run.LoopPlayback, 0);
    EXPECT_EQ(s.Run.ShowPlayPosition, -1);
    EXPECT_EQ(s.Run.RecordingActive, 0);
    EXPECT_EQ(s.Run.PlayerCancel, 0);
    EXPECT_EQ(s.Run.EncodeCancel, 0);

    // A fresh state holds no output device and no open tool window, and all of its duplicate
    // counters are zero.
    EXPECT_EQ(s.MidiOutHandle, 0);
    EXPECT_EQ(s.MidiOutCount, 0);
    EXPECT_EQ(s.ToolWindowFlags.EditingToolbarOpen, 0);
    EXPECT_EQ(s.ToolWindowFlags.SetupToolbarOpen, 0);
    EXPECT_EQ(s.ToolWindowFlags.RecordingToolbarOpen, 0);
    EXPECT_EQ(s.ToolWindowFlags.TutorialOpen, 0);
    EXPECT_EQ(s.DuplicateTotal, 0);
    EXPECT_EQ(s.DuplicateCycle, 0);
    EXPECT_EQ(s.DuplicatePlayable, 0);
    EXPECT_EQ(s.SynthChannel, 0);
    EXPECT_EQ(s.Transpose, 0);
    // Entry 9 equals a value-initialised ChannelRecord, so the state's own channel table starts
    // empty. InitChannelTable fills a table separately.
    EXPECT_EQ(s.ChannelTable.get(9), ChannelRecord{});
    EXPECT_EQ(s.StopWatch.StopWatchCount, 0);

    // The main window's view at start-up.
    EXPECT_EQ(s.Main.VisibleColumns, 39);
    EXPECT_EQ(s.Main.HalfVisibleColumns, 20);
    EXPECT_EQ(s.Main.FirstVisibleColumn, 0);
    EXPECT_EQ(s.Main.LastVisibleColumn, 39);
    EXPECT_EQ(s.Main.VisibleRows, s.Run.LineHeight);
    EXPECT_EQ(s.Main.HalfVisibleRows, (s.Run.LineHeight + 1) / 2);
    EXPECT_EQ(s.Main.FirstVisibleRow, 42);
    EXPECT_EQ(s.Main.LastVisibleRow, 42 + s.Main.VisibleRows);
    // By the VbRgb packing tested below, (238, 204, 170) is 0xAACCEE. Entry 13 is 0, so only the
    // first 13 pale colours are set.
    EXPECT_EQ(s.Main.TrackPaleColor.get(7), VbRgb(238, 204, 170));
    EXPECT_EQ(s.Main.TrackPaleColor.get(12), VbRgb(192, 255, 255));
    EXPECT_EQ(s.Main.TrackPaleColor.get(13), 0u);
}

// Shared() hands out one reference, and a ScoreModel& bound to its Score changes the shared object
// directly. With SongLength 300, AllocateScore makes 301 columns, one more than the length.
TEST(SharedState, IsOneInstanceThatAlgorithmsTakeAsAScoreModel) {
    SharedState& a = Shared();
    SharedState& b = Shared();
    EXPECT_EQ(&a, &b);
    ScoreModel& model = a.Score;  // the score algorithms take the shared state as is
    model.SongLength = 300;
    AllocateScore(model);
    EXPECT_EQ(Shared().Score.NoteArray.columns(), 301);
    // Assigning a fresh SharedState restores the start values. Without this, the length of 300 and
    // the 301-column array would carry into later tests in the same process.
    Shared() = SharedState{};
    EXPECT_EQ(Shared().Score.SongLength, 1000);  // tests can start over
    EXPECT_EQ(Shared().Score.NoteArray.columns(), 0);
}

// Red goes in the low byte and blue in bits 16 to 23. For example, (255, 0, 0) gives 0x0000FF and
// (0, 0, 255) gives 0xFF0000.
TEST(VbRgb, RedIsTheLowByte) {
    EXPECT_EQ(VbRgb(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(VbRgb(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(VbRgb(207, 207, 207), 0xCFCFCFu);
}

// The stopwatch slots come from the program's shared state, so earlier tests change a's number.
// Only the step of one between consecutive slots is asserted. A new slot reads 0 before it starts,
// and a slot past the last one handed out reads -1.
TEST(SharedState, TheProgramsOwnStopwatchHandsOutIncreasingSlots) {
    const int32_t a = NewStopWatch();
    const int32_t b = NewStopWatch();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(ReadStopWatch(b), 0.0f);
    EXPECT_EQ(StartStopWatch(b), 1);
    EXPECT_GE(ReadStopWatch(b), -0.001f);
    EXPECT_EQ(ReadStopWatch(b + 1), -1.0f);
}

}  // namespace
}  // namespace zl
