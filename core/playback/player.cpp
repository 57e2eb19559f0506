// The transport (play, stop, rewind) and the two play loops with their
// finishing steps.
#include "core/playback/player.h"

#include "core/base/scope_restore.h"
#include "core/playback/player_start.h"
#include "core/score/command_bar_tables.h"

namespace zl::player {
namespace {

using detail::Call;

void showProgress(const PlayerEnv& env, int32_t steps, int32_t total) {
    if (total == 0) return;  // nothing to divide by: the display stays
    Call(env.io.ShowProgress, static_cast<double>(steps) / total);
}

// The pause: silence, the controls back, the column kept as the play
// position. The finishing steps do not run and PauseRequested stays set, so
// the next whole-score play resumes there.
void pause(const PlayerEnv& env) {
    Call(env.io.ResetOutput);
    Call(env.io.EnableControls);
    env.run.ScorePlaying = 0;
    env.main.InsertPosition = env.main.PlayColumn;
    Call(env.io.RedrawNotes);
}

// The step loop shared by both plays; false when the play paused.
bool runPlayLoop(const PlayerEnv& env, bool wholeScore) {
    MainWindowFields& m = env.main;
    RunState& run = env.run;
    int32_t selectionSteps = 0;
    const bool clockRuns = env.io.StartStopwatch && env.io.StartStopwatch();
    while (clockRuns && run.ScorePlaying != 0 && !detail::Quitting(env)) {
        Call(env.io.StepWait, run.StepSeconds);
        if (detail::Quitting(env)) break;  // the program ended during the wait
        if (run.PauseRequested != 0) {
            pause(env);
            return false;
        }
        PlayNotes(env);
        AdvancePlayPosition(env);
        if (detail::RecorderOpen(env)) {
            if (wholeScore)
                showProgress(env, ++m.StepsPlayed, env.model.UsedColumns);
            else
                showProgress(env, ++selectionSteps, m.PlaySelectionEnd);
        }
        // The whole-score play pumps only for input, a selection play always.
        Call(wholeScore ? env.io.PumpIfInput : env.io.Pump);
        // A page redrawn in this step reaches the screen now, at the start
        // of the next wait, outside the step's own time.
        Call(env.io.ReleaseDisplay);
    }
    return true;
}

// After the last step: one more step's wait, the shown tracks' last notes
// released, and for a whole-score play the output silenced, the selection
// and the play position cleared and a recording of the score stopped. Runs
// once per play: it ends the play's running state first.
void finishPlay(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    RunState& run = env.run;
    if (m.RunningPlay == PlayKind::None) return;  // finished already
    const bool wholeScore = m.RunningPlay == PlayKind::WholeScore;
    m.RunningPlay = PlayKind::None;
    Call(env.io.StepWait, run.StepSeconds);
    for (int t = 0; t <= tracks::kLastTrack; ++t) {
        if (!detail::TrackShown(env, t)) continue;
        m.NoteTrackArgument = static_cast<int16_t>(t);
        const int16_t last = env.model.TrackLastNote.get(t);
        if (last > -1) live::StopNote(detail::LiveEnv(env), static_cast<int16_t>(last % kHeldOffset));
    }
    if (wholeScore) Call(env.io.ResetOutput);
    if (detail::RecorderOpen(env)) Call(env.io.ClearProgress);
    if (wholeScore) {
        run.SelectionStart = -1;
        run.SelectionEnd = -1;
        m.InsertPosition = 0;
        m.SelectionViewColumn = 0;
        m.PlaySelectionEnd = 0;
    }
    Call(env.io.RedrawNotes);
    if (wholeScore && run.RecordingActive != 0) {
        run.RecordingActive = 0;
        Call(env.io.StopRecording);
    }
    if (!wholeScore) m.SelectionPlay = 0;
    Call(env.io.EnableControls);
    if (wholeScore) m.StepsPlayed = 0;
}

}  // namespace

void PlayAndStop(const PlayerEnv& env, int16_t stopFlag) {
    RunState& run = env.run;
    if (stopFlag != 0) {
        Call(env.io.EnableControls);
        run.ScorePlaying = 0;
    } else if (run.ScorePlaying == 0) {
        run.ScorePlaying = -1;
        Call(env.io.DisableControls);
        Call(env.io.PumpIfInput);
        PlaySong2(env);
    }
    Call(env.io.EnableControls);
    run.ScorePlaying = 0;
}

void Rewind(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    if (env.run.ScorePlaying != 0) return;
    Call(env.io.FocusGrid);
    m.FirstVisibleColumn = 0;
    m.LastVisibleColumn = m.VisibleColumns;
    m.InsertPosition = 0;
    Call(env.io.RedrawNotes);
    Call(env.io.RedrawBeats);
    Call(env.io.ScrollTo, int32_t{m.HalfVisibleColumns});
    Call(env.io.PumpIfInput);
}

void PlaySong2(const PlayerEnv& env) {
    if (!detail::StartWholeScorePlay(env)) return;
    ScopedValue<PlayKind> running(env.main.RunningPlay, PlayKind::WholeScore);
    if (runPlayLoop(env, true)) finishPlay(env);
}

void PlaySelection(const PlayerEnv& env) {
    if (!detail::StartSelectionPlay(env)) {
        // Nothing to play: the caller set the play flag, so give the grids back.
        env.run.ScorePlaying = 0;
        env.main.SelectionPlay = 0;
        Call(env.io.EnableControls);
        return;
    }
    ScopedValue<PlayKind> running(env.main.RunningPlay, PlayKind::Selection);
    if (runPlayLoop(env, false)) finishPlay(env);
}

void FinishForProgramEnd(const PlayerEnv& env) {
    if (env.main.RunningPlay == PlayKind::None) return;
    env.run.ScorePlaying = 0;
    // No wait and no pump: the program is closing, and nothing else (a
    // Play click among them) may run in between.
    PlayerIo closing = env.io;
    closing.StepWait = nullptr;
    closing.PumpIfInput = nullptr;
    closing.Pump = nullptr;
    closing.notes.PumpIfInput = nullptr;
    finishPlay({env.model, env.run, env.main, closing});
}

}  // namespace zl::player
