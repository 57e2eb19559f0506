#pragma once
// The score changes the grids' mouse handlers make, free of windows: writing
// a drawn note, walking back to a note's onset, erasing a note, and giving a
// note the note panel's properties. Every cell access is checked: a column
// outside the score is passed over, and a walk back never goes before
// column 0 (only a damaged score has held cells without an onset).
#include <cstdint>
#include <functional>

#include "core/score/score_model.h"

namespace zl::gridedit {

// Writes a note of cell value `value` on `track` from column `start` to `end`
// (an onset and held cells, end below start giving just the onset), each
// cell with `instrument`. Velocity, effect and chord cells are not touched.
// Then the overlap repair: a held cell right after the note becomes an onset,
// so the rest of an older note the new one overwrote stands on its own.
void WriteNote(ScoreModel& model, int track, int64_t start, int64_t end, int value, int16_t instrument);

// Walks back from `column` while the cell of `track` is held (1000 or more)
// and returns where the walk ends: the note's onset, `column` itself when it
// is not held, or column 0. `leaving(c)` runs for each held cell c the walk
// steps off (before it moves on to c - 1).
int64_t WalkToOnset(const ScoreModel& model, int track, int64_t column,
                    const std::function<void(int64_t)>& leaving = {});

// A held cell left behind by the melodic walk loses its chord mark and the
// effect values in the column after it (modulation 0, pan 64, reverb 0,
// chorus 0).
void ResetHeldCellMarks(ScoreModel& model, int track, int64_t column);

// Erases the melodic note that starts at `onset`: its note, instrument and
// chord cells, the effect values after the onset (velocity kept), and its
// held cells (note, instrument, chord mark) up to the first cell that is not
// held or the end of the score.
void EraseMelodicNote(ScoreModel& model, int track, int64_t onset);

// Erases a percussion note: the cell at `onset` and the held cells after it
// become empty (note -1, instrument 0); nothing else changes.
void ErasePercussionNote(ScoreModel& model, int track, int64_t onset);

// The note panel's values as a right click with "Effects" ticked applies
// them (pan as shown, -64..64).
struct NoteProperties {
    int16_t program = 0;
    int16_t chordType = 0;
    double velocity = 0;
    double modulation = 0;
    double pan = 0;
    double reverb = 0;
    double chorus = 0;
};
// Instrument and chord type on the note's onset and held cells; velocity and
// effects (rounded, pan + 64 at most 127) in the column after the onset;
// TrackVolume of the track takes the velocity.
void ApplyNoteProperties(ScoreModel& model, int track, int64_t onset, const NoteProperties& p);

}  // namespace zl::gridedit
