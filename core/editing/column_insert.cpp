/*
 * Opens columns at the insertion position: cells shift right from the song's end downwards, the
 * opened cells are reset, and then the cell after them gets the onset repair.
 */
#include "core/editing/column_insert.h"

#include <algorithm>

namespace zl::columns {

void InsertColumns(ColumnEdit& e, int64_t count) {
    const int64_t p = e.main.InsertPosition;
    if (count < 0 || p < 0) return;
    ScoreModel& m = e.score;
    const int64_t song = m.SongLength;
    const int64_t after = p + count;
    for (int t : EditedTracks(e)) {
        for (int64_t c = song; c >= after; --c) CopyCell(m, Side::Score, t, c - count, Side::Score, t, c);
        for (int64_t c = p; c <= std::min(after - 1, song); ++c) ResetCell(m, t, c);
    }
    if (after <= song)
        for (int t : ShownTracks(e.hidden)) RepairOnset(m.NoteArray, t, after);
}

}  // namespace zl::columns
