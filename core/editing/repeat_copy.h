#pragma once
// The repeated copy ("duplicate"), free of windows: a motif made of the
// song's first columns is written again and again from the insertion
// position on. The Editing toolbar gives three numbers: "Notes" (the length
// of the whole repeated stretch), "Repeat" (the distance from one block to
// the next) and "Beats" (the motif's last column).
//
// The tracks taking part: in one-track mode the current track when shown;
// otherwise the shown tracks of the caller's range, a range that is first
// clamped to the tracks 0..12 (a caller may pass 0 to 70, which means every
// track). Only note and instrument cells are written.
#include <cstdint>

#include "core/editing/column_cells.h"

namespace zl::repeatcopy {

using columns::ColumnEdit;

// "Notes", "Repeat" and "Beats" (DuplicateTotal, DuplicateCycle,
// DuplicatePlayable).
struct RepeatValues {
    int16_t total = 0;
    int16_t cycle = 0;
    int16_t playable = 0;
};

// The motif's clip: the clip is emptied, ClipLength becomes `playable` and
// clip columns 0..playable (playable + 1 columns) take the note and
// instrument cells of the song's first columns in the tracks taking part
// (in one-track mode ClipTrack becomes the current track); then clip column
// 0 gets the onset repair in rows first..last.
void FillRepeatClip(ColumnEdit& e, int first, int last, int16_t playable);

// The repetition: blocks of clip columns 0..ClipLength start at s =
// InsertPosition and then every `cycle` columns while the start is at most
// s + total; each block is written whole up to the song's end, and when it
// ends before SongLength the column after it gets the onset repair in the
// shown tracks of the range. Afterwards InsertPosition holds the first start
// past s + total. A cycle of 0 or less would never advance: one block is
// written at s (when total is 0 or more) and InsertPosition stays s. The
// loop counts in 64 bits, so no start wraps round to a negative column.
void PasteClipRange(ColumnEdit& e, int first, int last, const RepeatValues& values);

}  // namespace zl::repeatcopy
