// Converting a take into the score cells of track 0, pass by pass, with the
// cells worked out by hand from the conversion rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/synth/take_conversion.h"
#include "core/synth/take_replay.h"

using namespace zl;
using takes::Cell;
using takes::CellList;

namespace {

constexpr int64_t kEmpty = -999;  // stands for the empty entry in the tables

CellList listOf(const std::vector<int64_t>& values) {
    CellList l;
    for (int64_t v : values) l.Append(v == kEmpty ? Cell() : Cell(v));
    return l;
}

std::vector<int64_t> numbers(const CellList& list) {
    std::vector<int64_t> out;
    for (const Cell& c : list.Cells()) out.push_back(c.value_or(kEmpty));
    return out;
}

// `count` times `value`, then `after`.
std::vector<int64_t> rep(int64_t value, int count, std::vector<int64_t> after = {}) {
    std::vector<int64_t> v(static_cast<std::size_t>(count), value);
    v.insert(v.end(), after.begin(), after.end());
    return v;
}

takes::TakeLists takeOf(const std::vector<int64_t>& holds, const std::vector<int64_t>& rows) {
    takes::TakeLists t;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        t.List1.Append(holds[i]);
        t.List3.Append(rows[i]);
    }
    return t;
}

}  // namespace

// The first key held for 6 ticks, no key for 12, the first key again for 6,
// on row 60, compression 2.5: replay cells 60 x 5, -1 x 17, ""; the first
// pass gives 60, 1060 x 3 and 18 rests; the rests pass keeps one of the 18
// (run 19, a tenth is 1), the compression pass removes it (run 2 x 0.025).
TEST(TakeConversion, AHeldPausedAndRepeatedKeyBecomesOneShortNote) {
    std::vector<int64_t> holds = {1, 2, 3, 4, 5, 6};
    holds.insert(holds.end(), 12, 0);
    holds.insert(holds.end(), {1, 2, 3, 4, 5, 6});
    takes::TakeLists t = takeOf(holds, rep(60, 24));

    takes::BuildReplayCells(t, 2.5);
    EXPECT_EQ(numbers(t.List4), rep(60, 5, rep(-1, 17, {kEmpty})));
    takes::BuildScoreCells(t, 2.5);
    EXPECT_EQ(numbers(t.List5), rep(60, 1, rep(1060, 3, rep(-1, 18))));
    int64_t run = 0;
    takes::ShortenRests(t.List5, 0.1, run);
    EXPECT_EQ(numbers(t.List5), (std::vector<int64_t>{60, 1060, 1060, 1060, -1}));

    takes::TakeLists whole = takeOf(holds, rep(60, 24));
    takes::ConvertTake(whole, 2.5, 0);
    EXPECT_EQ(numbers(whole.List5), (std::vector<int64_t>{60, 1060, 1060, 1060}));
}

