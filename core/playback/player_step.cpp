// One step's work: the column's note changes, then the marker, the page
// turn, the next column and the song end.
#include "core/base/column16.h"
#include "core/base/scope_restore.h"
#include "core/playback/note_sound.h"
#include "core/playback/player_handover.h"
#include "core/playback/player_start.h"
#include "core/score/command_bar_tables.h"

namespace zl::player {
namespace {

using detail::Call;

// Saves the grid under the marker's view column and draws the marker; a play
// left of the view draws nothing.
void drawMarker(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    if (m.MarkerColumn < 0) {
        m.MarkerSaved = 0;
        return;
    }
    Call(env.io.DrawMarker, m.MarkerColumn);
    m.MarkerSaved = -1;
}

// The view jumps to the play column, clamped to the song; the scroll bar
// follows and both grids are redrawn, held off the screen until the step's
// work is done.
void turnPage(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    Call(env.io.HoldDisplay);
    m.FirstVisibleColumn = m.PlayColumn;
    m.LastVisibleColumn = NarrowColumn(int64_t{m.FirstVisibleColumn} + m.VisibleColumns);
    detail::ClampViewToSong(env);
    m.MarkerColumn = 0;
    detail::ScrollToView(env);
    Call(env.io.RedrawNotes);
    Call(env.io.RedrawBeats);
    m.ViewChanged = 0;
}

// A looped play that shows its position starts over in the running loop, so
// plays never nest: the running play's start-up steps again, from column 0
// (a whole-score play) or the play position (a selection), with the song's
// length and the step computed anew. They run before the song end's pump:
// a Pause arriving there, or one already pending, is neither taken for a
// resume nor lost, and pauses the new round at its first step. False when
// the play cannot go on (no usable step, an empty range, no stopwatch).
bool startOver(const PlayerEnv& env) {
    bool started = false;
    {
        ScopedValue<int16_t> noResume(env.run.PauseRequested, 0);
        started = env.main.RunningPlay == PlayKind::Selection ? detail::StartSelectionPlay(env)
                                                               : detail::StartWholeScorePlay(env);
    }
    return started && env.io.StartStopwatch && env.io.StartStopwatch();
}

}  // namespace

void PlayNotes(const PlayerEnv& env) { detail::PlayNotesWith(env, env.io.notes); }

void PlayChanged() { detail::HandOver::NoteChange(false); }

void PlayCleared() { detail::HandOver::NoteChange(true); }

void WatchModalWindows() {
    if (detail::HandOver* record = detail::HandOver::Running()) record->HoldForModalWindow();
}

bool detail::TurnsPage(const PlayerEnv& env) {
    const MainWindowFields& m = env.main;
    return env.run.ShowPlayPosition != 0 &&
           NarrowColumn(int64_t{m.PlayColumn} - m.FirstVisibleColumn) > m.VisibleColumns;
}

void detail::PlayNotesWith(const PlayerEnv& env, const live::LiveNoteIo& io,
                           const std::function<void(int16_t track)>& endNote) {
    ScoreModel& s = env.model;
    MainWindowFields& m = env.main;
    const live::LiveNoteEnv notes{env.model, env.run, env.main, io};
    const int c = m.PlayColumn;
    for (int t = 0; t <= tracks::kLastTrack; ++t) {
        if (!detail::TrackShown(env, t)) continue;  // hidden tracks keep their last note
        const auto track = static_cast<int16_t>(t);
        m.NoteTrackArgument = track;
        const int16_t n = s.NoteArray.get(t, c);
        const int16_t p = s.TrackLastNote.get(t);
        s.TrackVolume.set(t, s.VolumeArray.get(t, c + 1));
        const int16_t instrument = s.InstrumentArray.get(t, c);
        // The instrument comes first: for a drum track it also gives the key
        // with which the previous note is released. When a cell gives one,
        // and when a note ends, is the export's rule too (note_sound.h).
        if (notesound::GivesInstrument(n, instrument, s.TrackLastInstrument.get(t)))
            live::ChangeInstrument(notes, instrument, track);
        if (notesound::EndsNote(p, n)) {
            m.NoteTrackArgument = track;
            if (endNote) endNote(track);
            else live::StopNote(notes, static_cast<int16_t>(p % kHeldOffset));
        }
        if (IsOnset(n)) live::StartNote(notes, static_cast<int16_t>(n % kHeldOffset), track);
        s.TrackLastNote.set(t, n);
        if (IsOnset(n)) s.TrackLastInstrument.set(t, instrument);
    }
}

void AdvancePlayPosition(const PlayerEnv& env) {
    MainWindowFields& m = env.main;
    RunState& run = env.run;
    if (m.MarkerColumn < m.VisibleColumns && m.MarkerSaved != 0 && m.ViewChanged == 0)
        Call(env.io.RestoreUnderMarker, m.MarkerColumn);
    m.ViewChanged = 0;

    if (run.ShowPlayPosition != 0) {
        const bool turn = detail::TurnsPage(env);
        m.MarkerColumn = NarrowColumn(int64_t{m.PlayColumn} - m.FirstVisibleColumn);
        if (turn) turnPage(env);
        drawMarker(env);
    }

    // The song end is judged on the wide value: the column after 32,767 does
    // not fit the 16-bit field, which stays at 32,767.
    const int64_t next = int64_t{m.PlayColumn} + 1;
    m.PlayColumn = NarrowColumn(next);
    if (next > env.model.UsedColumns) {
        // The running play's record of what it handed over ahead learns
        // where the new round starts before anything else runs.
        detail::HandOver* record = detail::HandOver::Running();
        if (record && !record->Started()) record = nullptr;
        const std::optional<detail::RememberedState> writing =
            record ? std::optional(record->Writing()) : std::nullopt;
        const int64_t lastColumn = next - 1;
        if (run.LoopPlayback == 0) run.ScorePlaying = 0;
        else if (run.ShowPlayPosition == 0) m.PlayColumn = 0;
        else if (!startOver(env)) run.ScorePlaying = 0;
        if (record && run.ScorePlaying != 0) record->NewRound(m.PlayColumn, lastColumn, *writing);
    }
    Call(env.io.Pump);
}

}  // namespace zl::player
