// The transport (play, stop, rewind) and the two play loops with their
// finishing steps.
#include "core/playback/player.h"

#include <deque>

#include "core/base/column16.h"
#include "core/base/scope_restore.h"
#include "core/playback/player_start.h"
#include "core/playback/player_timing.h"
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
// the next whole-score play resumes there: at `resumeColumn`, the column the
// silencing kept from sounding, or the next one.
void pause(const PlayerEnv& env, int16_t resumeColumn) {
    Call(env.io.ResetOutput);
    Call(env.io.EnableControls);
    env.run.ScorePlaying = 0;
    env.main.InsertPosition = resumeColumn;
    Call(env.io.RedrawNotes);
}

// What ends a step wait before its time: a Stop (by any window), a Pause, the
// program's end.
bool playInterrupted(const PlayerEnv& env) {
    return env.run.ScorePlaying == 0 || env.run.PauseRequested != 0 || detail::Quitting(env);
}

// A column handed over before its own step, with the due time of its first
// and of its last message.
struct HandedColumn {
    int16_t column;
    double due;
    double lastMessage;
};

// Before a page turn's repaint: the columns after the one just sent that are
// due within kPageTurnLead of it, and lie in this round of the song, go to
// the output now, each on the grid of steps. The repaint (and its way to the
// screen) stands between two steps and on a busy machine may take longer
// than a step and the lookahead together; so it never makes a note late.
void handOverAheadOfRepaint(const PlayerEnv& env, double due, double lastMessage, std::deque<HandedColumn>& ahead) {
    MainWindowFields& m = env.main;
    const float step = env.run.StepSeconds;
    const double until = due + kPageTurnLead;
    ScopedValue<int16_t> stepping(m.PlayColumn, m.PlayColumn);
    for (int64_t column = int64_t{m.PlayColumn} + 1; column <= env.model.UsedColumns; ++column) {
        due = lastMessage + step;
        if (due > until || playInterrupted(env)) break;
        m.PlayColumn = NarrowColumn(column);
        lastMessage = detail::PlayNotesAt(env, due);
        ahead.push_back({m.PlayColumn, due, lastMessage});
    }
}

// Where a pause resumes: the first column handed over whose last message
// has not sounded at `now`. One none of whose messages sounded yet resumes
// there, since the pause's reset drops it; one inside its strum sounds to
// its end first (`soundUntil`), and the play resumes after it. `sent` is the
// column of the last step, `next` the column whose step comes next.
struct PausePoint {
    int16_t column;
    double soundUntil;
};

PausePoint pausePoint(double now, const HandedColumn& sent, const std::deque<HandedColumn>& ahead, int16_t next) {
    const auto after = [&](size_t i) {  // the column after the i-th one handed over (0: `sent`)
        if (i < ahead.size()) return ahead[i].column;
        return ahead.empty() ? next : NarrowColumn(int64_t{ahead.back().column} + 1);
    };
    for (size_t i = 0; i <= ahead.size(); ++i) {
        const HandedColumn& h = i == 0 ? sent : ahead[i - 1];
        if (now < h.due) return {h.column, -1};
        if (now < h.lastMessage) return {after(i), h.lastMessage};
    }
    return {after(ahead.size()), -1};
}

// A looped play went back to the start of its range: what the round before
// left sounding (`sounding`, each track's note as the range's end saw it)
// ends where the next column would have been, at `due`, before the new round
// starts anything. The new round remembers no note.
void endRound(const PlayerEnv& env, const CheckedArray<int16_t, kTableSize>& sounding, int16_t endColumn, double due) {
    {
        // No input is handled meanwhile: nothing nested may see the play
        // column back at the range's end.
        PlayerIo quiet = env.io;
        quiet.notes.PumpIfInput = nullptr;
        const PlayerEnv atEnd{env.model, env.run, env.main, quiet};
        ScopedValue<int16_t> column(env.main.PlayColumn, endColumn);
        env.model.TrackLastNote = sounding;
        detail::SendNotesAt(atEnd, due, [&atEnd](const live::LiveNoteIo& io) { detail::StopRememberedNotes(atEnd, io); });
    }
    for (int t = 0; t <= tracks::kLastTrack; ++t) env.model.TrackLastNote.set(t, -1);
}

