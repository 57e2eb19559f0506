// Bounds safety of the score's storage: no index or value that a mouse, a
// file or a setting can produce reads or writes outside a grid or table.
#include "core/score/score_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/score/score_model.h"

namespace zl {
namespace {

// kI64Min has only zero bits in its low 32 and 16 bits, so a check that narrowed the index first
// would see 0 and accept it; these extremes show the checks work on the full 64-bit value.
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();

// Fills every cell with a pattern so any stray write shows.
void pattern(Grid& g) {
    // r * 100 + c % 97 stays within int16 (at most 1596) and differs between rows, so a write into
    // the wrong cell changes a value the comparison sees; row 15, column 128 holds 1500 + 31 =
    // 1531.
    for (int r = 0; r < Grid::kRows; ++r)
        for (int32_t c = 0; c < g.columns(); ++c) g.set(r, c, r * 100 + c % 97);
}

TEST(Grid, OutsideReadsGiveTheEmptyValueAndOutsideWritesAreSkipped) {
    struct GridCase { const char* name; int16_t empty; };
    // Four grids with different empty values, so the outside read is checked against more than one
    // empty value.
    const std::vector<GridCase> grids{{"note", -1}, {"instrument", 0}, {"velocity", 127}, {"pan", 64}};
    for (const auto& gc : grids) {
        Grid g(gc.empty);
        // 129 columns, indexes 0 to 128; with rows 0 to 15, row 16 and column 129 are the first
        // outside cells.
        g.resize(129);
        pattern(g);
        const Grid before = g;
        struct Cell { int64_t row, column; };
        const std::vector<Cell> outside{
            {-1, 0},   {16, 0},   {1000, 5},   {kI64Min, 0}, {kI64Max, 0},
            {0, -1},   {0, 129},  {15, 130},   {0, 32767},   {0, 32768},
            {0, std::numeric_limits<int32_t>::max()},        {0, kI64Min},
            {3, kI64Max},          {-1, -1},   {16, 129},
        };
        for (const auto& cell : outside) {
            EXPECT_EQ(g.get(cell.row, cell.column), gc.empty) << gc.name << ' ' << cell.row << ',' << cell.column;
            EXPECT_FALSE(g.contains(cell.row, cell.column));
            // Both the int and the double overload of set must refuse the outside cell and report
            // false.
            EXPECT_FALSE(g.set(cell.row, cell.column, 7)) << gc.name;
            EXPECT_FALSE(g.set(cell.row, cell.column, 7.5)) << gc.name;
        }
        EXPECT_EQ(g, before) << gc.name << ": an outside write changed a cell";
        EXPECT_EQ(g.get(15, 128), 15 * 100 + 128 % 97);  // the last cell is inside
    }
}

TEST(Grid, AnUnallocatedGridReadsEmptyAndTakesNoWrites) {
    // A grid that was never resized has no columns, so every cell is outside and reads the empty
    // value -1.
    Grid g(-1);
    EXPECT_EQ(g.columns(), 0);
    EXPECT_EQ(g.get(0, 0), -1);
    EXPECT_FALSE(g.set(0, 0, 5));
    EXPECT_TRUE(g.row(0).empty());
    g.fillRow(0, 3);  // nothing to fill, nothing happens
    // A negative column count leaves the grid at 0 columns.
    g.resize(-5);
    EXPECT_EQ(g.columns(), 0);
}

// The double overload stores values that fit int16 after conversion and refuses the rest, NaN
// included, without touching the cell.
TEST(Grid, ValuesThatDoNotFitSixteenBitsLeaveTheCellAlone) {
    Grid g(0);
    g.resize(10);
    ASSERT_TRUE(g.set(1, 1, 42));
    struct Case { double value; bool stored; int16_t cell; };
    const std::vector<Case> cases{
        {32768, false, 42}, {-32769, false, 42}, {1e12, false, 42}, {std::nan(""), false, 42},
        {1127, true, 1127}, {2.5, true, 2},      {-1, true, -1},    {32767.4, true, 32767},
    };
    for (const auto& c : cases) {
        // Resetting the cell to 42 before each case means a refused write still shows 42.
        g.set(1, 1, 42);
        EXPECT_EQ(g.set(1, 1, c.value), c.stored) << c.value;
        EXPECT_EQ(g.get(1, 1), c.cell) << c.value;
    }
    // The int64 overload refuses 70000 too.
    EXPECT_FALSE(g.set(1, 1, int64_t{70000}));
}

TEST(Grid, ResizeKeepsTheRemainingColumnsOfEveryRow) {
    Grid g(-1);
    g.resize(5);
    pattern(g);
    // Grows to 8 columns and fills only the new columns 5 to 7 with 9; columns 0 to 4 keep r * 100
    // + c.
    g.resize(8, 9);
    for (int r = 0; r < Grid::kRows; ++r) {
        for (int c = 0; c < 5; ++c) EXPECT_EQ(g.get(r, c), r * 100 + c) << r << ',' << c;
        for (int c = 5; c < 8; ++c) EXPECT_EQ(g.get(r, c), 9) << r << ',' << c;
    }
    g.resize(3);
    EXPECT_EQ(g.columns(), 3);
    // Row 15, column 2 held 1500 + 2 and survives the shrink.
    EXPECT_EQ(g.get(15, 2), 1502);
    EXPECT_EQ(g.get(15, 3), -1);  // gone
    g.resize(4);                  // grows with the empty value, not the old cells
    EXPECT_EQ(g.get(15, 3), -1);
    // row() of an inside row has one entry per column; rows outside 0 to 15 give an empty one.
    EXPECT_EQ(g.row(2).size(), 4u);
    EXPECT_TRUE(g.row(16).empty());
    EXPECT_TRUE(g.row(-1).empty());
}

TEST(CheckedArray, TablesCheckTheirIndexes) {
    // The braced -1 sets only element 0; the other twelve start at 0.
    CheckedArray<int16_t, 13> used{-1};
    EXPECT_EQ(used.get(0), -1);
    EXPECT_EQ(used.get(12), 0);
    // For an index outside 0 to 12, get falls back to 0 or to its second argument, set reports
    // false and find gives nullptr.
    for (int64_t bad : {int64_t{13}, int64_t{-1}, int64_t{70}, kI64Min, kI64Max}) {
        EXPECT_EQ(used.get(bad), 0) << bad;
        EXPECT_EQ(used.get(bad, 5), 5) << bad;
        EXPECT_FALSE(used.set(bad, -1)) << bad;
        EXPECT_EQ(used.find(bad), nullptr) << bad;
    }
    EXPECT_FALSE(used.set(3, 40000));  // does not fit: unchanged
    EXPECT_EQ(used.get(3), 0);
    EXPECT_TRUE(used.set(3, true));    // True is -1
    EXPECT_EQ(used.get(3), -1);
    // find returns a pointer into the table for an inside index, so writing through it changes
    // what get reads.
    ASSERT_NE(used.find(12), nullptr);
    *used.find(12) = 4;
    EXPECT_EQ(used.get(12), 4);
}

TEST(FlagRow, FlagsOutsideReadFalseAndTakeNoWrites) {
    FlagRow f;
    f.resize(129);
    EXPECT_TRUE(f.set(128, true));
    EXPECT_TRUE(f.get(128));
    for (int64_t bad : {int64_t{129}, int64_t{-1}, kI64Max, kI64Min}) {
        EXPECT_FALSE(f.get(bad));
        EXPECT_FALSE(f.set(bad, true));
    }
    // Shrinking to 10 drops flag 128, and growing back adds cleared flags, so it reads false.
    f.resize(10);
    f.resize(200);
    EXPECT_FALSE(f.get(128));  // a flag that was cut off does not come back
}

// Every grid of a real model, at the indexes an editor can compute from a
// view (first visible column + mouse column, the c + 1 cell, track + 1 rows).
TEST(ScoreModelBounds, EveryGridOfAModelIgnoresOutsideCells) {
    // The smallest allowed song length keeps the model small; AllocateScore gives every grid
    // SongLength + 1 columns.
    ScoreModel m;
    m.SongLength = kMinSongLength;
    AllocateScore(m);
    const ScoreModel before = m;
    std::vector<Grid*> grids{&m.NoteArray,     &m.InstrumentArray,     &m.VolumeArray,     &m.ModulationArray,
                             &m.PanArray,      &m.ReverbArray,         &m.ChorusArray,     &m.ChordArray,
                             &m.ClipNoteArray, &m.ClipInstrumentArray, &m.ClipVolumeArray, &m.ClipModulationArray,
                             &m.ClipPanArray,  &m.ClipReverbArray,     &m.ClipChorusArray, &m.ClipChordArray};
    // Columns 0 to end are inside, so end + 1 is the first outside column; every column in the
    // list below is outside, so each set must fail whatever the row.
    const int64_t end = m.SongLength;
    for (Grid* g : grids) {
        for (int64_t c : {end + 1, end + 2, int64_t{-1}, int64_t{32767} + 39, int64_t{-32768}}) {
            // Rows 0, 13 and 15 are inside, 16 and -1 outside; 12 + 1 is the row computed as track
            // + 1 for track 12.
            for (int64_t r : {int64_t{0}, int64_t{12} + 1, int64_t{15}, int64_t{16}, int64_t{-1}}) {
                EXPECT_FALSE(g->set(r, c, 1));
                EXPECT_EQ(g->get(r, c), g->emptyValue());
            }
        }
        EXPECT_FALSE(g->set(16, 0, 1));  // chord row of "track 15"
    }
    // The other tables refuse the index one past their last entry.
    EXPECT_FALSE(m.SharpRowFlags.set(end + 1, true));
    EXPECT_FALSE(m.TrackVolume.set(16, 1));
    EXPECT_FALSE(m.TrackUsed.set(13, -1));
    EXPECT_EQ(m.NoteNames.get(128), QString());
    // Comparing whole grids catches a stray write anywhere, not just at the cells tried.
    EXPECT_EQ(m.NoteArray, before.NoteArray);
    EXPECT_EQ(m.ClipChordArray, before.ClipChordArray);
    EXPECT_EQ(m.TrackUsed, before.TrackUsed);
}

}  // namespace
}  // namespace zl
