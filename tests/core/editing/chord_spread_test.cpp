// Which held cells the spreading of chord marks visits, where the scan
// starts for a strip's release, and where the rings go.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "column_fixture.h"
#include "core/editing/chord_spread.h"

namespace zl::chordspread {
namespace {

using testing::ColumnFixture;

// A table row: setup builds the score, the scan covers onsets of `track` in columns start..last,
// and visited lists the expected HeldCell values in visit order. Read against the pictures, each
// one holds the note's onset column, the held column and the note's row, where A is row 50.
struct SpreadCase {
    const char* name;
    std::function<void(ColumnFixture&)> setup;
    int track;
    int64_t start;
    int64_t last;
    std::vector<HeldCell> visited;
};

// Chord marks sit one grid row below the track's own index, so track 2's marks live in ChordArray
// row 3.
void Mark(ColumnFixture& f, int track, int64_t column, int type) { f.score.ChordArray.set(track + 1, column, type); }

TEST(ChordSpread, VisitsTheHeldCellsOfMarkedNotes) {
    const std::vector<SpreadCase> cases = {
        {"a note marked after its onset: every held cell, not the onset",
         [](ColumnFixture& f) {
             f.draw(2, 4, "Aaaaaa");
             Mark(f, 2, 5, 3);
         },
         2, 0, 39, {{4, 5, 50}, {4, 6, 50}, {4, 7, 50}, {4, 8, 50}, {4, 9, 50}}},
        {"a mark only in the onset column counts as no mark",
         [](ColumnFixture& f) {
             f.draw(2, 4, "Aaa");
             Mark(f, 2, 4, 3);
         },
         2, 0, 39, {}},
        {"a note on row 0 is left alone",
         [](ColumnFixture& f) {
             // Pictures begin at row 50, so a row-0 onset and its held cell are written here as
             // raw grid values.
             f.score.NoteArray.set(2, 4, 0);
             f.score.NoteArray.set(2, 5, 1000);
             Mark(f, 2, 5, 3);
         },
         2, 0, 39, {}},
        {"onsets before the start or after the last column are not scanned; held cells past it are",
         [](ColumnFixture& f) {
             // Notes start at 2, 10 and 20. With start 5 and last 10 only B's onset at 10 is
             // scanned, and its held cells 11 and 12 are visited although they lie past last.
             f.draw(2, 2, "Aa");
             Mark(f, 2, 3, 1);
             f.draw(2, 10, "Bbb");
             Mark(f, 2, 11, 1);
             f.draw(2, 20, "Cc");
             Mark(f, 2, 21, 1);
         },
         2, 5, 10, {{10, 11, 51}, {10, 12, 51}}},
        {"another track's marks do not count",
         [](ColumnFixture& f) {
             f.draw(2, 4, "Aa");
             // This mark lands in row 2, track 1's row; track 2 reads row 3, so nothing is
             // visited.
             Mark(f, 1, 5, 3);
         },
         2, 0, 39, {}},
        {"percussion tracks are left alone",
         [](ColumnFixture& f) {
             f.draw(9, 4, "Aa");
             Mark(f, 9, 5, 3);
         },
         9, 0, 39, {}},
        {"the last note of the song stops at the song's end",
         [](ColumnFixture& f) {
             // With the fixture's 128-column song the note runs over 126..128, and 128 is the
             // grid's last column, so the visits end there.
             f.draw(0, f.score.SongLength - 2, "Aaa");
             Mark(f, 0, f.score.SongLength - 1, 2);
         },
         0, 120, 200, {{126, 127, 50}, {126, 128, 50}}},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnFixture f;
        c.setup(f);
        std::vector<HeldCell> visited;
        ForEachMarkedHeldCell(f.score, c.track, c.start, c.last, [&](const HeldCell& h) { visited.push_back(h); });
        EXPECT_EQ(visited, c.visited);
    }
}

// The first visit, at column 3, clears B's mark at column 7. StillMarked then reports B's held
// cell as unmarked and the current cell as still marked, and B is never visited.
TEST(ChordSpread, AVisitThatClearsALaterNotesMarkSkipsThatNote) {
    ColumnFixture f;
    f.draw(0, 2, "Aa");
    Mark(f, 0, 3, 1);
    f.draw(0, 6, "Bb");
    Mark(f, 0, 7, 1);
    std::vector<int64_t> visited;
    ForEachMarkedHeldCell(f.score, 0, 0, 39, [&](const HeldCell& h) {
        visited.push_back(h.column);
        f.score.ChordArray.set(1, 7, 0);
        EXPECT_FALSE(StillMarked(f.score, 0, HeldCell{6, 7, 51}));
        EXPECT_TRUE(StillMarked(f.score, 0, h));
    });
    EXPECT_EQ(visited, (std::vector<int64_t>{3}));
}

TEST(ChordSpread, ScanStartAndRingPlaces) {
    // A strip's release at pixel 30 with the view scrolled to column 40
    // hands over 30 + 1 + 40 and scans from absolute column 42.
    EXPECT_EQ(ScanStartColumn(71, 40), 42);
    EXPECT_EQ(ScanStartColumn(1, 0), 0);
    EXPECT_EQ(ScanStartColumn(18.5, 0), 1);  // 18.5 rounds to 18 (half to even)
    EXPECT_FALSE(ScanStartColumn(std::numeric_limits<double>::quiet_NaN(), 0));
    EXPECT_EQ(CircleOf(HeldCell{4, 6, 50}, 2, 45, 8), (CirclePlace{48, 53, 45}));
}

}  // namespace
}  // namespace zl::chordspread
