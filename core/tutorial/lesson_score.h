#pragma once
// The few score writes the lessons make themselves rather than through
// another window's handler.
#include <cstdint>
#include <functional>

#include "core/score/score_model.h"

namespace zl::tutorial {

// Marks track `track`'s chord row (row track + 1) with `chordType()` in every
// column from 0 to `songLength`, asking for the type anew at each column.
// The column counts in 32 bits, so a song of 32767 columns or more is marked
// to its end; columns the grid does not hold are skipped.
void MarkChordRow(ScoreModel& m, int16_t track, int32_t songLength, const std::function<int16_t()>& chordType);

// Gives every cell of `track` in columns first..last the instrument value,
// whether or not a note starts there; columns outside the song are skipped.
void SetInstrumentCells(ScoreModel& m, int16_t track, int32_t first, int32_t last, int16_t instrument);

// Gives the note onsets of `track` in columns first..last the instrument
// value (held cells and empty cells keep theirs).
void SetOnsetInstruments(ScoreModel& m, int16_t track, int32_t first, int32_t last, int16_t instrument);

}  // namespace zl::tutorial
