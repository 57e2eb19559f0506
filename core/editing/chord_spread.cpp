/*
 * Finds the held cells of chord-marked notes on one melodic track: ForEachMarkedHeldCell drives
 * the walk, StillMarked reads a note's mark again after the visitor may have painted it, and
 * CircleOf maps a cell to strip and grid coordinates.
 */
#include "core/editing/chord_spread.h"

#include <algorithm>

#include "core/base/vb_math.h"
#include "core/editing/grid_geometry.h"

namespace zl::chordspread {
namespace {

constexpr int kLastMelodicTrack = kMelodicTrackCount - 1;

bool IsMarkedOnset(const ScoreModel& m, int track, int64_t column) {
    const int v = m.NoteArray.get(track, column);
    // The ChordArray row is the track plus one, and the mark is read in the column after the
    // onset.
    return v > 0 && v < kHeldOffset && m.ChordArray.get(int64_t{track} + 1, column + 1) > 0;
}

}  // namespace

std::optional<int64_t> ScanStartColumn(double x, int firstVisibleColumn) {
    const auto view = VbIntDiv(x - firstVisibleColumn, grid::kColumnWidth);
    if (!view) return std::nullopt;
    return *view + firstVisibleColumn;
}

void ForEachMarkedHeldCell(const ScoreModel& m, int track, int64_t start, int64_t last,
                           const std::function<void(const HeldCell&)>& visit) {
    if (track < 0 || track > kLastMelodicTrack) return;
    const int64_t end = std::min<int64_t>(last, m.SongLength);
    for (int64_t c = std::max<int64_t>(start, 0); c <= end; ++c) {
        if (!IsMarkedOnset(m, track, c)) continue;
        const int row = m.NoteArray.get(track, c);
        for (int64_t j = c + 1; m.NoteArray.get(track, j) > kHeldOffset; ++j) visit(HeldCell{c, j, row});
    }
}

bool StillMarked(const ScoreModel& m, int track, const HeldCell& cell) {
    return m.ChordArray.get(int64_t{track} + 1, cell.onset + 1) > 0;
}

CirclePlace CircleOf(const HeldCell& cell, int firstVisibleColumn, int firstVisibleRow, int lineHeight) {
    const int64_t x = (cell.column - firstVisibleColumn) * grid::kColumnWidth;
    const double y = static_cast<double>(cell.row - firstVisibleRow) * lineHeight;
    return {x, static_cast<double>(x) + 5, y + 5};
}

}  // namespace zl::chordspread
