#pragma once
// The arithmetic of the two note grids, free of windows: which cell a mouse
// position falls in, where the ruler marks and the translucent marks go, the
// runs of cells that make up the notes of a track, and the pitch names.
//
// A column is 12 pixels wide on both grids; a melodic row is LineHeight
// pixels high and a percussion row 12. View column k shows the absolute
// column FirstVisibleColumn + k.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/score/score_grid.h"

namespace zl::grid {

inline constexpr int kColumnWidth = 12;
inline constexpr int kBeatRowHeight = 12;
// Ruler labels are placed this far right of their measure line's column
// (relative to the panel that holds the grid).
inline constexpr int kRulerLabelOffset = 32;

// The view cell of a mouse coordinate: the coordinate rounded to the nearest
// pixel (halves to even), divided by the cell size with the remainder
// dropped. Empty when the size is not positive or the result does not fit a
// 16-bit field (the field then keeps its value).
std::optional<int16_t> ViewCellOf(double coordinate, int cellSize);
// floor(X / 12): the column the tooltips look at (no rounding first).
std::optional<int64_t> FloorColumnOf(double x);

// The pitch name of a cell value (an onset row, or a held row + 1000): the
// pitch class of key 127 - row. Empty for values that name no pitch.
std::optional<QString> NoteNameOfValue(int v);

// The measure ruler: one mark for each column c of the view (c from
// firstColumn to firstColumn + visibleColumns) with c Mod measureBeats = 0,
// at x = (c - firstColumn) x 12 + 32, captioned c + 1.
struct RulerMark {
    int left = 0;
    QString caption;
    bool operator==(const RulerMark&) const = default;
};
std::vector<RulerMark> MeasureRulerMarks(int firstColumn, int visibleColumns, int measureBeats);

// Whether column c carries a measure line (c Mod measureBeats = 0); never
// for a beat count of 0.
bool IsMeasureColumn(int64_t column, int measureBeats);

// A horizontal pixel span, x to x + width - 1.
struct Span {
    int x = 0;
    int width = 0;
    bool operator==(const Span&) const = default;
};
// The selection tint of the melodic grid: every column that copy and cut
// take, SelectionStart to SelectionEnd inclusive, from the left edge of
// SelectionStart's column (or the grid's left edge) to the right edge of
// SelectionEnd's column (or the grid's right edge). Empty when there is no
// selection or it lies outside the view.
std::optional<Span> SelectionTintSpan(int selectionStart, int selectionEnd, int firstColumn, int lastColumn,
                                      int gridWidth);
// The insertion-position tint: the three pixel columns left of the
// position's column; empty when the position is before the view or more than
// visibleColumns after its first column.
std::optional<Span> PositionTintSpan(int insertPosition, int firstColumn, int visibleColumns);

// A note as the grids draw it: cells start..end of one track, on `row`,
// `onset` when the first cell is the note's onset (a note that began before
// the view starts at its left edge without one).
struct NoteRun {
    int64_t start = 0;
    int64_t end = 0;
    int row = 0;
    bool onset = false;
    bool operator==(const NoteRun&) const = default;
};
// The runs of `track` in columns first..last: a note cell (value above -1)
// starts a run, the held cells (1000 or more) after it continue it, whatever
// their row, up to `last` and the end of the score.
std::vector<NoteRun> NoteRuns(const Grid& notes, int track, int64_t first, int64_t last);

// Calls f(run) for each run, without building a list (the drawing's loop).
template <typename F>
void ForEachNoteRun(const Grid& notes, int track, int64_t first, int64_t last, F&& f) {
    const auto cells = notes.row(track);
    if (cells.empty()) return;
    const int64_t end = std::min<int64_t>(last, static_cast<int64_t>(cells.size()) - 1);
    for (int64_t c = std::max<int64_t>(first, 0); c <= end; ++c) {
        const int v = cells[static_cast<size_t>(c)];
        if (v <= -1) continue;
        int64_t e = c;
        while (e < end && cells[static_cast<size_t>(e + 1)] >= 1000) ++e;
        f(NoteRun{c, e, v % 1000, v < 1000});
        c = e;
    }
}

}  // namespace zl::grid
