// The release's spreading of chord marks over held notes: which notes count
// as marked, which cells are visited in which order and where, and how the
// first pass clears a note when the chord painted is "Single Note".
#include <gtest/gtest.h>

#include <vector>

#include "core/editing/chord_spread_release.h"

namespace zl::chordspread {
namespace {

class ChordSpread : public ::testing::Test {
protected:
    void SetUp() override { AllocateScore(m); }
    void note(int t, int from, int to, int row) {
        m.NoteArray.set(t, from, row);
        for (int c = from + 1; c <= to; ++c) m.NoteArray.set(t, c, row + 1000);
    }
    // Runs one pass with a visitor that does what the chord strip does:
    // paint `chordType` into the cell's column or erase its mark.
    std::vector<SpreadCell> run(int t, const SpreadView& v, double pointer, Pass pass, int chordType) {
        std::vector<SpreadCell> seen;
        SpreadChordMarks(m, t, v, pointer, pass, [&](const SpreadCell& cell) {
            seen.push_back(cell);
            m.ChordArray.set(t + 1, cell.column, cell.paint ? chordType : 0);
        });
        return seen;
    }
    std::vector<int> marks(int t, int from, int to) const {
        std::vector<int> out;
        for (int c = from; c <= to; ++c) out.push_back(m.ChordArray.get(t + 1, c));
        return out;
    }
    ScoreModel m;
};

TEST_F(ChordSpread, MarkedNoteGetsEveryHeldCellInOrder) {
    note(1, 4, 9, 60);
    m.ChordArray.set(2, 5, 3);  // the column after the onset
    const SpreadView view{0, 40, 42, 8};
    const auto cells = run(1, view, 0 + 1 + 0, Pass::Paint, 3);
    ASSERT_EQ(cells.size(), 5u);  // columns 5..9; the onset gets nothing
    for (size_t i = 0; i < cells.size(); ++i) {
        const int64_t j = 5 + static_cast<int64_t>(i);
        EXPECT_EQ(cells[i].column, j);
        EXPECT_EQ(cells[i].x, j * 12);
        EXPECT_EQ(cells[i].circleX, j * 12 + 5);
        EXPECT_EQ(cells[i].circleY, (60 - 42) * 8 + 5);
        EXPECT_TRUE(cells[i].paint);
    }
    EXPECT_EQ(marks(1, 4, 10), (std::vector<int>{0, 3, 3, 3, 3, 3, 0}));
}

TEST_F(ChordSpread, NotesThatDoNotCountAsMarkedAreLeftAlone) {
    const SpreadView view{0, 40, 0, 8};
    note(0, 2, 5, 0);  // row 0 (key 127)
    m.ChordArray.set(1, 3, 2);
    note(0, 10, 14, 50);
    m.ChordArray.set(1, 10, 2);  // mark only in its onset column
    note(0, 20, 20, 50);         // no held cells
    m.ChordArray.set(1, 21, 2);
    EXPECT_TRUE(run(0, view, 1, Pass::Paint, 2).empty());
    note(9, 2, 5, 40);  // a percussion track
    m.ChordArray.set(10, 3, 2);
    EXPECT_TRUE(run(9, view, 1, Pass::Paint, 2).empty());
}

TEST_F(ChordSpread, ScrolledViewStartsAtTheColumnUnderThePointer) {
    note(2, 41, 43, 50);
    m.ChordArray.set(3, 42, 1);
    note(2, 44, 46, 50);
    m.ChordArray.set(3, 45, 1);
    const SpreadView view{40, 79, 42, 8};
    // Strip x 24 (view column 2, absolute 42), passed as x + 1 + firstColumn.
    const auto cells = run(2, view, 24 + 1 + 40, Pass::Paint, 1);
    ASSERT_EQ(cells.size(), 2u);  // the note at 41 starts before the scan
    EXPECT_EQ(cells[0].column, 45);
    EXPECT_EQ(cells[0].x, 5 * 12);
    // An onset at the view's last column still gets its held cells beyond it.
    note(2, 79, 82, 50);
    m.ChordArray.set(3, 80, 1);
    EXPECT_EQ(run(2, view, 24 + 1 + 40, Pass::Paint, 1).back().column, 82);
    // A note at the end of the score: the walk stops there.
    note(2, m.SongLength - 2, m.SongLength, 50);
    m.ChordArray.set(3, m.SongLength - 1, 1);
    const SpreadView end{m.SongLength - 30, m.SongLength, 42, 8};
    EXPECT_EQ(run(2, end, 1 + end.firstColumn, Pass::Paint, 1).back().column, m.SongLength);
}

TEST_F(ChordSpread, FirstPassWithSingleNoteClearsTheRestOfTheNote) {
    note(0, 4, 9, 60);
    for (int c = 5; c <= 9; ++c) m.ChordArray.set(1, c, 2);
    const SpreadView view{0, 40, 42, 8};
    // The first cell is painted with type 0, which removes the note's mark:
    // every later cell is then erased.
    const auto cells = run(0, view, 1, Pass::PaintOrErase, 0);
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_TRUE(cells[0].paint);
    for (size_t i = 1; i < cells.size(); ++i) EXPECT_FALSE(cells[i].paint) << i;
    EXPECT_EQ(marks(0, 4, 9), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    // The second pass then finds no marked note.
    EXPECT_TRUE(run(0, view, 1, Pass::Paint, 0).empty());

    // With a chord type the first pass paints throughout.
    m.ChordArray.set(1, 5, 4);
    const auto painted = run(0, view, 1, Pass::PaintOrErase, 4);
    for (const SpreadCell& c : painted) EXPECT_TRUE(c.paint);
    EXPECT_EQ(marks(0, 5, 9), (std::vector<int>{4, 4, 4, 4, 4}));
}

}  // namespace
}  // namespace zl::chordspread
