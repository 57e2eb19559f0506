// The transport (play, stop, rewind) and the two play loops with their
// finishing steps.
#include "core/playback/player.h"

#include "core/base/column16.h"
#include "core/base/scope_restore.h"
#include "core/playback/player_handover.h"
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

// Holds the play while a modal window stays open (it holds already: what
// it started has ended), then lets it go on.
void holdWhileModal(const PlayerEnv& env, detail::StepTimer& timer, detail::HandOver& handed) {
    const auto modalOpen = [&env] { return env.io.ModalWindowOpen && env.io.ModalWindowOpen(); };
    const std::function<bool()> ended = [&] { return playInterrupted(env) || !modalOpen(); };
    while (!ended()) timer.Wait(kModalLook, ended);
    handed.Resume(timer.Now());
}

// Waits until the loop's next step is to run. A change of the play noticed
// meanwhile (looked for after every round of handled input) amends what was
// handed over, and the wait goes on; a modal window found open holds the
// play until it closes.
void waitForStep(const PlayerEnv& env, detail::StepTimer& timer, detail::HandOver& handed) {
    const std::function<bool()> interrupted = [&] {
        return playInterrupted(env) || handed.HoldForModalWindow() || handed.Changed();
    };
    for (;;) {
        timer.WaitForStep(handed.DueOfStep(), env.run.StepSeconds, interrupted);
        if (playInterrupted(env)) return;
        if (handed.Held()) {
            holdWhileModal(env, timer, handed);
            continue;
        }
        if (!handed.Changed()) return;
        handed.Amend();
        handed.HandAhead(timer.Now() + kHandOverLead);
    }
}

// The step loop shared by both plays; false when the play paused. Each step
// waits until its column is due (a lookahead before), takes the column as
// it was handed over (or hands it over now), hands over what is due within
// kHandOverLead after it, and advances.
bool runPlayLoop(const PlayerEnv& env, detail::StepTimer& timer, detail::HandOver& handed, bool wholeScore) {
    MainWindowFields& m = env.main;
    RunState& run = env.run;
    int32_t selectionSteps = 0;
    bool songEnded = false;
    const bool clockRuns = env.io.StartStopwatch && env.io.StartStopwatch();
    if (clockRuns) handed.StartAt(m.PlayColumn, timer.Now() + run.StepSeconds);
    while (clockRuns && run.ScorePlaying != 0 && !detail::Quitting(env)) {
        waitForStep(env, timer, handed);
        if (detail::Quitting(env)) return true;  // the program ended during the wait
        if (run.PauseRequested != 0) {
            const detail::PausePoint at = detail::PausePointOf(timer.Now(), handed, m.PlayColumn);
            if (at.soundUntil >= 0) timer.WaitUntilSounded(at.soundUntil);
            pause(env, at.column);
            return false;
        }
        if (run.ScorePlaying == 0) break;  // stopped during the wait
        handed.Step(m.PlayColumn);
        songEnded = int64_t{m.PlayColumn} + 1 > env.model.UsedColumns;
        // Before this step's repaint, if it turns the page; a looped play's
        // next round as well (AdvancePlayPosition tells the record where
        // the round really starts).
        handed.HandAhead(timer.Now() + kHandOverLead);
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
void finishPlay(const PlayerEnv& env, detail::StepTimer* timer, detail::HandOver* handed) {
    MainWindowFields& m = env.main;
    RunState& run = env.run;
    if (m.RunningPlay == PlayKind::None) return;  // finished already
    const bool wholeScore = m.RunningPlay == PlayKind::WholeScore;
    m.RunningPlay = PlayKind::None;
    // Taken back before the wait, not after it: the output would deliver
    // the next round's first column at the very moment the wait ends. The
    // wait runs a step past the last column the loop stepped, however much
    // of the next round went back.
    if (handed) handed->DropAheadOfLoop();
    if (timer)
        timer->WaitUntil(handed && handed->Started() ? handed->DueAfterLastStep() : timer->Now() + run.StepSeconds);
    // A track hidden during the last wait ends its note too.
    if (handed && handed->Changed()) handed->Amend();
    if (handed) handed->EndAll();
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

// A play started while another runs (Play Selection during a play) takes
// over the output: what the other handed over ahead never sounds, and what
// it sounds ends now.
void retireRunningPlay() {
    if (detail::HandOver* other = detail::HandOver::Running()) other->Retire();
}

void PlaySong2(const PlayerEnv& env) {
    retireRunningPlay();
    if (!detail::StartWholeScorePlay(env)) return;
    ScopedValue<PlayKind> running(env.main.RunningPlay, PlayKind::WholeScore);
    detail::StepTimer timer(env);
    detail::HandOver handed(env, timer);
    if (runPlayLoop(env, timer, handed, true)) finishPlay(env, &timer, &handed);
}

void PlaySelection(const PlayerEnv& env) {
    retireRunningPlay();
    if (!detail::StartSelectionPlay(env)) {
        // Nothing to play: the caller set the play flag, so give the grids back.
        env.run.ScorePlaying = 0;
        env.main.SelectionPlay = 0;
        Call(env.io.EnableControls);
        return;
    }
    ScopedValue<PlayKind> running(env.main.RunningPlay, PlayKind::Selection);
    detail::StepTimer timer(env);
    detail::HandOver handed(env, timer);
    if (runPlayLoop(env, timer, handed, false)) finishPlay(env, &timer, &handed);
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
    finishPlay({env.model, env.run, env.main, closing}, nullptr, detail::HandOver::Running());
}

}  // namespace zl::player
