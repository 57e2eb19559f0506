// The repeated copy on a score of one melodic track (1) and one percussion
// track (9): the motif of the song's first columns written block after
// block from the insertion position, for the track ranges the Editing
// toolbar passes, in both modes, and with the odd numbers a user can type.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "column_fixture.h"
#include "core/editing/clipboard.h"
#include "core/editing/repeat_copy.h"

namespace zl::repeatcopy {
namespace {

using testing::ColumnFixture;

void EndSelection(ColumnFixture& f) { f.select(-1, -1); }

// The whole command as the main window runs it: first the song's first
// "Beats" columns pasted at the position, then the motif's clip and the
// repetition. Returns where the repetition left InsertPosition (the window
// then puts it back to 0).
int16_t Duplicate(ColumnFixture& f, int first, int last, const RepeatValues& v) {
    auto e = f.edit();
    clipboard::PreparePaste(e, v.playable);
    EndSelection(f);
    clipboard::PasteClip(e);
    FillRepeatClip(e, first, last, v.playable);
    EndSelection(f);
    PasteClipRange(e, first, last, v);
    return f.main.InsertPosition;
}

struct RepeatCase {
    const char* name;
    std::function<void(ColumnFixture&)> setup;
    int first;
    int last;
    RepeatValues values;  // "Notes", "Repeat", "Beats"
    std::string melodic;     // track 1, columns 18..34 afterwards
    std::string percussion;  // track 9, the same columns
    int16_t positionAfter;
};

TEST(RepeatCopy, WritesTheMotifBlockAfterBlock) {
    const std::vector<RepeatCase> cases = {
        {"melody and percussion", [](ColumnFixture&) {}, 0, 12, {10, 4, 3},
         "ZzAaBbAaBbAaBb...", "..C.C.C.C.C.C....", 32},
        {"melody only: the percussion gets only the first paste", [](ColumnFixture&) {}, 0, 7, {10, 4, 3},
         "ZzAaBbAaBbAaBb...", "..C.C............", 32},
        {"percussion only", [](ColumnFixture&) {}, 8, 12, {10, 4, 3},
         "ZzAaBZzzzzzzz....", "..C.C.C.C.C.C....", 32},
        {"neither: only the first paste", [](ColumnFixture&) {}, 8, 7, {10, 4, 3},
         "ZzAaBZzzzzzzz....", "..C.C............", 32},
        {"a last track past 12 means every track", [](ColumnFixture&) {}, 0, 70, {10, 4, 3},
         "ZzAaBbAaBbAaBb...", "..C.C.C.C.C.C....", 32},
        {"one track repeats the current track whatever the range",
         [](ColumnFixture& f) { f.oneTrack(1); }, 8, 12, {10, 4, 3},
         "ZzAaBbAaBbAaBb...", ".................", 32},
        {"a hidden track takes no part", [](ColumnFixture& f) { f.hidden[9] = true; }, 0, 12, {10, 4, 3},
         "ZzAaBbAaBbAaBb...", ".................", 32},
        {"\"Beats\" 0 repeats the first column alone", [](ColumnFixture&) {}, 0, 12, {10, 4, 0},
         "ZzAZzzAZzzAZz....", "..C...C...C......", 32},
        {"\"Repeat\" 0 writes one block and stops", [](ColumnFixture&) {}, 0, 12, {10, 0, 3},
         "ZzAaBbZzzzzzz....", "..C.C............", 20},
        {"a negative \"Repeat\" writes one block and stops", [](ColumnFixture&) {}, 0, 12, {10, -4, 3},
         "ZzAaBbZzzzzzz....", "..C.C............", 20},
        {"a negative \"Notes\" writes no block", [](ColumnFixture&) {}, 0, 12, {-1, 4, 3},
         "ZzAaBZzzzzzzz....", "..C.C............", 20},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnFixture f;
        f.draw(1, 0, "AaBb");
        f.draw(9, 0, "C.C.");
        f.draw(1, 18, "Zzzzzzzzzzzzz");  // columns 18..30
        c.setup(f);
        f.main.InsertPosition = 20;
        EXPECT_EQ(Duplicate(f, c.first, c.last, c.values), c.positionAfter);
        EXPECT_EQ(f.picture(1, 18, 34), c.melodic);
        EXPECT_EQ(f.picture(9, 18, 34), c.percussion);
        EXPECT_EQ(f.picture(1, 0, 3), "AaBb") << "the motif itself stays";
        EXPECT_EQ(f.run.SelectionStart, -1);
    }
}

TEST(RepeatCopy, EqualRepeatAndBeatsOverlapOneColumnAndTheClipKeepsTheMotif) {
    // "Notes" 70, "Repeat" 8, "Beats" 8 from column 0: blocks of nine columns
    // at 0, 8, ..., 64; the last one ends at 72.
    ColumnFixture f;
    f.draw(1, 0, "AaaaBbbbC");
    f.score.ChordArray.set(2, 0, 5);
    f.score.VolumeArray.set(1, 1, 90);
    f.main.InsertPosition = 0;
    EXPECT_EQ(Duplicate(f, 0, 12, {70, 8, 8}), 72);
    EXPECT_EQ(f.picture(1, 0, 16), "AaaaBbbbAaaaBbbbA");
    EXPECT_EQ(f.picture(1, 64, 74), "AaaaBbbbC..");
    EXPECT_EQ(f.main.ClipLength, 8);
    EXPECT_EQ(f.clipPicture(1, 0, 9), "AaaaBbbbC.");
    // Chord marks and velocities come only from the first paste (columns
    // 0..7 onto themselves): the repetition writes notes and instruments.
    EXPECT_EQ(f.score.ChordArray.get(2, 8), 0);
    EXPECT_EQ(f.score.VolumeArray.get(1, 9), 127);
    EXPECT_EQ(f.score.ClipChordArray.get(2, 0), 5);
    EXPECT_EQ(f.score.ClipVolumeArray.get(1, 1), 90);
}

TEST(RepeatCopy, StopsAtTheEndOfTheLongestSong) {
    ColumnFixture f(kMaxSongLength);
    const int64_t song = f.score.SongLength;
    f.draw(1, 0, "AaBb");
    f.main.InsertPosition = static_cast<int16_t>(song - 5);
    // Blocks at song - 5 and song - 1 (cut after two columns); the one at
    // song + 3 falls past the end. The first start past the bound does not
    // fit a 16-bit field and stops at its greatest value.
    EXPECT_EQ(Duplicate(f, 0, 12, {10, 4, 3}), 32767);
    EXPECT_EQ(f.picture(1, song - 6, song), ".AaBbAa");
    EXPECT_EQ(f.score.NoteArray.columns(), song + 1);
}

}  // namespace
}  // namespace zl::repeatcopy
