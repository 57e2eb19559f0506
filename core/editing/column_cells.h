#pragma once
// What the column operations (copy, cut, paste, column insertion, repeated
// copy) share: which tracks an operation edits, the eight values that make
// up one cell of a track and move together, and the onset repair at the edge
// of a moved block.
//
// A cell (t, c) is the note, instrument, chord mark (row t + 1), velocity
// and four effect values of track t in column c. The clip grids hold cells
// in the same layout, clip column 0 being the first copied column. Every
// access is checked: a cell outside its grid is neither read nor written, so
// a copy whose source or destination lies past the song's end changes
// nothing there.
#include <cstdint>
#include <vector>

#include "core/score/run_state.h"
#include "core/score/score_model.h"
#include "core/score/shared_state.h"

namespace zl::columns {

inline constexpr int kLastTrack = kTrackCount - 1;

// What one column operation works on: the score and its clip, the session's
// selection, current track and mode (CopyonlyOneTrack), the main window's
// clip fields and insertion position, and the Setup toolbar's hide boxes as
// they stand when the operation starts.
struct ColumnEdit {
    ScoreModel& score;
    RunState& run;
    MainWindowFields& main;
    TrackHideFlags hidden{};
};

// One-track mode: CopyonlyOneTrack holds -1 (any other value means all
// tracks).
bool OneTrackMode(const RunState& run);

// The tracks an operation edits, ascending: in one-track mode the current
// track alone when it is a track 0..12 and shown, otherwise every shown
// track 0..12.
std::vector<int> EditedTracks(const ColumnEdit& e);

// The shown tracks among first..last (clamped to 0..12), ascending.
std::vector<int> ShownTracks(const TrackHideFlags& hidden, int first = 0, int last = kLastTrack);

// Where a cell is read from or written to.
enum class Side { Score, Clip };

// Copies the eight values of cell (fromTrack, fromColumn) on one side to
// cell (toTrack, toColumn) on the other (or the same) side. Each value is
// copied only when both its cells exist.
void CopyCell(ScoreModel& m, Side from, int fromTrack, int64_t fromColumn, Side to, int toTrack, int64_t toColumn);

// Copies only the note and the instrument of a cell (the repeated copy's
// clip and blocks).
void CopyNoteAndInstrument(ScoreModel& m, Side from, int fromTrack, int64_t fromColumn, Side to, int toTrack,
                           int64_t toColumn);

// An opened column's values: note -1, instrument 0, chord mark 0, velocity
// 127, modulation 0, pan 64, reverb 0, chorus 0.
void ResetCell(ScoreModel& m, int track, int64_t column);

// Onset repair: a held note cell (1000 or more) becomes the onset of the
// same row, so that no note begins with a held cell. Other cells, and cells
// outside the grid, stay as they are.
void RepairOnset(Grid& notes, int row, int64_t column);

// Empties the clip: every clip grid spans columns 0..SongLength (keeping
// what it holds), every clip note cell is -1 and every clip instrument cell
// 0; the other clip grids keep their values.
void EmptyClip(ScoreModel& m);

}  // namespace zl::columns
