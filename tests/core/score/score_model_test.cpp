// The score model: encodings, allocation and resizing with their empty
// values, clearing, the used length, note names, chord types and the
// validated song length.
#include "core/score/score_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/files/settings_store.h"

namespace zl {
namespace {

// Sets the wanted length before AllocateScore, which may clamp it, so tests read the length back
// from the model.
ScoreModel allocated(int32_t songLength) {
    ScoreModel m;
    m.SongLength = songLength;
    AllocateScore(m);
    return m;
}

// The columns a note starting at `onset` covers on track t: the onset and
// every directly following held cell of the same row.
int noteLength(const ScoreModel& m, int t, int onset) {
    // Only an onset starts a note; a held or empty cell gives length 0.
    const int v = m.NoteArray.get(t, onset);
    if (!IsOnset(v)) return 0;
    int c = onset + 1;
    while (m.NoteArray.get(t, c) == HeldValue(v)) ++c;
    return c - onset;
}

TEST(Encodings, NoteCellsInstrumentsAndTheEffectOffset) {
    ScoreModel m = allocated(200);
    // Onset 60 in column 4, held in 5 and 6: one note of row 60 (key 67), 3 columns.
    m.NoteArray.set(0, 4, 60);
    m.NoteArray.set(0, 5, HeldValue(60));
    // 1060 is HeldValue(60) written as a number: a held cell is its row plus 1000.
    m.NoteArray.set(0, 6, 1060);
    m.NoteArray.set(0, 7, 61);  // a new onset ends it
    EXPECT_EQ(noteLength(m, 0, 4), 3);
    // Column 5's held cell still names row 60, which is key 67.
    EXPECT_EQ(KeyOfRow(CellRow(m.NoteArray.get(0, 5))), 67);
    EXPECT_EQ(RowOfKey(67), 60);

    struct Cell { int value; bool note, onset, held; int row; };
    // Values from 0 to 999 count as onsets with the value as their row, 1000 to 1127 are held
    // cells of rows 0 to 127, and -1 is not a note.
    const std::vector<Cell> cells{
        {-1, false, false, false, -1}, {0, true, true, false, 0},   {127, true, true, false, 127},
        {1000, true, false, true, 0},  {1127, true, false, true, 127}, {999, true, true, false, 999},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(IsNoteCell(c.value), c.note) << c.value;
        EXPECT_EQ(IsOnset(c.value), c.onset) << c.value;
        EXPECT_EQ(IsHeld(c.value), c.held) << c.value;
        if (c.note) {
            EXPECT_EQ(CellRow(c.value), c.row) << c.value;
        }
    }

    // 127 is not percussion and 128 is; sound 128 is drum key 35 and each step up adds one, so 128
    // + 46 is key 81.
    EXPECT_TRUE(IsPercussionSound(128));
    EXPECT_EQ(DrumKeyOfSound(128), 35);
    EXPECT_EQ(DrumKeyOfSound(128 + 46), 81);
    EXPECT_FALSE(IsPercussionSound(127));

    // The velocity of a note starting in column 10 is read from column 11.
    m.VolumeArray.set(0, EffectColumn(10), 90);
    // A note's effect values live one column after its onset.
    EXPECT_EQ(EffectColumn(10), 11);
    EXPECT_EQ(m.VolumeArray.get(0, 11), 90);
    // A note in the last column has no cell for its values.
    EXPECT_FALSE(m.VolumeArray.set(0, EffectColumn(m.SongLength), 90));
}

// The empty value every grid holds in a column that a resize adds.
struct EmptyValue { const char* name; Grid ScoreModel::*grid; int16_t value; };
// Grids that allocation and resizing keep at the song's length, each with the value a new column
// gets: -1 for notes, 127 for velocity, 64 for pan, 0 for the rest.
const std::vector<EmptyValue> kScoreEmpty{
    {"NoteArray", &ScoreModel::NoteArray, -1},          {"InstrumentArray", &ScoreModel::InstrumentArray, 0},
    {"VolumeArray", &ScoreModel::VolumeArray, 127},     {"ModulationArray", &ScoreModel::ModulationArray, 0},
    {"PanArray", &ScoreModel::PanArray, 64},            {"ReverbArray", &ScoreModel::ReverbArray, 0},
    {"ChorusArray", &ScoreModel::ChorusArray, 0},       {"ChordArray", &ScoreModel::ChordArray, 0},
    {"ClipNoteArray", &ScoreModel::ClipNoteArray, -1},  {"ClipInstrumentArray", &ScoreModel::ClipInstrumentArray, 0},
    {"ClipChordArray", &ScoreModel::ClipChordArray, 0},
};
// These clip grids start at the song's length with empty value 0, but ResizeScore leaves their
// size alone.
const std::vector<EmptyValue> kCopySizedClips{
    {"ClipVolumeArray", &ScoreModel::ClipVolumeArray, 0},  {"ClipModulationArray", &ScoreModel::ClipModulationArray, 0},
    {"ClipPanArray", &ScoreModel::ClipPanArray, 0},        {"ClipReverbArray", &ScoreModel::ClipReverbArray, 0},
    {"ClipChorusArray", &ScoreModel::ClipChorusArray, 0},
};

TEST(AllocateScore, SizesEveryGridWithItsEmptyValues) {
    ScoreModel m = allocated(kDefaultSongLength);
    std::vector<EmptyValue> all = kScoreEmpty;
    all.insert(all.end(), kCopySizedClips.begin(), kCopySizedClips.end());
    for (const auto& e : all) {
        const Grid& g = m.*(e.grid);
        // One column more than the song length, so column kDefaultSongLength is the last inside
        // one.
        EXPECT_EQ(g.columns(), kDefaultSongLength + 1) << e.name;
        for (int r : {0, 12, 15})
            for (int c : {0, 500, kDefaultSongLength}) EXPECT_EQ(g.get(r, c), e.value) << e.name;
    }
    EXPECT_EQ(m.SharpRowFlags.size(), kDefaultSongLength + 1);

    // Allocating again keeps what is there.
    m.NoteArray.set(3, 999, 1042);
    m.ClipPanArray.set(1, 2, 77);
    // A second allocation on a model that already has its grids keeps their cells.
    AllocateScore(m);
    EXPECT_EQ(m.NoteArray.get(3, 999), 1042);
    EXPECT_EQ(m.ClipPanArray.get(1, 2), 77);
}

TEST(AllocateScore, BringsTheSongLengthIntoRange) {
    struct Case { int32_t wanted, used; };
    // 0, -7 and 5 are below the minimum and 40000 and 32767 above the maximum, so all are clamped;
    // 500 is kept.
    for (const auto& c : std::vector<Case>{{0, kMinSongLength}, {-7, kMinSongLength}, {5, kMinSongLength},
                                           {40000, kMaxSongLength}, {32767, kMaxSongLength}, {500, 500}}) {
        ScoreModel m = allocated(c.wanted);
        EXPECT_EQ(m.SongLength, c.used) << c.wanted;
        EXPECT_EQ(m.NoteArray.columns(), c.used + 1) << c.wanted;
    }
}

TEST(ResizeScore, GrowingKeepsCellsAndAddsEmptyColumns) {
    ScoreModel m = allocated(1000);
    // Filling every score grid with 5 lets the kept columns be told apart from the new empty ones.
    for (const auto& e : kScoreEmpty) (m.*(e.grid)).fill(5);
    // A note in the old last column: its values had no cell until now.
    m.NoteArray.set(2, 1000, 70);
    // Sizes these clip grids to 40 columns to show that ResizeScore does not resize them.
    for (const auto& e : kCopySizedClips) (m.*(e.grid)).resize(40);

    // The Setup toolbar's "Add" with 1000 and 100.
    EXPECT_EQ(ResizeScore(m, 1000 + 100), 1100);
    EXPECT_EQ(m.SongLength, 1100);
    for (const auto& e : kScoreEmpty) {
        const Grid& g = m.*(e.grid);
        ASSERT_EQ(g.columns(), 1101) << e.name;
        for (int r = 0; r < 16; ++r) {
            // Column 999 keeps its 5, and columns 1001 to 1100 get the grid's empty value.
            EXPECT_EQ(g.get(r, 999), 5) << e.name;
            for (int c : {1001, 1050, 1100}) EXPECT_EQ(g.get(r, c), e.value) << e.name << " row " << r << " col " << c;
        }
    }
    EXPECT_EQ(m.NoteArray.get(2, 1000), 70);
    // The note in column 1000 reads its velocity and pan from column 1001, which now exists with
    // the empty values 127 and 64.
    EXPECT_EQ(m.VolumeArray.get(2, EffectColumn(1000)), 127);
    EXPECT_EQ(m.PanArray.get(2, EffectColumn(1000)), 64);
    EXPECT_EQ(m.SharpRowFlags.size(), 1101);
    // The other clip grids wait for the next copy.
    for (const auto& e : kCopySizedClips) EXPECT_EQ((m.*(e.grid)).columns(), 40) << e.name;
}

TEST(ResizeScore, ShrinkingDropsTheCellsPastTheNewEnd) {
    ScoreModel m = allocated(1000);
    // A note at 900, an effect value at 901 and a chord mark at 950, all past the new end of 800.
    m.NoteArray.set(0, 900, 12);
    m.VolumeArray.set(0, 901, 33);
    m.ChordArray.set(1, 950, 2);
    EXPECT_EQ(ResizeScore(m, 800), 800);
    EXPECT_EQ(m.NoteArray.get(0, 900), -1);
    EXPECT_EQ(m.NoteArray.columns(), 801);
    // Growing back restores nothing: the dropped columns return holding empty values.
    ResizeScore(m, 1000);
    EXPECT_EQ(m.NoteArray.get(0, 900), -1);     // empty, not the old note
    EXPECT_EQ(m.VolumeArray.get(0, 901), 127);
    EXPECT_EQ(m.ChordArray.get(1, 950), 0);
}

TEST(ResizeScore, ClampsTheLengthAndReportsTheOneUsed) {
    struct Case { int64_t wanted; int32_t used; };
    const std::vector<Case> cases{
        {-100, kMinSongLength}, {0, kMinSongLength},          {kMinSongLength, kMinSongLength},
        {32766, 32766},         {32767, kMaxSongLength},      {int64_t{1} << 40, kMaxSongLength},
    };
    for (const auto& c : cases) {
        ScoreModel m = allocated(1000);
        EXPECT_EQ(ResizeScore(m, c.wanted), c.used) << c.wanted;
        EXPECT_EQ(m.SongLength, c.used);
        EXPECT_EQ(m.VolumeArray.columns(), c.used + 1);
    }
}

TEST(ClearNoteArrays, EmptiesNotesInstrumentsAndTheTracksChordRowsOnly) {
    ScoreModel m = allocated(300);
    // Filling with 9 first shows which rows the clear touches and which it leaves.
    for (const auto& e : kScoreEmpty) (m.*(e.grid)).fill(9);
    ClearNoteArrays(m);
    // For tracks 0 to 12, note row t, instrument row t and chord row t + 1 are emptied.
    for (int t = 0; t < 13; ++t) {
        for (int c : {0, 150, 300}) {
            EXPECT_EQ(m.NoteArray.get(t, c), -1);
            EXPECT_EQ(m.InstrumentArray.get(t, c), 0);
            EXPECT_EQ(m.ChordArray.get(t + 1, c), 0);
            EXPECT_EQ(m.VolumeArray.get(t, c), 9);  // velocity and effects stay
            EXPECT_EQ(m.PanArray.get(t, c), 9);
        }
    }
    EXPECT_EQ(m.ChordArray.get(0, 10), 9);      // row 0 belongs to no track
    EXPECT_EQ(m.NoteArray.get(13, 10), 9);      // rows 13..15 are not tracks
    EXPECT_EQ(m.ChordArray.get(14, 10), 9);
    // Clip grids are not cleared.
    EXPECT_EQ(m.ClipNoteArray.get(0, 10), 9);
}

TEST(ComputeSongLength, OnePastTheLastNoteCellOfTheShownTracks) {
    struct Note { int track, column, value; };
    struct Case { const char* name; std::vector<Note> notes; TrackHideFlags hidden; int32_t used; };
    // Value-initialised flags are all false: every track shown.
    const TrackHideFlags none{};
    TrackHideFlags track1Hidden{};
    track1Hidden[1] = true;
    TrackHideFlags allHidden;
    allHidden.fill(true);
    // Each length is one past the last column holding any note cell on a shown track 0 to 12, or 0
    // if none: notes at 10 and 11 give 12, and hiding track 1 leaves the note at 10, giving 11.
    const std::vector<Case> cases{
        {"empty score", {}, none, 0},
        {"one note in column 0", {{0, 0, 60}}, none, 1},
        {"tracks ending in 10 and 11", {{0, 10, 60}, {1, 11, 64}}, none, 12},
        {"a hidden track does not count", {{0, 10, 60}, {1, 11, 64}}, track1Hidden, 11},
        {"held cells count", {{4, 20, 40}, {4, 21, 1040}, {4, 22, 1040}}, none, 23},
        {"percussion tracks count", {{12, 30, 90}}, none, 31},
        {"rows 13..15 are not tracks", {{13, 90, 1}, {15, 95, 1}}, none, 0},
        {"a note in the last column", {{2, 200, 5}}, none, 201},
        {"every track hidden", {{0, 10, 60}}, allHidden, 0},
        {"row 0 is a note", {{7, 3, 0}}, none, 4},
    };
    for (const auto& c : cases) {
        ScoreModel m = allocated(200);
        // Empties the note rows of tracks 0 to 12 so only the case's cells are notes.
        ClearNoteArrays(m);
        for (const auto& n : c.notes) m.NoteArray.set(n.track, n.column, n.value);
        // A stale value, to show the call overwrites UsedColumns even when the result is 0.
        m.UsedColumns = 12345;
        EXPECT_EQ(ComputeSongLength(m, c.hidden), c.used) << c.name;
        EXPECT_EQ(m.UsedColumns, c.used) << c.name;
        // The callable form gives the same answer.
        EXPECT_EQ(ComputeSongLength(m, [&](int t) { return c.hidden[static_cast<std::size_t>(t)]; }), c.used)
            << c.name;
    }
    ScoreModel m = allocated(200);
    ClearNoteArrays(m);
    m.NoteArray.set(5, 77, 1);
    EXPECT_EQ(ComputeSongLength(m), 78);  // no hide flags: every track shown
}

TEST(NoteNames, OctaveFirstThenPitchByGridRow) {
    ScoreModel m;
    EXPECT_EQ(m.NoteNames.get(0), QString());  // not built before start-up
    BuildNoteNames(m);
    struct Case { int row; const char* name; };
    // Row 0 is octave 10 G and row 127 octave 0 C; the octave drops between row 7 (10C) and row 8
    // (9B), and a sharp carries # after the letter, as row 64 is 5D#.
    const std::vector<Case> cases{
        {0, "10G"}, {67, "5C"}, {127, "0C"}, {64, "5D#"}, {1, "10F#"}, {7, "10C"}, {8, "9B"}, {126, "0C#"},
    };
    for (const auto& c : cases) EXPECT_EQ(m.NoteNames.get(c.row), QString(c.name)) << c.row;
    // The pitch ruler recognises rows by these exact texts.
    for (const char* staff : {"6F", "6D", "5B", "5G", "5E"}) {
        int found = 0;
        // Counts every row whose name matches, so a text used twice would show as 2.
        for (int r = 0; r < kNoteRows; ++r) found += m.NoteNames.get(r) == QString(staff);
        EXPECT_EQ(found, 1) << staff;
    }
    std::set<QString> distinct;
    for (const QString& n : m.NoteNames) {
        EXPECT_FALSE(n.isEmpty());
        distinct.insert(n);
    }
    // All 128 rows have different names.
    EXPECT_EQ(distinct.size(), 128u);
    // Rows outside 0 to 127 read as empty.
    EXPECT_EQ(m.NoteNames.get(128), QString());
    EXPECT_EQ(m.NoteNames.get(-1), QString());
}

TEST(ChordTypes, TextsAndOffsetsOfTheMainWindowsChordList) {
    // offsets hold 0 in unused places and listOffsets -1 there: the single note is 0, 0, 0 against
    // -1, -1, -1, and the 2 octave combo -12, 0, 0 against -12, -1, -1.
    struct Case { int index; const char* text; ChordOffsets offsets; ChordOffsets listOffsets; };
    const std::vector<Case> cases{
        {0, "Single Note", {0, 0, 0}, {-1, -1, -1}},
        {1, "Major", {4, 7, 12}, {4, 7, 12}},
        {2, "Minor ", {3, 7, 12}, {3, 7, 12}},
        {3, "Major 7th ", {4, 7, 11}, {4, 7, 11}},
        {4, "Minor 7th ", {3, 7, 10}, {3, 7, 10}},
        {5, "Minor 7th -5 ", {3, 6, 10}, {3, 6, 10}},
        {6, "2 Octave combo ", {-12, 0, 0}, {-12, -1, -1}},
        {7, "3 Octave combo ", {-12, 12, 0}, {-12, 12, -1}},
    };
    // The main window's chord list has exactly these eight entries.
    ASSERT_EQ(ChordTypes.size(), cases.size());
    for (const auto& c : cases) {
        // Texts keep their trailing blank, except for the first two.
        EXPECT_EQ(ChordTypeText(c.index), QString(c.text)) << c.index;
        EXPECT_EQ(ChordTypeOffsets(c.index), c.offsets) << c.index;
        EXPECT_EQ(ChordListOffsets(c.index), c.listOffsets) << c.index;
    }
    // Indexes outside 0 to 7 give no offsets and an empty text.
    for (int bad : {-1, 8, 100}) {
        EXPECT_EQ(ChordTypeOffsets(bad), std::nullopt);
        EXPECT_EQ(ChordListOffsets(bad), std::nullopt);
        EXPECT_EQ(ChordTypeText(bad), QString());
    }
}

TEST(SongLengthSetting, MissingOrBadTextGivesTheDefaultAndNumbersAreClamped) {
    struct Case { const char* text; int32_t length; };
    // Blanks around the number are ignored and halves round to even: 2000.5 gives 2000 and 2001.5
    // gives 2002. Empty text, letters, trailing letters and a number too large for a double fall
    // back to 1000, while numbers that parse are clamped to the length bounds.
    const std::vector<Case> cases{
        {"1000", 1000},  {"1100", 1100},  {" 2000 ", 2000}, {"2000.5", 2000}, {"2001.5", 2002},
        {"", 1000},      {"abc", 1000},   {"12abc", 1000},  {"5", kMinSongLength},
        {"-3", kMinSongLength},           {"32767", kMaxSongLength},        {"1e9", kMaxSongLength},
        {"1e999", 1000},
    };
    for (const auto& c : cases) EXPECT_EQ(SongLengthFromSetting(c.text), c.length) << '"' << c.text << '"';
    // A NaN length gives the default rather than a bound; 130.5 rounds to the even 130.
    EXPECT_EQ(ClampSongLength(std::nan("")), kDefaultSongLength);
    EXPECT_EQ(ClampSongLength(130.5), 130);

    // Writes to the settings store that ReadSongLengthSetting reads.
    settings::SaveSetting("NumNotes", "500");
    EXPECT_EQ(ReadSongLengthSetting(), 500);
    // Saved under a lowercase key, yet read back as the clamped 40000, so the key's case does not
    // matter; deleting "NumNotes" then removes the value.
    settings::SaveSetting("numnotes", "40000");
    EXPECT_EQ(ReadSongLengthSetting(), kMaxSongLength);
    settings::DeleteSetting("NumNotes");
    EXPECT_EQ(ReadSongLengthSetting(), kDefaultSongLength);
}

}  // namespace
}  // namespace zl
