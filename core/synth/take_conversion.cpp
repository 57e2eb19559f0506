#include "core/synth/take_conversion.h"

#include <algorithm>

#include "core/synth/take_replay.h"
#include "core/synth/take_rounding.h"

namespace zl::takes {
namespace {

// A note that reached `run` held cells is cut back by the compression: the
// cells beyond what it keeps are removed and the last quarter of what is
// kept becomes rests.
void cutLongNote(CellList& out, int64_t run, double compression) {
    const int64_t keep = RoundClamped(static_cast<double>(run) * compression * 0.2);
    const int64_t k = out.Count();
    if (k - 1 - run + keep < 10)
        out.RemoveRange(k - 1 - keep, k - 1);
    else
        out.RemoveRange(k - 1 - run + keep, k - 1);
    const int64_t shortened = out.Count();
    const int64_t p = RoundClamped(static_cast<double>(shortened - 1) - static_cast<double>(keep) * 0.25);
    for (int64_t pos = std::max<int64_t>(p, 0); pos <= shortened - 1; ++pos) out.Set(pos, kRest);
}

}  // namespace

void BuildScoreCells(TakeLists& lists, double compression) {
    const CellList& r = lists.List4;
    CellList& out = lists.List5;
    out.Clear();
    const int64_t first = CellNum(r.At(0));
    out.Append(first);
    out.Append(first + kContinuing);

    int64_t run = 0;
    const int64_t n = r.Count();
    int64_t i = 2;
    while (i <= n - 2) {
        if (r.At(i) == r.At(i + 1)) {
            if (IsRest(r.At(i))) {
                out.Append(kRest);
            } else {
                ++run;
                if (r.At(i) == r.At(i - 1)) {
                    out.Append(CellNum(r.At(i)) + kContinuing);
                } else {
                    // A new row: its onset, then every cell up to the next
                    // rest that is followed by an equal one goes on as held.
                    out.Append(r.At(i));
                    int64_t j = i;
                    for (; j <= n - 1; ++j) {
                        if (IsRest(r.At(j))) break;
                        if (r.At(j) == r.At(j + 1)) out.Append(CellNum(r.At(j)) + kContinuing);
                    }
                    // The rest that ended the walk is not appended.
                    i = j + 1;
                    continue;
                }
            }
        } else if (run < 100) {
            out.Append(kRest);  // the last cell of a row becomes a rest
        } else {
            cutLongNote(out, run, compression);
            run = 0;
        }
        ++i;
    }
}

void ShortenRests(CellList& cells, double factor, int64_t& run) {
    const int64_t k = cells.Count();
    int64_t i = 0;
    while (i <= k) {
        if (!IsRest(cells.At(i))) {
            ++i;
            continue;
        }
        const int64_t start = i;
        ++run;
        while (IsRest(cells.At(i)) && i <= cells.Count() - 1) {
            ++i;
            ++run;
        }
        const int64_t end = i;
        run = FloorClamped(static_cast<double>(run) * factor);
        // Only this run's own rests go, whatever the carried count says.
        cells.RemoveRange(std::max(start + run, start), end - 1);
        i = end + 4;  // counted in the shortened list
    }
}

void TransposeCells(CellList& cells, int transpose) {
    for (int64_t i = 0; i < cells.Count(); ++i)
        if (!IsRest(cells.At(i))) cells.Set(i, CellNum(cells.At(i)) - transpose);
}

void TrimNotes(CellList& cells, int64_t run) {
    const int64_t k = cells.Count();
    for (int64_t i = 0; i <= k - 1; ++i) {
        if (i > cells.Count() - 1) break;
        if (IsRest(cells.At(i + 1))) continue;
        ++run;
        if (run > 8) {
            int64_t last = i;
            while (last + 1 < cells.Count() && !IsRest(cells.At(last + 1))) ++last;
            cells.RemoveRange(i + 1, last);
            ++i;
            run = 0;
        }
    }
}

void CloseScoreCells(CellList& cells, double compression, int transpose) {
    int64_t run = 0;
    ShortenRests(cells, compression * 0.01, run);
    TransposeCells(cells, transpose);
    TrimNotes(cells, run);
}

void ConvertTake(TakeLists& lists, double compression, int transpose) {
    BuildReplayCells(lists, compression);
    BuildScoreCells(lists, compression);
    int64_t run = 0;
    ShortenRests(lists.List5, 0.1, run);
    CloseScoreCells(lists.List5, compression, transpose);
}

}  // namespace zl::takes
