#include "core/playback/player_start.h"

#include <algorithm>

#include "core/base/column16.h"
#include "core/base/scope_restore.h"
#include "core/score/command_bar_tables.h"

namespace zl::player::detail {
namespace {

// The step in seconds, stored in StepSeconds; false when there is none to be
// had (a tempo of 0) or when it lies outside kShortestStep..kLongestStep.
bool computeStep(const PlayerEnv& env, double factor) {
    if (env.model.Tempo == 0) return false;
    const float step = static_cast<float>(300.0 / env.model.Tempo * factor);
    env.run.StepSeconds = step;
    return UsableStep(env, factor).has_value();
}

bool positionOutsideView(const MainWindowFields& m) {
    return m.InsertPosition < m.FirstVisibleColumn || m.InsertPosition > m.FirstVisibleColumn + m.VisibleColumns;
}

// The view moves to the play position when that lies outside it.
void bringPositionIntoView(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    if (!positionOutsideView(m)) return;
    m.FirstVisibleColumn = m.InsertPosition;
    m.LastVisibleColumn = NarrowColumn(int64_t{m.FirstVisibleColumn} + m.VisibleColumns);
}

// Scroll bar to the view, no marker saved yet, both grids redrawn (the view
// may have moved to the play position), and no note or instrument remembered
// from an earlier play.
void prepareView(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    ScrollToView(env);
    m.MarkerSaved = 0;
    m.ViewChanged = 0;
    Call(env.io.RedrawNotes);
    Call(env.io.RedrawBeats);
    for (int t = 0; t <= tracks::kLastTrack; ++t) {
        env.model.TrackLastNote.set(t, -1);
        env.model.TrackLastInstrument.set(t, -1);
    }
}

}  // namespace

std::optional<float> UsableStep(const PlayerEnv& env, double factor) {
    if (env.model.Tempo == 0) return std::nullopt;
    const float step = static_cast<float>(300.0 / env.model.Tempo * factor);
    if (step < kShortestStep || step > kLongestStep) return std::nullopt;
    return step;
}

std::optional<PlayPlan> PlanOf(const PlayerEnv& env, PlayKind kind, bool resuming) {
    const MainWindowFields& m = env.main;
    if (kind == PlayKind::Selection) {
        if (m.PlaySelectionEnd < 1 || m.PlaySelectionEnd - m.SelectionViewColumn < 1) return std::nullopt;
        return PlayPlan{m.InsertPosition, m.PlaySelectionEnd, kSelectionStepFactor};
    }
    const int32_t used = UsedColumnsOf(env.model, [&env](int t) { return !TrackShown(env, t); });
    // A pause kept past the song's end (the tracks that made it longer were
    // hidden since) has nothing left to resume: the play starts over, as a
    // play after the song's end does.
    const bool resumable = resuming && m.InsertPosition <= used;
    return PlayPlan{resumable ? m.InsertPosition : 0, used, kWholeScoreStepFactor};
}

void ClampViewToSong(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    const int16_t last = NarrowColumn(int64_t{env.model.SongLength} - 1);
    if (m.FirstVisibleColumn > last) {
        m.FirstVisibleColumn = last;
        m.LastVisibleColumn = last;
    }
    if (m.LastVisibleColumn > last) m.LastVisibleColumn = last;
}

void ScrollToView(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    ScopedValue<int16_t> quiet(m.SuppressScrollRedraw, -1);
    Call(env.io.ScrollTo, int32_t{m.FirstVisibleColumn} + m.HalfVisibleColumns);
}

bool StartWholeScorePlay(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    bringPositionIntoView(env);
    ClampViewToSong(env);
    const PlayPlan plan = PlanOf(env, PlayKind::WholeScore, env.run.PauseRequested != 0).value();
    m.PlayColumn = NarrowColumn(plan.first);
    env.run.PauseRequested = 0;
    prepareView(env);
    env.model.UsedColumns = static_cast<int32_t>(plan.last);  // the song's length (ComputeSongLength)
    return computeStep(env, plan.stepFactor);
}

bool StartSelectionPlay(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    const std::optional<PlayPlan> plan = PlanOf(env, PlayKind::Selection, false);
    if (!plan) return false;
    env.run.PauseRequested = 0;
    m.SelectionPlay = -1;
    bringPositionIntoView(env);
    // A full page stays visible at the end of the song.
    const int64_t lastFullPage = int64_t{env.model.SongLength} - 1 - m.VisibleColumns;
    if (m.FirstVisibleColumn > lastFullPage) {
        m.FirstVisibleColumn = NarrowColumn(std::max<int64_t>(0, lastFullPage));
        m.LastVisibleColumn = NarrowColumn(int64_t{env.model.SongLength} - 1);
    }
    m.PlayColumn = NarrowColumn(plan->first);
    prepareView(env);
    env.model.UsedColumns = static_cast<int32_t>(plan->last);
    return computeStep(env, plan->stepFactor);
}

}  // namespace zl::player::detail
