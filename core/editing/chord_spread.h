#pragma once
// Chord marks along held notes, free of windows. The player releases a
// note's chord tones by the mark of the note's last column, so a mark set on
// the strips for one column must reach every held cell of the note. When
// the mouse is released over the note strip or the chord strip, the main
// window walks the chord-marked notes of the current track in view and, for
// each of their held cells, paints the mark through the chord strip and
// draws a small circle on the melodic grid.
//
// A note counts as chord-marked when its onset v (0 < v < 1000: grid row 0
// is left out) has a mark above 0 in the column after it. Its held cells
// are the cells after the onset while they hold a value above 1000.
#include <cstdint>
#include <functional>
#include <optional>

#include "core/score/score_model.h"

namespace zl::chordspread {

// The column the scan starts at, from the value the strips' release hands
// over (the pointer's x in the strip plus 1 plus FirstVisibleColumn):
// (x - firstVisibleColumn) \ 12 + firstVisibleColumn. Empty when x is not a
// usable number.
std::optional<int64_t> ScanStartColumn(double x, int firstVisibleColumn);

// One held cell of a chord-marked note.
struct HeldCell {
    int64_t onset = 0;   // the note's onset column
    int64_t column = 0;  // this held cell's column
    int row = 0;         // the note's grid row
    bool operator==(const HeldCell&) const = default;
};

// Visits the held cells of the chord-marked notes of melodic `track` (0..7;
// nothing for any other track) whose onsets lie in columns start..last, in
// column order. The visit may change the chord marks: the scan reads each
// onset's mark only when it reaches it.
void ForEachMarkedHeldCell(const ScoreModel& m, int track, int64_t start, int64_t last,
                           const std::function<void(const HeldCell&)>& visit);

// Whether the note of a held cell is still marked (the spreading may have
// painted the mark after the onset away).
bool StillMarked(const ScoreModel& m, int track, const HeldCell& cell);

// Where a held cell's circle goes: the cell's left edge in the strips and
// the grid (x = (column - firstVisibleColumn) x 12), and the circle's centre
// (x + 5, (row - firstVisibleRow) x lineHeight + 5); radius kCircleRadius.
inline constexpr double kCircleRadius = 7;
struct CirclePlace {
    int64_t x = 0;
    double centreX = 0;
    double centreY = 0;
    bool operator==(const CirclePlace&) const = default;
};
CirclePlace CircleOf(const HeldCell& cell, int firstVisibleColumn, int firstVisibleRow, int lineHeight);

}  // namespace zl::chordspread
