// Opening empty columns at the insertion position on a two-track score:
// what moves, what opens, where a held note is split, and the song's end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "column_fixture.h"
#include "core/editing/column_insert.h"

namespace zl::columns {
namespace {

using testing::ColumnFixture;

// track0 and track1 are pictures of columns 6..17 after inserting `count` columns at `at`. Before
// the insert, track 0 holds A on 8..12, and track 1 holds B on 6 and C on 10..11.
struct InsertCase {
    const char* name;
    std::function<void(ColumnFixture&)> setup;
    int at;
    int64_t count;
    std::string track0;  // columns 6..17 afterwards
    std::string track1;
};

// Worked case: three columns at 10 leave 'Aa' on 8..9, open 10..12 and move the held 'aaa' to
// 13..15, where its first cell becomes an onset. In one-track mode the other track is split at at
// + count (11 for two columns at 9), not at the position itself.
TEST(InsertColumns, OpensColumnsAndMovesTheRestRight) {
    const std::vector<InsertCase> cases = {
        {"no columns only split the note held across the position",
         [](ColumnFixture&) {}, 10, 0, "..AaAaa.....", "B...Cc......"},
        {"three columns inside a held note", [](ColumnFixture&) {}, 10, 3, "..Aa...Aaa..", "B......Cc..."},
        {"one track moves the current track and splits the others",
         [](ColumnFixture& f) { f.oneTrack(1); }, 9, 2, "..AaaAa.....", "B.....Cc...."},
        {"a hidden track is neither moved nor split",
         [](ColumnFixture& f) { f.hidden[0] = true; }, 9, 2, "..Aaaaa.....", "B.....Cc...."},
        {"one track with the current track hidden only splits",
         [](ColumnFixture& f) {
             f.oneTrack(1);
             f.hidden[1] = true;
         },
         9, 2, "..AaaAa.....", "B...Cc......"},
        {"a negative count changes nothing", [](ColumnFixture&) {}, 10, -2, "..Aaaaa.....", "B...Cc......"},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnFixture f;
        f.draw(0, 8, "Aaaaa");
        f.draw(1, 6, "B...Cc");
        c.setup(f);
        f.main.InsertPosition = static_cast<int16_t>(c.at);
        auto e = f.edit();
        InsertColumns(e, c.count);
        EXPECT_EQ(f.picture(0, 6, 17), c.track0);
        EXPECT_EQ(f.picture(1, 6, 17), c.track1);
        EXPECT_EQ(f.main.InsertPosition, c.at) << "the position stays";
    }
}

// One-track insert of two columns at 10: track 1's effect values and its row-2 mark move from 10
// to 12, and track 0's row-1 mark stays. The opened columns 10..11 get volume 127, pan 64 and zero
// for the rest.
TEST(InsertColumns, ValuesAndChordMarksMoveWithTheirTrackAndOpenedColumnsGetDefaults) {
    ColumnFixture f;
    f.draw(1, 9, "A");  // starts at the position - 1: its values lie at 10
    f.score.VolumeArray.set(1, 10, 90);
    f.score.PanArray.set(1, 10, 5);
    f.score.ModulationArray.set(1, 10, 6);
    f.score.ReverbArray.set(1, 10, 7);
    f.score.ChorusArray.set(1, 10, 8);
    f.score.ChordArray.set(2, 10, 3);  // track 1's mark
    f.score.ChordArray.set(1, 10, 4);  // track 0's: stays in one-track mode
    f.oneTrack(1);
    f.main.InsertPosition = 10;
    auto e = f.edit();
    InsertColumns(e, 2);
    EXPECT_EQ(f.score.VolumeArray.get(1, 12), 90);
    EXPECT_EQ(f.score.ChordArray.get(2, 12), 3);
    EXPECT_EQ(f.score.ChordArray.get(1, 10), 4);
    EXPECT_EQ(f.score.ChordArray.get(1, 12), 0);
    for (int c : {10, 11}) {
        EXPECT_EQ(f.score.VolumeArray.get(1, c), 127) << c;
        EXPECT_EQ(f.score.PanArray.get(1, c), 64) << c;
        EXPECT_EQ(f.score.ModulationArray.get(1, c), 0) << c;
        EXPECT_EQ(f.score.ReverbArray.get(1, c), 0) << c;
        EXPECT_EQ(f.score.ChorusArray.get(1, c), 0) << c;
        EXPECT_EQ(f.score.ChordArray.get(2, c), 0) << c;
    }
}

struct EndCase {
    const char* name;
    int fromEnd;  // InsertPosition = SongLength - fromEnd
    int64_t count;
    std::string track0;  // the last six columns afterwards
    std::string track1;
};

// Z notes cover SongLength - 5..SongLength on both tracks. Three columns at SongLength - 1 leave
// no room to move anything, so the last two columns are emptied. Two columns at SongLength - 3
// shift 'zz' onto the last two columns, where it restarts as 'Zz'.
TEST(InsertColumns, AtAndNearTheEndOfTheLongestSong) {
    const std::vector<EndCase> cases = {
        {"past the end resets what is left", 1, 3, "Zzzz..", "Zzzz.."},
        {"two columns before the last two", 3, 2, "Zz..Zz", "Zz..Zz"},
        {"no columns at the last column", 0, 0, "ZzzzzZ", "ZzzzzZ"},
        {"the greatest count empties the whole song", kMaxSongLength, 32767, "......", "......"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnFixture f(kMaxSongLength);
        const int64_t song = f.score.SongLength;
        f.draw(0, song - 5, "Zzzzzz");
        f.draw(1, song - 5, "Zzzzzz");
        f.draw(0, 0, "A");
        f.main.InsertPosition = static_cast<int16_t>(song - c.fromEnd);
        auto e = f.edit();
        InsertColumns(e, c.count);
        EXPECT_EQ(f.picture(0, song - 5, song), c.track0);
        EXPECT_EQ(f.picture(1, song - 5, song), c.track1);
        // Columns pushed past SongLength are dropped, and no grid grows.
        EXPECT_EQ(f.score.NoteArray.columns(), song + 1);
    }
}

// Only track 0 moves, so its 'Ab' on the last two columns goes off the end, while track 1's 'Ab'
// stays.
TEST(InsertColumns, TheLastColumnsAreLostInTheEditedTracksOnly) {
    ColumnFixture f;
    const int64_t song = f.score.SongLength;
    f.draw(0, song - 1, "Ab");
    f.draw(1, song - 1, "Ab");
    f.oneTrack(0);
    f.main.InsertPosition = 10;
    auto e = f.edit();
    InsertColumns(e, 2);
    EXPECT_EQ(f.picture(0, song - 3, song), "....");
    EXPECT_EQ(f.picture(1, song - 3, song), "..Ab");
}

}  // namespace
}  // namespace zl::columns
