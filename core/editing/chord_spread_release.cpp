/*
 * Walks the chord-marked notes of one melodic track in view and hands each held cell to the
 * visitor with its strip position, its circle centre and whether to paint or erase. Nothing is
 * kept between cells, so the visitor's painting shows up in later reads of ChordArray.
 */
#include "core/editing/chord_spread_release.h"

#include <algorithm>

#include "core/base/vb_math.h"
#include "core/editing/grid_geometry.h"

namespace zl::chordspread {
namespace {

constexpr int kCell = grid::kColumnWidth;

bool IsMarkedOnset(const ScoreModel& m, int track, int64_t c) {
    const int v = m.NoteArray.get(track, c);
    return v > 0 && v < kHeldOffset && m.ChordArray.get(int64_t{track} + 1, c + 1) > 0;
}

}  // namespace

void SpreadChordMarks(const ScoreModel& m, int track, const SpreadView& view, double pointer, Pass pass,
                      const std::function<void(const SpreadCell&)>& visit) {
    if (track < 0 || track >= kMelodicTrackCount || !visit) return;
    const auto startView = VbIntDiv(pointer - view.firstColumn, kCell);
    if (!startView) return;
    const int64_t first = std::max<int64_t>(*startView + view.firstColumn, 0);
    // The scan stops at the grid's last column, and a start that falls below 0 is raised to 0.
    const int64_t last = std::min<int64_t>(view.lastColumn, m.NoteArray.columns() - 1);
    for (int64_t c = first; c <= last; ++c) {
        if (!IsMarkedOnset(m, track, c)) continue;
        const int row = m.NoteArray.get(track, c);
        const int64_t y = (int64_t{row} - view.firstRow) * view.lineHeight;
        // Reads outside the grid give -1, so the walk ends at the score's end.
        for (int64_t j = c + 1; m.NoteArray.get(track, j) > kHeldOffset; ++j) {
            SpreadCell cell;
            cell.column = j;
            cell.x = (j - view.firstColumn) * kCell;
            cell.circleX = cell.x + 5;
            cell.circleY = y + 5;
            // The mark is read again for every cell, because the visitor may have erased it while
            // handling the previous cell.
            cell.paint = pass == Pass::Paint || m.ChordArray.get(int64_t{track} + 1, c + 1) > 0;
            visit(cell);
        }
    }
}

}  // namespace zl::chordspread
