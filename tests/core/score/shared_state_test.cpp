// The one shared state: its start values, and that it is one instance.
#include "core/score/shared_state.h"

#include <gtest/gtest.h>

namespace zl {
namespace {

TEST(SharedState, StartValuesAreTheOnesTheWindowsExpect) {
    const SharedState s;  // a fresh one; the program's own may have been used by other tests
    EXPECT_EQ(s.SongLength, 1000);
    EXPECT_EQ(s.NoteArray.columns(), 0);  // allocated by the main window's start-up
    EXPECT_EQ(s.Tempo, 100);
    EXPECT_EQ(s.StepSeconds, 0.0f);
    EXPECT_EQ(s.MeasureBeats, 4);
    EXPECT_EQ(s.LineHeight, 8);
    EXPECT_EQ(s.ShowSharpGuides, 1);
    EXPECT_EQ(s.CurrentTrack, 0);
    EXPECT_EQ(s.SelectionStart, -1);
    EXPECT_EQ(s.SelectionEnd, -1);
    EXPECT_EQ(s.CurrentInstrument, 24);
    EXPECT_EQ(s.CurrentDrumSound, 128);
    EXPECT_EQ(s.TracksInUse, 1);
    EXPECT_EQ(s.ChordTracksInUse, 0);
    EXPECT_EQ(s.UsedColumns, 0);
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(s.TrackVolume.get(t), t <= 11 ? 127 : 0) << t;
        EXPECT_EQ(s.TrackDrawn.get(t), t <= 1 ? -1 : 0) << t;
        EXPECT_EQ(s.TrackInstrument.get(t), 0);
        EXPECT_FALSE(s.TrackIsPercussion.get(t));
    }
    for (int t = 0; t < 13; ++t) EXPECT_EQ(s.TrackUsed.get(t), t == 0 ? -1 : 0) << t;
    EXPECT_EQ(s.ChordIntervals.get(0), 3);
    EXPECT_EQ(s.ChordIntervals.get(1), 7);
    EXPECT_EQ(s.ChordIntervals.get(2), 12);

    // Run-state flags: all clear except the play position display.
    EXPECT_EQ(s.ScorePlaying, 0);
    EXPECT_EQ(s.PauseRequested, 0);
    EXPECT_EQ(s.LoopPlayback, 0);
    EXPECT_EQ(s.ShowPlayPosition, -1);
    EXPECT_EQ(s.RecordingActive, 0);
    EXPECT_EQ(s.PlayerCancel, 0);
    EXPECT_EQ(s.EncodeCancel, 0);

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
    EXPECT_EQ(s.ChannelTable.get(9), ChannelRecord{});
    EXPECT_EQ(s.StopWatch.StopWatchCount, 0);

    // The main window's view at start-up.
    EXPECT_EQ(s.Main.VisibleColumns, 39);
    EXPECT_EQ(s.Main.HalfVisibleColumns, 20);
    EXPECT_EQ(s.Main.FirstVisibleColumn, 0);
    EXPECT_EQ(s.Main.LastVisibleColumn, 39);
    EXPECT_EQ(s.Main.VisibleRows, s.LineHeight);
    EXPECT_EQ(s.Main.HalfVisibleRows, (s.LineHeight + 1) / 2);
    EXPECT_EQ(s.Main.FirstVisibleRow, 42);
    EXPECT_EQ(s.Main.LastVisibleRow, 42 + s.Main.VisibleRows);
    EXPECT_EQ(s.Main.TrackPaleColor.get(7), VbRgb(238, 204, 170));
    EXPECT_EQ(s.Main.TrackPaleColor.get(12), VbRgb(192, 255, 255));
    EXPECT_EQ(s.Main.TrackPaleColor.get(13), 0u);
}

TEST(SharedState, IsOneInstanceThatAlgorithmsTakeAsAScoreModel) {
    SharedState& a = Shared();
    SharedState& b = Shared();
    EXPECT_EQ(&a, &b);
    ScoreModel& model = a;  // the score algorithms take the shared state as is
    model.SongLength = 300;
    AllocateScore(model);
    EXPECT_EQ(Shared().NoteArray.columns(), 301);
    Shared() = SharedState{};
    EXPECT_EQ(Shared().SongLength, 1000);  // tests can start over
    EXPECT_EQ(Shared().NoteArray.columns(), 0);
}

TEST(VbRgb, RedIsTheLowByte) {
    EXPECT_EQ(VbRgb(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(VbRgb(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(VbRgb(207, 207, 207), 0xCFCFCFu);
}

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