// The step loop shared by both plays; false when the play paused. Each step
// waits until its column is to be handed over, sends the column due at its
// time (unless a page turn sent it already), and advances.
bool runPlayLoop(const PlayerEnv& env, detail::StepTimer& timer, bool wholeScore) {
    MainWindowFields& m = env.main;
    RunState& run = env.run;
    int32_t selectionSteps = 0;
    // The column last handed over, when its first message sounds and when
    // its last does: a pause before the first silences it, so the play
    // resumes there; a pause inside its strum lets the strum end first.
    int16_t lastColumn = m.PlayColumn;
    double lastDue = -1;
    double lastMessage = -1;
    std::deque<HandedColumn> ahead;
    bool songEnded = false;
    const std::function<bool()> interrupted = [&env] { return playInterrupted(env); };
    const bool clockRuns = env.io.StartStopwatch && env.io.StartStopwatch();
    if (clockRuns) timer.Start(run.StepSeconds);
    while (clockRuns && run.ScorePlaying != 0 && !detail::Quitting(env)) {
        timer.WaitForNextColumn(run.StepSeconds, interrupted);
        if (detail::Quitting(env)) return true;  // the program ended during the wait
        if (run.PauseRequested != 0) {
            const PausePoint at = pausePoint(timer.Now(), {lastColumn, lastDue, lastMessage}, ahead, m.PlayColumn);
            if (at.soundUntil >= 0) timer.WaitUntilSounded(at.soundUntil);
            pause(env, at.column);
            return false;
        }
        if (run.ScorePlaying == 0) break;  // stopped during the wait
        lastColumn = m.PlayColumn;
        if (!ahead.empty() && ahead.front().column == m.PlayColumn) {
            lastDue = ahead.front().due;  // on the grid already
            lastMessage = ahead.front().lastMessage;
            ahead.pop_front();
        } else {
            ahead.clear();
            lastDue = timer.TakeDue();
            lastMessage = detail::PlayNotesAt(env, lastDue);
        }
        songEnded = int64_t{m.PlayColumn} + 1 > env.model.UsedColumns;
        // What sounds at the range's end, should the play start over after
        // this column: no column is handed over ahead past that end, so at
        // the end this is what its last column left.
        const CheckedArray<int16_t, kTableSize> sounding = env.model.TrackLastNote;
        const int16_t endColumn = NarrowColumn(int64_t{lastColumn} + 1);
        if (timer.Timed() && ahead.empty() && detail::TurnsPage(env))
            handOverAheadOfRepaint(env, lastDue, lastMessage, ahead);
        AdvancePlayPosition(env);
        timer.ColumnSent(lastMessage, run.StepSeconds);
        // A looped play went back to the start of its range (or column 0).
        if (run.ScorePlaying != 0 && m.PlayColumn != endColumn) endRound(env, sounding, endColumn, timer.NextDue());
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
    // Stopped from outside (Stop, Play again, a recording's stop, the main
    // window's activation): what was handed over and has not sounded yet is
    // dropped, and what sounds stops now, not a step later.
    if (clockRuns && !songEnded && !detail::Quitting(env)) Call(env.io.ResetOutput);
    return true;
}

// After the last step: the wait until the next column would be due, the
// shown tracks' last notes released, and for a whole-score play the output
// silenced, the selection and the play position cleared and a recording of
// the score stopped. Runs once per play: it ends the play's running state
// first. Without a timer (the program's end) it does not wait.
void finishPlay(const PlayerEnv& env, detail::StepTimer* timer) {
    MainWindowFields& m = env.main;
    RunState& run = env.run;
    if (m.RunningPlay == PlayKind::None) return;  // finished already
    const bool wholeScore = m.RunningPlay == PlayKind::WholeScore;
    m.RunningPlay = PlayKind::None;
    if (timer) timer->WaitForDue(run.StepSeconds);
    detail::StopRememberedNotes(env, env.io.notes);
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
    detail::StepTimer timer(env);
    if (runPlayLoop(env, timer, true)) finishPlay(env, &timer);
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
    detail::StepTimer timer(env);
    if (runPlayLoop(env, timer, false)) finishPlay(env, &timer);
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
    finishPlay({env.model, env.run, env.main, closing}, nullptr);
}

}  // namespace zl::player