TEST(TakeConversion, ScoreCellsOfReplayCells) {
    struct Case {
        const char* name;
        std::vector<int64_t> replay;
        std::vector<int64_t> cells;
    };
    // A note of 150 cells from the start: cells 2..148 go on (run 147); at
    // the row's end keep = Round(147 x 2.5 x 0.2) = Round(73.5) = 74, so the
    // cells from 148 - 147 + 74 = 75 on go, and from Round(74 - 18.5) = 56
    // to the end become rests; then the three rests of the tail.
    const std::vector<Case> cases = {
        {"only the closing empty entry", {kEmpty}, {0, 1000}},
        {"the first cell as onset and its continuation", {60, 60, 60, 60, kEmpty}, {60, 1060, 1060, -1}},
        {"a new row after a rest: onset, held cells up to the next rest",
         {60, 60, 60, -1, -1, 55, 55, 55, -1, -1, kEmpty},
         {60, 1060, -1, -1, -1, 55, 1055, 1055, -1}},
        {"a row ending in another row goes on as held cells of that row",
         {60, 60, -1, -1, 55, 55, 50, 50, kEmpty},
         {60, 1060, -1, -1, 55, 1055, 1050, 1000}},
        {"a note of 150 cells is cut back by the compression",
         rep(60, 150, {-1, -1, -1, kEmpty}),
         rep(60, 1, rep(1060, 55, rep(-1, 22)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takes::TakeLists t;
        t.List4 = listOf(c.replay);
        takes::BuildScoreCells(t, 2.5);
        EXPECT_EQ(numbers(t.List5), c.cells);
    }
}

TEST(TakeConversion, RestRunsKeepAFractionOfTheirLengthCountingOn) {
    struct Case {
        const char* name;
        double factor;
        std::vector<int64_t> cells;
        std::vector<int64_t> kept;
    };
    const std::vector<Case> cases = {
        {"8 rests vanish at a tenth", 0.1, rep(60, 1, rep(-1, 8, {60})), {60, 60}},
        {"9 rests keep one at a tenth", 0.1, rep(60, 1, rep(-1, 9, {60})), {60, -1, 60}},
        {"38 rests vanish at compression 2.5", 0.025, rep(60, 1, rep(-1, 38, {60})), {60, 60}},
        {"39 rests keep one at compression 2.5", 0.025, rep(60, 1, rep(-1, 39, {60})), {60, -1, 60}},
        // 30 rests: run 31 keeps 3; the scan goes on 4 past the run's end;
        // the next 6 rests count on from 3: run 10 keeps 1 (alone it would
        // have kept none).
        {"the count carries into the next run", 0.1, rep(60, 1, rep(-1, 30, rep(61, 1, rep(1061, 40, rep(-1, 6))))),
         rep(60, 1, rep(-1, 3, rep(61, 1, rep(1061, 40, {-1}))))},
        // 15 rests keep 1; the scan goes on past the list's end, so the
        // second run stays whole.
        {"a run right after a cut run is passed over", 0.1, rep(60, 1, rep(-1, 15, {61, 1061, -1, -1})),
         {60, -1, 61, 1061, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellList l = listOf(c.cells);
        int64_t run = 0;
        takes::ShortenRests(l, c.factor, run);
        EXPECT_EQ(numbers(l), c.kept);
    }
}

TEST(TakeConversion, TranspositionMovesNotesAndLeavesRests) {
    CellList l = listOf({60, 1060, -1});
    takes::TransposeCells(l, 12);
    EXPECT_EQ(numbers(l), (std::vector<int64_t>{48, 1048, -1}));
}

TEST(TakeConversion, NotesAreTrimmedOnceNineCellsInARowAreFollowedByNotes) {
    struct Case {
        const char* name;
        std::vector<int64_t> cells;
        int64_t run;
        std::vector<int64_t> kept;
    };
    const std::vector<Case> cases = {
        {"a note of 56 cells keeps 9", rep(60, 1, rep(1060, 55)), 0, rep(60, 1, rep(1060, 8))},
        {"a note of 9 cells stays", rep(60, 1, rep(1060, 8, {-1})), 0, rep(60, 1, rep(1060, 8, {-1}))},
        {"the count from the rests pass counts on", rep(60, 1, rep(1060, 8, {-1})), 5, rep(60, 1, rep(1060, 3, {-1}))},
        {"the count runs across rests", {60, 1060, 1060, 1060, 1060, -1, 55, 1055, 1055, 1055, 1055, 1055, 1055},
         0, {60, 1060, 1060, 1060, 1060, -1, 55, 1055, 1055, 1055}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellList l = listOf(c.cells);
        takes::TrimNotes(l, c.run);
        EXPECT_EQ(numbers(l), c.kept);
    }
}

// Beyond 32,767 ticks: a take of 45,000 ticks, the first key pressed every
// 300 ticks and held for 100, another key now and then, and one last key of
// its own row pressed after tick 44,000. Every cell of the result is a rest,
// an onset or a held cell of a row the take played, and the last key is
// there: nothing was lost to a wrapped counter.
TEST(TakeConversion, ATakeOfOver40000TicksConverts) {
    constexpr int64_t kTicks = 45000;
    takes::TakeLists t;
    int64_t hold = 0;
    int64_t row = 67;
    for (int64_t i = 0; i < kTicks; ++i) {
        const int64_t phase = i % 300;
        if (i >= 44100) {
            row = 48;  // the last key
            hold = 0;
        } else if (phase < 100) {
            row = 67;
            hold = phase + 1;
        } else {
            if (phase == 150) row = (i / 300) % 2 ? 60 : 55;
            hold = 0;
        }
        t.List1.Append(hold);
        t.List3.Append(row);
    }
    takes::ConvertTake(t, 2.5, 0);

    ASSERT_GT(t.List4.Count(), 40000);
    ASSERT_GT(t.List5.Count(), 100);
    const std::vector<int64_t> played = {48, 55, 60, 67};
    bool lastKeyThere = false;
    for (const Cell& c : t.List5.Cells()) {
        ASSERT_TRUE(c.has_value());
        const int64_t v = *c;
        if (v == -1) continue;
        const int64_t r = v >= 1000 ? v - 1000 : v;
        ASSERT_TRUE(std::count(played.begin(), played.end(), r)) << v;
        if (v == 48) lastKeyThere = true;
    }
    EXPECT_TRUE(lastKeyThere);
}
