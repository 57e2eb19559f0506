// Copy, cut and paste of score columns on a two-track score (tracks 0 and
// 1), in both modes: what the clip holds, what the score becomes, the onset
// repair at the block's edges and the song's end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "column_fixture.h"
#include "core/editing/clipboard.h"
#include "core/editing/column_insert.h"

namespace zl::clipboard {
namespace {

using testing::ColumnFixture;

// Paste-insert as the main window does it: open ClipLength + 1 columns at
// the insertion position, then paste over them.
void PasteInsert(ColumnFixture& f) {
    auto e = f.edit();
    // ClipLength is the clip's last column index (copying 2..5 gives 3), so adding one opens
    // exactly as many columns as the clip has.
    columns::InsertColumns(e, int64_t{f.main.ClipLength} + 1);
    PasteClip(e);
}

// One copy case: copied is CopySelection's result, clipLength and clipTrack are the expected
// MainWindowFields values, and clip0 and clip1 are the expected note pictures of clip rows 0 and
// 1.
struct CopyCase {
    const char* name;
    std::function<void(ColumnFixture&)> setup;
    bool copied;
    int16_t clipLength;
    int16_t clipTrack;
    std::string clip0;  // clip rows 0 and 1, clip columns 0..5
    std::string clip1;
};

// Worked case: selecting 2..5 takes 'aaBb' from track 0 and 'aBb.' from track 1. Each leading held
// cell becomes an onset, giving 'AaBb' and 'ABb.', and ClipLength is 5 - 2 = 3. In all-tracks mode
// ClipTrack keeps the earlier copy's 4.
TEST(Copy, FillsTheClipFromTheSelection) {
    const std::vector<CopyCase> cases = {
        {"no selection changes nothing",
         [](ColumnFixture& f) { f.select(-1, -1); },
         false, 9, 4, "Aaa...", "......"},
        {"an end before the start counts as no selection",
         [](ColumnFixture& f) { f.select(6, 3); },
         false, 9, 4, "Aaa...", "......"},
        {"all tracks; a note cut by the start begins the clip with an onset",
         [](ColumnFixture& f) { f.select(2, 5); },
         true, 3, 4, "AaBb..", "ABb..."},
        {"a one-column selection",
         [](ColumnFixture& f) { f.select(4, 4); },
         true, 0, 4, "B.....", "B....."},
        {"one track: only the current track, which becomes the clip's track",
         [](ColumnFixture& f) {
             f.oneTrack(1);
             f.select(2, 5);
         },
         true, 3, 1, "......", "ABb..."},
        {"one track with the current track hidden copies nothing but names it",
         [](ColumnFixture& f) {
             f.oneTrack(1);
             f.hidden[1] = true;
             f.select(2, 5);
         },
         true, 3, 1, "......", "......"},
        {"all tracks skip a hidden track",
         [](ColumnFixture& f) {
             f.hidden[0] = true;
             f.select(2, 5);
         },
         true, 3, 4, "......", "ABb..."},
        {"columns past the song's end are skipped",
         [](ColumnFixture& f) { f.select(f.score.SongLength - 1, f.score.SongLength + 3); },
         true, 4, 4, "Ee....", "......"},
    };
    // Each case gets a fresh fixture. In the past-the-end case the span 127..131 still yields
    // ClipLength 4, although only columns 127 and 128 hold cells.
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnFixture f;
        f.draw(0, 0, "AaaaBbb.");
        f.draw(1, 0, ".AaBb.C.");
        // Note E sits on the song's last column, with its held cell on column SongLength; the
        // past-the-end case copies both.
        f.draw(0, f.score.SongLength - 1, "Ee");
        // What an earlier copy left.
        f.main.ClipLength = 9;
        f.main.ClipTrack = 4;
        {
            ColumnFixture earlier;
            earlier.draw(0, 0, "Aaa");
            f.score.ClipNoteArray = earlier.score.NoteArray;
            f.score.ClipInstrumentArray = earlier.score.InstrumentArray;
        }
        c.setup(f);
        const int16_t start = f.run.SelectionStart;
        auto e = f.edit();
        EXPECT_EQ(CopySelection(e), c.copied);
        EXPECT_EQ(f.main.ClipLength, c.clipLength);
        EXPECT_EQ(f.main.ClipTrack, c.clipTrack);
        EXPECT_EQ(f.clipPicture(0, 0, 5), c.clip0);
        EXPECT_EQ(f.clipPicture(1, 0, 5), c.clip1);
        // A copy ends the selection; no copy leaves it.
        EXPECT_EQ(f.run.SelectionStart, c.copied ? -1 : start);
        EXPECT_EQ(f.picture(0, 0, 7), "AaaaBbb.") << "the score is not changed";
    }
}

// Track 1's note is copied in one-track mode. Its mark moves from ChordArray row 2 to clip row 2
// at clip column 0, track 0's mark in row 1 is left out, and the five effect values at score
// column 11 land in clip column 1.
TEST(Copy, TakesAllEightValuesOfACellWithTheChordMarkInTheTrackRowBelow) {
    ColumnFixture f;
    f.draw(1, 10, "Aa");
    f.score.ChordArray.set(2, 10, 3);
    f.score.ChordArray.set(1, 10, 6);  // track 0's mark: not track 1's
    f.score.VolumeArray.set(1, 11, 90);
    f.score.ModulationArray.set(1, 11, 5);
    f.score.PanArray.set(1, 11, 20);
    f.score.ReverbArray.set(1, 11, 30);
    f.score.ChorusArray.set(1, 11, 40);
    f.oneTrack(1);
    f.select(10, 11);
    auto e = f.edit();
    CopySelection(e);
    EXPECT_EQ(f.score.ClipChordArray.get(2, 0), 3);
    EXPECT_EQ(f.score.ClipChordArray.get(1, 0), 0);
    EXPECT_EQ(f.score.ClipVolumeArray.get(1, 1), 90);
    EXPECT_EQ(f.score.ClipModulationArray.get(1, 1), 5);
    EXPECT_EQ(f.score.ClipPanArray.get(1, 1), 20);
    EXPECT_EQ(f.score.ClipReverbArray.get(1, 1), 30);
    EXPECT_EQ(f.score.ClipChorusArray.get(1, 1), 40);
}

// track0 and track1 are pictures of columns 0..9 after the cut. tail0 is track 0 from SongLength -
// 3 through SongLength, the grid's last column.
struct CutCase {
    const char* name;
    std::function<void(ColumnFixture&)> setup;
    std::string track0;  // columns 0..9 afterwards
    std::string track1;
    std::string tail0;  // the song's last four columns afterwards
};

// Worked case: cutting 2..3 shifts the rest of the song left by two. Track 0's held cell from
// column 4 lands on column 2, the selection's start, and becomes an onset ('AaAaB.C...'). The
// tail's 'Dd' also moves two to the left, and the freed columns come back empty.
TEST(Cut, MovesTheRestOfTheSongLeftAndEmptiesTheTail) {
    const std::vector<CutCase> cases = {
        {"no selection changes nothing", [](ColumnFixture& f) { f.select(-1, 2); },
         "AaaaaaB.C.", ".Aa.Bbbb..", "..Dd"},
        {"one column", [](ColumnFixture& f) { f.select(7, 7); },
         "AaaaaaBC..", ".Aa.Bbb...", ".Dd."},
        {"a note that went on after the cut restarts at the selection's start",
         [](ColumnFixture& f) { f.select(2, 3); },
         "AaAaB.C...", ".ABbbb....", "Dd.."},
        {"one track moves the current track but splits the others at the start",
         [](ColumnFixture& f) {
             // Only track 1 loses columns 5..6, and its held cell from column 7 restarts as 'B' at
             // 5. Track 0 stays in place, but its note is split at column 5.
             f.oneTrack(1);
             f.select(5, 6);
         },
         "AaaaaAB.C.", ".Aa.BB....", "..Dd"},
        {"a hidden track is neither moved nor split",
         [](ColumnFixture& f) {
             f.hidden[0] = true;
             f.select(2, 3);
         },
         "AaaaaaB.C.", ".ABbbb....", "..Dd"},
        {"a selection past the song's end removes only the columns inside it",
         [](ColumnFixture& f) { f.select(f.score.SongLength - 1, f.score.SongLength + 20); },
         "AaaaaaB.C.", ".Aa.Bbbb..", "...."},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnFixture f;
        f.draw(0, 0, "AaaaaaB.C.");
        f.draw(1, 0, ".Aa.Bbbb..");
        const int64_t song = f.score.SongLength;
        f.draw(0, song - 3, "..Dd");
        c.setup(f);
        // Read before the cut, which ends the selection; it gives the expected return value.
        const bool selected = HasSelection(f.run);
        auto e = f.edit();
        EXPECT_EQ(CutSelection(e), selected);
        EXPECT_EQ(f.picture(0, 0, 9), c.track0);
        EXPECT_EQ(f.picture(1, 0, 9), c.track1);
        EXPECT_EQ(f.picture(0, song - 3, song), c.tail0);
        if (selected) {
            EXPECT_EQ(f.run.SelectionStart, -1);
        }
    }
}

// One-track cut of 3..4 on track 1: its note and its row-2 mark move two to the left, while track
// 0's row-1 mark stays at 12. The note on column SongLength moves to SongLength - 2, yet that
// column's velocity 33 and mark 5 are still there afterwards.
TEST(Cut, ChordMarksTravelWithTheirTrackAndTheTailKeepsItsMarksAndEffects) {
    ColumnFixture f;
    const int64_t song = f.score.SongLength;
    f.draw(1, 10, "Aa");
    f.score.ChordArray.set(2, 12, 4);     // track 1's mark after the cut
    f.score.ChordArray.set(1, 12, 7);     // track 0's row stays
    f.score.VolumeArray.set(1, song, 33);  // the tail's velocity stays
    f.score.ChordArray.set(2, song, 5);
    f.draw(1, song, "C");
    f.oneTrack(1);
    f.select(3, 4);
    auto e = f.edit();
    CutSelection(e);
    EXPECT_EQ(f.score.ChordArray.get(2, 10), 4);
    EXPECT_EQ(f.score.ChordArray.get(1, 12), 7);
    EXPECT_EQ(f.score.ChordArray.get(1, 10), 0);
    EXPECT_EQ(f.picture(1, 8, 9), "Aa");
    EXPECT_EQ(f.picture(1, song - 2, song), "C..");
    EXPECT_EQ(f.score.VolumeArray.get(1, song), 33);
    EXPECT_EQ(f.score.ChordArray.get(2, song), 5);
}

// Every paste case starts from a clip of 'AaaB' in row 0 and '.Aa.' in row 1. track0 and track1
// are pictures of columns at - 2 through at + 5, clamped to SongLength.
struct PasteCase {
    const char* name;
    std::function<void(ColumnFixture&)> setup;  // after the copy of columns 0..3 in all-tracks mode
    int64_t at;                                  // InsertPosition
    std::string track0;                          // columns at - 2 .. at + 5 afterwards
    std::string track1;
};

// Worked case at 20: track 0 becomes 'AaaB' over 20..23. Track 1 gets '.Aa.' there, and its Z
// note, held through 25, restarts at 24, right after the block. In one-track mode the unwritten
// track 1 is still split at 24, but not at 20.
TEST(Paste, WritesTheClipOverTheScoreAtTheInsertionPosition) {
    const std::vector<PasteCase> cases = {
        {"all tracks, a held note after the block restarts",
         [](ColumnFixture&) {}, 20, "ZzAaaB..", "Zz.Aa.Zz"},
        {"one track pastes the clip's track into the current track only",
         [](ColumnFixture& f) {
             f.oneTrack(0);
             f.main.ClipTrack = 1;
         },
         20, "Zz.Aa...", "ZzzzzzZz"},
        {"a one-track clip pasted over all tracks empties the other track's columns",
         [](ColumnFixture& f) {
             // This copy in one-track mode leaves a clip holding only track 0's row. Switching
             // back to all tracks makes the paste write the clip's empty row 1 over track 1.
             f.oneTrack(0);
             f.select(0, 3);
             auto e = f.edit();
             CopySelection(e);
             f.run.CopyonlyOneTrack = 0;
         },
         20, "ZzAaaB..", "Zz....Zz"},
        {"an all-tracks clip pasted in one-track mode uses ClipTrack's rows (0 if none)",
         [](ColumnFixture& f) { f.oneTrack(1); },
         20, "Zzzzzz..", "ZzAaaBZz"},
        {"a hidden track is not written but its note after the block is not split either",
         [](ColumnFixture& f) { f.hidden[1] = true; },
         20, "ZzAaaB..", "Zzzzzzzz"},
        {"two columns before the song's end: the rest of the clip is dropped",
         [](ColumnFixture&) {}, 126, "..Aaa", "...Aa"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnFixture f;
        f.draw(0, 0, "AaaB");
        f.draw(1, 0, ".Aa.");
        f.select(0, 3);
        {
            auto e = f.edit();
            ASSERT_TRUE(CopySelection(e));
        }
        // Long notes under the block.
        f.draw(0, 18, "Zzzzzz");
        f.draw(1, 18, "Zzzzzzzz");
        f.draw(0, 124, "....");
        f.draw(1, 124, "....");
        c.setup(f);
        f.main.InsertPosition = static_cast<int16_t>(c.at);
        auto e = f.edit();
        PasteClip(e);
        // Grids end at column SongLength, so the last picture column is clamped there. At 126 the
        // range is 124..128, which shows the clip cut after its third column.
        const int64_t last = std::min<int64_t>(c.at + 5, f.score.SongLength);
        EXPECT_EQ(f.picture(0, c.at - 2, last), c.track0);
        EXPECT_EQ(f.picture(1, c.at - 2, last), c.track1);
        EXPECT_EQ(f.main.InsertPosition, c.at) << "paste leaves the position";
    }
}

TEST(Paste, ValuesTravelColumnForColumn) {
    // Notes at 10 and 13; copying 10..13 and pasting at 40 carries the
    // velocity stored after each onset only while it lies inside the block.
    ColumnFixture f;
    f.draw(0, 10, "A..B");
    f.score.VolumeArray.set(0, 10, 11);
    f.score.VolumeArray.set(0, 11, 90);
    f.score.VolumeArray.set(0, 14, 70);
    f.score.VolumeArray.set(0, 44, 55);
    f.select(10, 13);
    auto e = f.edit();
    CopySelection(e);
    f.main.InsertPosition = 40;
    PasteClip(e);
    EXPECT_EQ(f.picture(0, 40, 43), "A..B");
    EXPECT_EQ(f.score.VolumeArray.get(0, 41), 90);
    EXPECT_EQ(f.score.VolumeArray.get(0, 44), 55) << "past the block: not the copied note's 70";
    EXPECT_EQ(f.score.VolumeArray.get(0, 40), 11);
}

struct EndCase {
    const char* name;
    bool insert;  // paste-insert, else overwrite
    int64_t fromEnd;  // InsertPosition = SongLength - fromEnd
    std::string tail;  // the song's last six columns of track 0 afterwards
};

// In the longest song, an overwrite at SongLength - 2 fits three clip columns ('Aaa'). A
// paste-insert three columns before the end opens four columns and fills SongLength -
// 3..SongLength, pushing the rest of the Z note past the grid.
TEST(Paste, AtAndNearTheEndOfTheLongestSong) {
    const std::vector<EndCase> cases = {
        {"overwrite at the last column", false, 0, "ZzzzzA"},
        {"overwrite two columns before the end", false, 2, "ZzzAaa"},
        {"overwrite one past the end writes nothing", false, -1, "Zzzzzz"},
        {"insert at the last column", true, 0, "ZzzzzA"},
        {"insert three columns before the end", true, 3, "ZzAaaB"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnFixture f(kMaxSongLength);
        const int64_t song = f.score.SongLength;
        f.draw(0, 0, "AaaB");
        f.select(0, 3);
        {
            auto e = f.edit();
            CopySelection(e);
        }
        f.draw(0, song - 5, "Zzzzzz");
        f.main.InsertPosition = static_cast<int16_t>(song - c.fromEnd);
        if (c.insert) {
            PasteInsert(f);
        } else {
            auto e = f.edit();
            PasteClip(e);
        }
        EXPECT_EQ(f.picture(0, song - 5, song), c.tail);
        // Both modes keep every grid at SongLength + 1 columns; whatever does not fit is dropped.
        EXPECT_EQ(f.score.NoteArray.columns(), song + 1) << "no grid grew";
    }
}

// With no copy yet the helper opens one column at 2, and the empty clip pastes an empty column
// there. Track 0's held cells after it restart as 'Aa', and track 1's 'Bb' simply moves right.
TEST(PasteInsert, BeforeAnyCopyOpensOneColumnForTheClipsFirstColumn) {
    ColumnFixture f;
    f.draw(0, 0, "AaaaB");
    f.draw(1, 0, "..Bb.");
    f.main.InsertPosition = 2;
    PasteInsert(f);
    EXPECT_EQ(f.picture(0, 0, 5), "Aa.AaB");
    EXPECT_EQ(f.picture(1, 0, 5), "...Bb.");
}

// Cut, then paste-insert at the cut's start, gives the score back: every
// value of both tracks, in either mode, when no note crosses the block's
// edges; a note crossing them comes back split there.
TEST(CutThenPasteInsert, RestoresTheScore) {
    // track0 and track1 are drawn on columns 0..11; restored0 is track 0's picture after cutting
    // 4..6 and paste-inserting it back.
    struct Case {
        const char* name;
        bool oneTrack;
        std::string track0;
        std::string track1;
        std::string restored0;
    };
    // In the third case the long note is split at 4 in the clip and at 7 in the score, so after
    // the paste it reads 'Aaaa', 'Aaa', 'AaaB.'.
    const std::vector<Case> cases = {
        {"all tracks", false, "Aa..Bbb.C..D", ".B..Cc.D..E.", "Aa..Bbb.C..D"},
        {"one track", true, "Aa..Bbb.C..D", ".B..Cc.D..E.", "Aa..Bbb.C..D"},
        {"a note across both edges comes back in three pieces", false, "AaaaaaaaaaB.", "............",
         "AaaaAaaAaaB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnFixture f;
        f.draw(0, 0, c.track0);
        f.draw(1, 0, c.track1);
        // Velocity, pan and chord mark change from column to column, so any column that ends up
        // one place off shows in the array comparison.
        for (int t : {0, 1}) {
            for (int col = 0; col <= f.score.SongLength; ++col) {
                f.score.VolumeArray.set(t, col, 20 + (col + t) % 100);
                f.score.PanArray.set(t, col, (col * 3 + t) % 128);
                f.score.ChordArray.set(t + 1, col, (col + t) % 8);
            }
        }
        if (c.oneTrack) f.oneTrack(0);
        const ScoreModel before = f.score;
        f.select(4, 6);
        // Pasting at the cut's start puts the clip back where it came from.
        f.main.InsertPosition = 4;
        {
            auto e = f.edit();
            ASSERT_TRUE(CutSelection(e));
        }
        PasteInsert(f);
        EXPECT_EQ(f.picture(0, 0, 11), c.restored0);
        // Whole arrays are compared only when the note picture came back unchanged; in the split
        // case the onsets differ.
        if (std::string(c.restored0) == c.track0) {
            EXPECT_EQ(f.score.NoteArray, before.NoteArray);
            EXPECT_EQ(f.score.InstrumentArray, before.InstrumentArray);
            EXPECT_EQ(f.score.ChordArray, before.ChordArray);
            EXPECT_EQ(f.score.VolumeArray, before.VolumeArray);
            EXPECT_EQ(f.score.PanArray, before.PanArray);
        }
    }
}

}  // namespace
}  // namespace zl::clipboard
