#pragma once
// The player's shared pieces: the start-up steps of the two plays (also run
// again when a looped play starts over), the view helpers they and the page
// turn use, and small helpers over PlayerIo. Internal to the player.
#include <cstdint>
#include <optional>
#include <utility>

#include "core/playback/player.h"

namespace zl::player::detail {

// Runs a hook when it is set.
template <typename F, typename... Args>
void Call(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

inline bool TrackShown(const PlayerEnv& env, int t) {
    return !(env.io.notes.TrackHidden && env.io.notes.TrackHidden(t));
}
inline bool Quitting(const PlayerEnv& env) { return env.io.Quitting && env.io.Quitting(); }
inline bool RecorderOpen(const PlayerEnv& env) { return env.io.RecorderOpen && env.io.RecorderOpen(); }
inline live::LiveNoteEnv LiveEnv(const PlayerEnv& env) { return {env.model, env.run, env.main, env.io.notes}; }

// PlayNotes with the note hooks given (the player's timed sends). A note's
// end goes to `endNote` when it is given (the play ends exactly the keys
// the note struck), else to the live notes' StopNote.
void PlayNotesWith(const PlayerEnv& env, const live::LiveNoteIo& notes,
                   const std::function<void(int16_t track)>& endNote = {});

// Whether the step of the play column turns the page: the play shows its
// position and the column lies past the view.
bool TurnsPage(const PlayerEnv& env);

// LastVisibleColumn (and FirstVisibleColumn) at most SongLength - 1.
void ClampViewToSong(const PlayerEnv& env);
// The scroll bar follows the view; its handler does not redraw the grids.
void ScrollToView(const PlayerEnv& env);

// The step of a play at the score's tempo (`factor`: kWholeScoreStepFactor
// or kSelectionStepFactor), when a play can use it.
std::optional<float> UsableStep(const PlayerEnv& env, double factor);

// Where a play of `kind` runs, as its start-up steps compute it from the
// state as it is now: a whole-score play from 0 (from the play position when
// `resuming` and that lies within the song) to the column after the last
// note of the shown tracks, a
// selection play from the play position to PlaySelectionEnd. Nothing for a
// selection with no range a play can run. The start-up steps set the play
// up from it, and a looped play's hand-over plans its next round with it.
struct PlayPlan {
    int64_t first;      // the column it starts at
    int64_t last;       // its range's last column (UsedColumns)
    double stepFactor;  // kWholeScoreStepFactor or kSelectionStepFactor
};
std::optional<PlayPlan> PlanOf(const PlayerEnv& env, PlayKind kind, bool resuming);

// The start-up steps of a whole-score play: the view, the start column
// (the play position when resuming a pause, else 0), the scroll bar and a
// fresh grid, the song's length and the step. False when no usable step can
// be had: nothing may be played then.
bool StartWholeScorePlay(const PlayerEnv& env);
// The same for a selection play (from the play position, up to
// PlaySelectionEnd); false for an empty range or no usable step.
bool StartSelectionPlay(const PlayerEnv& env);

}  // namespace zl::player::detail
