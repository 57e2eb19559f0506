/*
 * Turns mouse positions and score cells into grid positions and labels using kColumnWidth.
 * ViewCellOf and FloorColumnOf map pixels to cells, and the ruler and tint functions map columns
 * back to pixel spans relative to the view's first column. NoteRuns collects what ForEachNoteRun
 * finds.
 */
#include "core/editing/grid_geometry.h"

#include <array>
#include <cmath>

#include "core/base/vb_math.h"

namespace zl::grid {

std::optional<int16_t> ViewCellOf(double coordinate, int cellSize) {
    const auto cell = VbIntDiv(VbRound(coordinate), cellSize);
    if (!cell) return std::nullopt;
    return VbToInteger<int16_t>(*cell);
}

std::optional<int64_t> FloorColumnOf(double x) {
    const double column = std::floor(x / kColumnWidth);
    // The test is written as a negated range check so that NaN, which fails both comparisons, also
    // gives empty. The range keeps the cast to int64_t defined.
    if (!(column >= -9.0e15 && column <= 9.0e15)) return std::nullopt;
    return static_cast<int64_t>(column);
}

std::optional<QString> NoteNameOfValue(int v) {
    static const std::array<const char*, 12> kNames{"B", "A#", "A", "G#", "G", "F#", "F", "E", "D#", "D", "C#", "C"};
    if (v >= 1000) v -= 1000;
    // Example: v 60 gives k 61, reduced by twelves to 13, entry 4, "G". Values 0..7 give k 1..8,
    // which are raised by 12 into 13..20.
    int k = v + 1;
    if (k < 9) k += 12;
    while (k >= 21) k -= 12;
    const int entry = k - 9;
    if (entry < 0 || entry >= static_cast<int>(kNames.size())) return std::nullopt;
    return QString::fromLatin1(kNames[static_cast<size_t>(entry)]);
}

bool IsMeasureColumn(int64_t column, int measureBeats) {
    // The zero check comes first so % never divides by zero.
    return measureBeats != 0 && column % measureBeats == 0;
}

std::vector<RulerMark> MeasureRulerMarks(int firstColumn, int visibleColumns, int measureBeats) {
    std::vector<RulerMark> marks;
    for (int64_t c = firstColumn; c <= static_cast<int64_t>(firstColumn) + visibleColumns; ++c) {
        if (!IsMeasureColumn(c, measureBeats)) continue;
        // With first column 10 and 4 beats, c 12 gets x 2 x 12 + 32 = 56 and caption "13".
        marks.push_back({static_cast<int>((c - firstColumn) * kColumnWidth + kRulerLabelOffset), QString::number(c + 1)});
    }
    return marks;
}

std::optional<Span> SelectionTintSpan(int selectionStart, int selectionEnd, int firstColumn, int lastColumn,
                                      int gridWidth) {
    if (selectionStart <= -1 || selectionStart > lastColumn || selectionEnd < firstColumn) return std::nullopt;
    const int64_t xa = selectionStart < firstColumn ? 0 : (int64_t{selectionStart} - firstColumn) * kColumnWidth;
    // The end column is taken whole: copy and cut take it, so the user must
    // see it selected.
    const int64_t xb = selectionEnd > lastColumn
                           ? int64_t{gridWidth} - 1
                           : std::min<int64_t>((int64_t{selectionEnd} - firstColumn + 1) * kColumnWidth - 1,
                                               int64_t{gridWidth} - 1);
    // Example: start 3, end 5, first column 2 and a wide grid give xa 12, xb 47 and width 36,
    // covering three columns.
    const int64_t w = xb - xa + 1;
    if (w <= 0) return std::nullopt;
    return Span{static_cast<int>(xa), static_cast<int>(w)};
}

std::optional<Span> PositionTintSpan(int insertPosition, int firstColumn, int visibleColumns) {
    if (insertPosition < firstColumn || int64_t{insertPosition} > int64_t{firstColumn} + visibleColumns)
        return std::nullopt;
    const int64_t x = (int64_t{insertPosition} - firstColumn) * kColumnWidth;
    // Position 5 with first column 0 gives x 60 and the span 57..59, just left of the column.
    return Span{static_cast<int>(x - 3), 3};
}

std::vector<NoteRun> NoteRuns(const Grid& notes, int track, int64_t first, int64_t last) {
    std::vector<NoteRun> runs;
    ForEachNoteRun(notes, track, first, last, [&](const NoteRun& r) { runs.push_back(r); });
    return runs;
}

}  // namespace zl::grid
