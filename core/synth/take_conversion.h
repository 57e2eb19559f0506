#pragma once
// Converting a take into the score cells of one track (List5), the first
// half of saving a take as a score file.
//
// A chain of passes over the window's hidden lists, each with fixed factors
// and the compression C (Num of the compression box Text12, 1..7 from its
// slider):
//   1. the replay cells (List4), built as for a replay with C as the pause
//      factor;
//   2. score cells: the first replay cell as an onset and its continuation,
//      then onsets, continuations and rests; a note held for 100 cells or
//      more is cut back by C and ends in rests;
//   3. every run of rests cut to a tenth (the count carries over from one
//      run to the next);
//   4. the same with C / 100;
//   5. every note moved by the octave shift, so it sounds as it was heard;
//   6. notes trimmed: cells followed by a note are counted (the count runs
//      on across rests and starts from what step 4 left); when it passes 8,
//      the note cells after that cell up to the next rest are dropped and
//      the count starts again.
// Every pass reads past the end of a list as the empty entry (number 0) and
// keeps its positions in range, so any take, however long, converts.
#include <cstdint>

#include "core/synth/take.h"

namespace zl::takes {

// Command4_Click: the whole chain; List5 then holds the cells of track 0.
void ConvertTake(TakeLists& lists, double compression, int transpose);

// The passes, in order (exposed for tests).
// Step 2: List5 from the replay cells in List4.
void BuildScoreCells(TakeLists& lists, double compression);
// Steps 3 and 4: every run of rests keeps Int(run * factor) of its cells,
// where run counts on from the value it had (see the header above). The
// count is left in `run` for the note trimming.
void ShortenRests(CellList& cells, double factor, int64_t& run);
// Step 5: every entry but a rest becomes its number minus `transpose`.
void TransposeCells(CellList& cells, int transpose);
// Step 6, starting from the count step 4 left.
void TrimNotes(CellList& cells, int64_t run);
// Command10_Click: steps 4 to 6.
void CloseScoreCells(CellList& cells, double compression, int transpose);

}  // namespace zl::takes
