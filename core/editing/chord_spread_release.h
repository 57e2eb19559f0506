#pragma once
// The spreading of chord marks over held notes that follows a release on the
// note strip or the chord strip. The player sounds a note's chord tones by
// the mark of the note's last column, so a mark set for one column must
// cover the whole note.
//
// The release passes the pointer as p = strip x + 1 + firstColumn. The scan
// starts at the absolute column under it, (p - firstColumn) \ 12 +
// firstColumn, and goes up to lastColumn. A note counts as marked when it
// starts on a row above 0 (onset value 1..999) and its chord row holds a mark
// above 0 in the column after the onset. For each held cell j of a marked
// note (the cells after the onset with values above 1000), the visitor is
// told where the cell is and whether to paint the current chord type into it
// or to erase its mark; the visitor does the painting, which changes the
// marks the scan reads next. Tracks 8..12 are left alone.
#include <cstdint>
#include <functional>

#include "core/score/score_model.h"

namespace zl::chordspread {

struct SpreadView {
    int firstColumn = 0;
    int lastColumn = 0;
    int firstRow = 0;
    int lineHeight = 8;
};

enum class Pass {
    // The first pass of a release: a held cell is painted while the note's
    // mark (read again for every cell) is above 0 and erased otherwise, so
    // painting "Single Note" clears the rest of the note.
    PaintOrErase,
    // The second pass: every held cell of a marked note is painted.
    Paint,
};

struct SpreadCell {
    int64_t column = 0;  // the held cell's absolute column
    int64_t x = 0;       // its left edge on the strips and the grid
    int64_t circleX = 0; // centre of the circle drawn on the grid (radius 7)
    int64_t circleY = 0;
    bool paint = true;   // false: erase the cell's mark
};

inline constexpr int kSpreadCircleRadius = 7;

void SpreadChordMarks(const ScoreModel& model, int track, const SpreadView& view, double pointer, Pass pass,
                      const std::function<void(const SpreadCell&)>& visit);

}  // namespace zl::chordspread
