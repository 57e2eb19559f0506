// The score changes of the grids' mouse edits: writing a drawn note with the
// overlap repair, the walk back to an onset, erasing and note properties.
#include <gtest/gtest.h>

#include <vector>

#include "core/editing/grid_edit.h"

namespace zl::gridedit {
namespace {

class GridEdit : public ::testing::Test {
protected:
    void SetUp() override { AllocateScore(m); }
    void put(int track, int from, int to, int row, int instrument = 0) {
        WriteNote(m, track, from, to, row, static_cast<int16_t>(instrument));
    }
    std::vector<int> notes(int track, int from, int to) const {
        std::vector<int> out;
        for (int c = from; c <= to; ++c) out.push_back(m.NoteArray.get(track, c));
        return out;
    }
    ScoreModel m;
};

TEST_F(GridEdit, DrawnNoteOverAnOlderOneLeavesItsRestAsANoteOfItsOwn) {
    put(2, 4, 9, 60, 3);
    m.VolumeArray.set(2, 6, 55);
    put(2, 5, 7, 40, 24);
    EXPECT_EQ(notes(2, 3, 10), (std::vector<int>{-1, 60, 40, 1040, 1040, 60, 1060, -1}));
    EXPECT_EQ(m.InstrumentArray.get(2, 7), 24);
    EXPECT_EQ(m.VolumeArray.get(2, 6), 55);  // velocity and effects are not written

    put(2, 20, 15, 50);  // an end before the start gives a one-column note
    EXPECT_EQ(notes(2, 19, 21), (std::vector<int>{-1, 50, -1}));
    put(2, m.SongLength, m.SongLength + 5, 50);  // cells past the score are passed over
    EXPECT_EQ(m.NoteArray.get(2, m.SongLength), 50);
}

TEST_F(GridEdit, WalkBackStopsAtTheOnsetOrAtColumnZero) {
    put(0, 4, 9, 60);
    std::vector<int64_t> left;
    EXPECT_EQ(WalkToOnset(m, 0, 7, [&](int64_t c) { left.push_back(c); }), 4);
    EXPECT_EQ(left, (std::vector<int64_t>{7, 6, 5}));
    EXPECT_EQ(WalkToOnset(m, 0, 20), 20);  // not a held cell
    // A damaged score: held cells with no onset before them.
    for (int c = 0; c <= 3; ++c) m.NoteArray.set(1, c, 1070);
    EXPECT_EQ(WalkToOnset(m, 1, 3), 0);
    EXPECT_EQ(WalkToOnset(m, 40, 3), 3);  // no such track
}

TEST_F(GridEdit, EraseClearsTheWholeNoteAndTheEffectsOfTheWalkedCells) {
    put(0, 4, 9, 60, 7);
    for (int c = 4; c <= 10; ++c) {
        m.ChordArray.set(1, c, 2);
        m.ModulationArray.set(0, c, 9);
        m.PanArray.set(0, c, 9);
        m.VolumeArray.set(0, c, 9);
    }
    // Right-click on column 7: the walk resets the effects after 7, 6 and 5,
    // the erase those after the onset.
    const int64_t onset = WalkToOnset(m, 0, 7, [&](int64_t c) { ResetHeldCellMarks(m, 0, c); });
    EraseMelodicNote(m, 0, onset);
    EXPECT_EQ(notes(0, 4, 10), (std::vector<int>{-1, -1, -1, -1, -1, -1, -1}));
    for (int c = 4; c <= 9; ++c) {
        EXPECT_EQ(m.InstrumentArray.get(0, c), 0);
        EXPECT_EQ(m.ChordArray.get(1, c), 0) << c;
    }
    EXPECT_EQ(m.ChordArray.get(1, 10), 2);
    for (int c = 5; c <= 8; ++c) {
        EXPECT_EQ(m.ModulationArray.get(0, c), 0) << c;
        EXPECT_EQ(m.PanArray.get(0, c), 64) << c;
    }
    EXPECT_EQ(m.ModulationArray.get(0, 9), 9);  // after the held cells: untouched
    EXPECT_EQ(m.VolumeArray.get(0, 5), 9);      // velocity kept

    put(9, 30, 33, 50, 140);
    m.VolumeArray.set(9, 31, 80);
    ErasePercussionNote(m, 9, 30);
    EXPECT_EQ(notes(9, 30, 34), (std::vector<int>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(m.VolumeArray.get(9, 31), 80);
}

TEST_F(GridEdit, NotePropertiesGoOnTheOnsetHeldCellsAndTheColumnAfter) {
    put(3, 4, 6, 60, 1);
    NoteProperties p;
    p.program = 40;
    p.chordType = 3;
    p.velocity = 90;
    p.modulation = 10;
    p.pan = -20;
    p.reverb = 30;
    p.chorus = 40;
    ApplyNoteProperties(m, 3, 4, p);
    for (int c = 4; c <= 6; ++c) {
        EXPECT_EQ(m.InstrumentArray.get(3, c), 40);
        EXPECT_EQ(m.ChordArray.get(4, c), 3);
    }
    EXPECT_EQ(m.VolumeArray.get(3, 5), 90);
    EXPECT_EQ(m.ModulationArray.get(3, 5), 10);
    EXPECT_EQ(m.PanArray.get(3, 5), 44);
    EXPECT_EQ(m.ReverbArray.get(3, 5), 30);
    EXPECT_EQ(m.ChorusArray.get(3, 5), 40);
    EXPECT_EQ(m.TrackVolume.get(3), 90);
    p.pan = 70;  // pan is at most 127
    ApplyNoteProperties(m, 3, 4, p);
    EXPECT_EQ(m.PanArray.get(3, 5), 127);
}

}  // namespace
}  // namespace zl::gridedit
