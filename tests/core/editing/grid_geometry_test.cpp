// The grids' arithmetic: mouse cells, pitch names, ruler marks, tint spans
// and the runs the drawing makes of a track's cells.
#include <gtest/gtest.h>

#include "column_fixture.h"
#include "core/editing/clipboard.h"
#include "core/editing/grid_geometry.h"
#include "core/score/score_model.h"

namespace zl::grid {
namespace {

TEST(GridGeometry, MouseCellsRoundHalvesToEvenThenDropTheRemainder) {
    struct Case {
        double coordinate;
        int size;
        std::optional<int16_t> cell;
    };
    const Case cases[] = {
        {40, 12, 3},   {11.5, 12, 1},  // 11.5 rounds to 12
        {12.5, 12, 1},                 // 12.5 rounds to 12
        {23.5, 12, 2},                 // 23.5 rounds to 24
        {132, 8, 16},  {-5, 12, 0},    // truncated toward zero
        {-13, 12, -1}, {100, 0, std::nullopt}, {1e9, 12, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ViewCellOf(c.coordinate, c.size), c.cell) << c.coordinate;
    EXPECT_EQ(FloorColumnOf(-0.5), -1);
    EXPECT_EQ(FloorColumnOf(23.9), 1);
}

TEST(GridGeometry, PitchNamesOfOnsetAndHeldValues) {
    struct Case {
        int v;
        const char* name;
    };
    const Case cases[] = {{0, "G"}, {8, "B"}, {67, "C"}, {1067, "C"}, {127, "C"}, {1127, "C"}, {66, "C#"}, {-1, "G#"}};
    for (const Case& c : cases) EXPECT_EQ(NoteNameOfValue(c.v), QString(c.name)) << c.v;
    EXPECT_EQ(NoteNameOfValue(-13), std::nullopt);  // no pitch: the name stays as it was
}

TEST(GridGeometry, RulerMarksEveryMeasureFromTheFirstVisibleColumn) {
    const auto marks = MeasureRulerMarks(2, 10, 4);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0], (RulerMark{24 + 32, "5"}));
    EXPECT_EQ(marks[1], (RulerMark{72 + 32, "9"}));
    EXPECT_EQ(marks[2], (RulerMark{120 + 32, "13"}));
    EXPECT_TRUE(MeasureRulerMarks(0, 10, 0).empty());
    EXPECT_TRUE(IsMeasureColumn(-4, 4));
    EXPECT_FALSE(IsMeasureColumn(-3, 4));
}

// The tint must show exactly the columns a copy of the selection takes: each
// view column is tinted whole or not at all, and the whole ones are the
// clip's columns inside the view.
TEST(GridGeometry, SelectionTintCoversExactlyTheColumnsTheClipTakes) {
    struct Case {
        const char* name;
        int start, end;
        int gridWidth;
        std::optional<Span> span;
    };
    // View 100..139.
    const Case cases[] = {
        {"inside", 102, 105, 480, Span{24, 48}},
        {"one column", 104, 104, 480, Span{48, 12}},
        {"from before the view", 90, 101, 480, Span{0, 24}},
        {"to after the view", 130, 150, 480, Span{360, 120}},
        {"across the whole view", 90, 150, 480, Span{0, 480}},
        {"ending on the last column", 137, 139, 480, Span{444, 36}},
        {"the last column cut by a narrower grid", 138, 139, 470, Span{456, 14}},
        {"left of the view", 80, 99, 480, std::nullopt},
        {"right of the view", 140, 150, 480, std::nullopt},
        {"no selection", -1, 120, 480, std::nullopt},
    };
    constexpr int kFirst = 100, kLast = 139;
    for (const Case& c : cases) {
        const auto span = SelectionTintSpan(c.start, c.end, kFirst, kLast, c.gridWidth);
        EXPECT_EQ(span, c.span) << c.name;
        if (c.start < 0) continue;

        testing::ColumnFixture f(200);
        f.select(c.start, c.end);
        auto e = f.edit();
        ASSERT_TRUE(clipboard::CopySelection(e)) << c.name;
        const int clipFirst = c.start, clipLast = c.start + f.main.ClipLength;
        for (int k = 0; k <= kLast - kFirst; ++k) {
            const int left = k * kColumnWidth, right = std::min(left + kColumnWidth, c.gridWidth);
            if (left >= right) break;
            int tinted = 0;
            if (span) tinted = std::max(0, std::min(right, span->x + span->width) - std::max(left, span->x));
            const bool taken = kFirst + k >= clipFirst && kFirst + k <= clipLast;
            EXPECT_EQ(tinted, taken ? right - left : 0) << c.name << ", view column " << k;
        }
    }
}

TEST(GridGeometry, PositionTintIsTheThreeColumnsLeftOfThePosition) {
    EXPECT_EQ(PositionTintSpan(32, 32, 39), (Span{-3, 3}));  // nothing of it visible
    EXPECT_EQ(PositionTintSpan(33, 32, 39), (Span{9, 3}));
    EXPECT_EQ(PositionTintSpan(71, 32, 39), (Span{465, 3}));
    EXPECT_EQ(PositionTintSpan(31, 32, 39), std::nullopt);
    EXPECT_EQ(PositionTintSpan(72, 32, 39), std::nullopt);
}

TEST(GridGeometry, NoteRunsFollowHeldCellsToTheViewAndScoreEnds) {
    ScoreModel m;
    m.SongLength = 200;
    AllocateScore(m);
    const auto put = [&](int from, int to, int row) {
        m.NoteArray.set(0, from, row);
        for (int c = from + 1; c <= to; ++c) m.NoteArray.set(0, c, row + 1000);
    };
    put(5, 12, 60);    // starts before the view (10..30)
    put(14, 15, 61);   // two adjacent notes: the second onset ends the first
    put(16, 17, 62);
    m.NoteArray.set(0, 18, 1070);  // a held value of another row continues the run
    put(28, 40, 63);   // longer than the view
    const std::vector<NoteRun> want{{10, 12, 60, false}, {14, 15, 61, true}, {16, 18, 62, true}, {28, 30, 63, true}};
    EXPECT_EQ(NoteRuns(m.NoteArray, 0, 10, 30), want);

    put(196, 200, 64);  // runs end with the score, and a view past it reads nothing
    EXPECT_EQ(NoteRuns(m.NoteArray, 0, 190, 260), (std::vector<NoteRun>{{196, 200, 64, true}}));
    EXPECT_EQ(NoteRuns(m.NoteArray, 0, -50, 4), std::vector<NoteRun>{});
    EXPECT_EQ(NoteRuns(m.NoteArray, 16, 0, 100), std::vector<NoteRun>{});  // no such track row
}

}  // namespace
}  // namespace zl::grid
