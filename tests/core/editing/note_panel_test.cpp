// The note panel's arithmetic: the pitch ruler's labels, places, sharp flags
// and staff rows; the strips' lines and chord marks; which column a strip
// position addresses; and the cells a note-strip click resets and writes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/editing/note_panel.h"
#include "support/qt_printers.h"

namespace zl::notepanel {
namespace {

CheckedArray<QString, kNoteRows> Names() {
    CheckedArray<QString, kNoteRows> names;
    const auto made = MakeNoteNames();
    for (int r = 0; r < kNoteRows; ++r) names.set(r, made[static_cast<size_t>(r)]);
    return names;
}

const RulerRow& RowOf(const RulerLayout& layout, int gridRow, int firstRow) {
    return layout.rows.at(static_cast<size_t>(gridRow - firstRow));
}

TEST(PitchRuler, LabelsPlacesAndStaffRowsOfTheView) {
    const auto names = Names();
    const RulerLayout layout = PitchRulerLayout(names, 42, 30, 8);
    ASSERT_EQ(layout.rows.size(), 31u);  // view rows 0..VisibleRows
    EXPECT_EQ(layout.fontPoints, 6);
    struct Case {
        int gridRow;
        const char* label;
        bool sharp;
        int staffSlot;  // -1: not a staff row
    };
    const Case cases[] = {
        {50, "  6   F", false, 0}, {53, "  6   D", false, 1}, {56, "  5   B", false, 2},
        {60, "  5   G", false, 3}, {63, "  5   E", false, 4},
        {49, "       F#", true, -1},  // key 78
        {51, "  6   E", false, -1},   {67, "  5   C", false, -1},
    };
    for (const Case& c : cases) {
        const RulerRow& row = RowOf(layout, c.gridRow, 42);
        EXPECT_EQ(row.y, (c.gridRow - 42) * 8) << c.gridRow;
        EXPECT_EQ(row.label, QString::fromLatin1(c.label)) << c.gridRow;
        EXPECT_EQ(row.sharp, c.sharp) << c.gridRow;
        EXPECT_EQ(row.staffSlot.value_or(-1), c.staffSlot) << c.gridRow;
    }
}

TEST(PitchRuler, RowHeightDecidesFontAndSharpLabels) {
    const auto names = Names();
    // The top rows, octave 10, follow the same character rule.
    const RulerLayout tall = PitchRulerLayout(names, 0, 10, 9);
    EXPECT_EQ(tall.fontPoints, 7);
    EXPECT_EQ(RowOf(tall, 0, 0).label, "  1   0G");
    EXPECT_EQ(RowOf(tall, 4, 0).label, "       0D");  // 10D#
    EXPECT_EQ(RowOf(tall, 4, 0).y, 36);

    const RulerLayout small = PitchRulerLayout(names, 0, 10, 5);
    EXPECT_EQ(small.fontPoints, 6);
    EXPECT_TRUE(RowOf(small, 4, 0).label.isEmpty());  // sharps unlabelled
    EXPECT_TRUE(RowOf(small, 4, 0).sharp);
    EXPECT_EQ(RowOf(small, 3, 0).label, "  1   0E");
    EXPECT_EQ(RowOf(small, 5, 0).y, 25);  // every row exactly LineHeight
}

TEST(PitchRuler, RowsOutsideTheNotesAndUnusableRowHeights) {
    const auto names = Names();
    // A view reaching past row 127: those rows are blank and not sharp.
    const RulerLayout low = PitchRulerLayout(names, 120, 10, 8);
    ASSERT_EQ(low.rows.size(), 11u);
    EXPECT_TRUE(low.rows[7].named);
    for (size_t i = 8; i < low.rows.size(); ++i) {
        EXPECT_FALSE(low.rows[i].named);
        EXPECT_FALSE(low.rows[i].sharp);
        EXPECT_TRUE(low.rows[i].label.isEmpty());
    }
    EXPECT_FALSE(PitchRulerLayout(names, -3, 5, 8).rows[0].named);
    // A row height of 0 or below lays out nothing, so nothing is stored.
    EXPECT_TRUE(PitchRulerLayout(names, 42, 30, 0).rows.empty());
    EXPECT_TRUE(PitchRulerLayout(names, 42, 30, -8).rows.empty());
    // Before the names exist nothing is labelled.
    EXPECT_TRUE(PitchRulerLayout(CheckedArray<QString, kNoteRows>{}, 42, 5, 8).rows[0].label.isEmpty());
}

TEST(PitchRuler, StoresFlagsByViewRowAndOnlyTheStaffRowsInView) {
    const auto names = Names();
    FlagRow flags;
    flags.resize(200);
    flags.set(150, true);  // beyond the rows laid out: kept
    CheckedArray<int16_t, kStaffSlots> staff{11, 22, 33, 44, 55};

    StoreRulerResults(PitchRulerLayout(names, 42, 30, 8), flags, staff);
    EXPECT_TRUE(flags.get(0));                  // row 42, 6C#
    EXPECT_FALSE(flags.get(1));                 // row 43, 6C
    EXPECT_TRUE(flags.get(7));                  // row 49, 6F#
    EXPECT_TRUE(flags.get(150));
    EXPECT_EQ(staff, (CheckedArray<int16_t, kStaffSlots>{69, 93, 117, 149, 173}));

    // Scrolled so that only the two top staff rows are in view; the other
    // slots keep their values. Flag 0 describes the view's top row.
    StoreRulerResults(PitchRulerLayout(names, 47, 6, 10), flags, staff);
    EXPECT_EQ(staff, (CheckedArray<int16_t, kStaffSlots>{35, 65, 117, 149, 173}));
    EXPECT_TRUE(flags.get(2));  // row 49

    // No staff row in view: all five unchanged.
    StoreRulerResults(PitchRulerLayout(names, 0, 20, 8), flags, staff);
    EXPECT_EQ(staff, (CheckedArray<int16_t, kStaffSlots>{35, 65, 117, 149, 173}));
}

TEST(Strips, CellAndMeasureLinesMoveWithTheView) {
    const StripLines lines = StripLineXs(100, 100, 2, 4);
    EXPECT_EQ(lines.cells, (std::vector<int>{0, 12, 24, 36, 48, 60, 72, 84, 96}));
    EXPECT_EQ(lines.measures, (std::vector<int>{24, 72}));  // absolute columns 4 and 8
    // The selector grid: cell lines over one width, measure lines over another.
    const StripLines selector = StripLineXs(30, 100, 0, 4);
    EXPECT_EQ(selector.cells, (std::vector<int>{0, 12, 24}));
    EXPECT_EQ(selector.measures, (std::vector<int>{0, 48, 96}));
    EXPECT_EQ(StripLineXs(97, 97, 0, 8).cells.back(), 96);  // x <= W - 1
    EXPECT_EQ(StripLineXs(96, 96, 0, 8).cells.back(), 84);
    // A beat count of 0 (typed or stored) draws no measure lines and divides
    // by nothing.
    EXPECT_TRUE(StripLineXs(100, 100, 3, 0).measures.empty());
    EXPECT_EQ(StripLineXs(100, 100, 3, 0).cells.size(), 9u);
}

TEST(Strips, ChordMarksAboveZeroInTheView) {
    ScoreModel m;
    AllocateScore(m);
    const int t = 2;
    for (auto [column, mark] : {std::pair{10, 1}, {11, 7}, {12, 0}, {13, -1}, {20, 3}, {9, 4}})
        m.ChordArray.set(t + 1, column, mark);
    m.ChordArray.set(t, 14, 5);  // another track's row
    EXPECT_EQ(ChordMarkXs(m.ChordArray, t, 10, 10), (std::vector<int>{0, 12, 120}));  // columns 10..20
    // A view reaching past the song reads no marks there.
    m.ChordArray.set(t + 1, m.SongLength, 2);
    EXPECT_EQ(ChordMarkXs(m.ChordArray, t, m.SongLength - 1, 5), (std::vector<int>{12}));
}

TEST(Strips, PositionsSnapToTheirCellAndAddressAColumn) {
    struct Case {
        double x;
        double snapped;
        int64_t noteColumn;   // with firstColumn 40
        int64_t chordColumn;
    };
    const Case cases[] = {
        {30, 24, 42, 42}, {24, 24, 42, 42}, {35.75, 24.75, 42, 42}, {11, 0, 40, 40}, {12, 12, 41, 41},
        {0.5, 0.5, 40, 40},
        // Left of the strip nothing snaps; the note strip rounds x / 12, the
        // chord strip truncates x \ 12.
        {-7, -7, 39, 40},   {-30, -30, 38, 38},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SnapToCellEdge(c.x), c.snapped) << c.x;
        EXPECT_EQ(NoteStripColumn(SnapToCellEdge(c.x), 40), c.noteColumn) << c.x;
        EXPECT_EQ(ChordStripColumn(SnapToCellEdge(c.x), 40), c.chordColumn) << c.x;
    }
    EXPECT_FALSE(NoteStripColumn(std::nan(""), 0));
    EXPECT_FALSE(ChordStripColumn(std::nan(""), 0));
    EXPECT_FALSE(NoteStripColumn(1e300, 0));
    EXPECT_EQ(SnapToCellEdge(1e300), 1e300);  // no endless stepping

    ScoreModel m;
    EXPECT_TRUE(InSong(m, 0));
    EXPECT_TRUE(InSong(m, m.SongLength));
    EXPECT_FALSE(InSong(m, -1));  // e.g. LblNote "0"
    EXPECT_FALSE(InSong(m, m.SongLength + 1));
}

class ColumnCells : public ::testing::Test {
protected:
    void SetUp() override { AllocateScore(m); }
    // Every cell a note-strip click can touch, as (grid, column) values.
    std::vector<int> cells(int t, int c) const {
        return {m.InstrumentArray.get(t, c),      m.ChordArray.get(t + 1, c),    m.VolumeArray.get(t, c + 1),
                m.ModulationArray.get(t, c + 1),  m.PanArray.get(t, c + 1),      m.ReverbArray.get(t, c + 1),
                m.ChorusArray.get(t, c + 1)};
    }
    PanelValues panel(int pan) const {
        PanelValues v;
        v.instrument = 40;
        v.chordRow = 3;
        v.velocity = 90;
        v.modulation = 10;
        v.pan = static_cast<int16_t>(pan);
        v.reverb = 20;
        v.chorus = 30;
        return v;
    }
    ScoreModel m;
};

TEST_F(ColumnCells, EmptyColumnResetKeepsTheVelocity) {
    for (auto* g : {&m.VolumeArray, &m.ModulationArray, &m.PanArray, &m.ReverbArray, &m.ChorusArray}) g->set(1, 8, 99);
    ResetColumnControllers(m, 1, 7);
    EXPECT_EQ(cells(1, 7), (std::vector<int>{0, 0, 99, 0, 64, 0, 0}));
    ResetColumnControllers(m, 1, m.SongLength);  // no cells after the last column
    ResetColumnControllers(m, 1, -1);
}

TEST_F(ColumnCells, RightClickWritesInstrumentChordAndEffectsWithPanCapped) {
    // Pan as shown + 64, at most 127.
    for (auto [shown, stored] : {std::pair{64, 127}, {63, 127}, {62, 126}, {0, 64}, {-64, 0}})
        EXPECT_EQ(StoredPan(shown), stored) << shown;

    WriteColumnProperties(m, 2, 10, panel(64));  // an empty column all the same
    EXPECT_EQ(cells(2, 10), (std::vector<int>{40, 3, 90, 10, 127, 20, 30}));
    EXPECT_EQ(m.NoteArray.get(2, 10), -1);
    EXPECT_EQ(m.TrackVolume.get(2), 127);  // the track's volume is not touched

    PanelValues single = panel(0);
    single.chordRow = 0;  // "Single Note" removes the mark
    WriteColumnProperties(m, 2, 10, single);
    EXPECT_EQ(m.ChordArray.get(3, 10), 0);
    PanelValues none = panel(0);
    none.chordRow = -1;  // no row selected
    WriteColumnProperties(m, 2, 10, none);
    EXPECT_EQ(m.ChordArray.get(3, 10), -1);
}

TEST_F(ColumnCells, PercussionGetsNoMarkAndUnreadableCaptionsWriteNothing) {
    m.ChordArray.set(10, 5, 6);
    PanelValues drum = panel(10);
    drum.instrument = 130;
    WriteColumnProperties(m, 9, 5, drum);
    EXPECT_EQ(cells(9, 5), (std::vector<int>{130, 6, 90, 10, 74, 20, 30}));

    PanelValues partial;
    partial.instrument = 7;
    partial.modulation = 11;  // velocity, pan, reverb and chorus captions were not numbers
    WriteColumnProperties(m, 0, 3, partial);
    EXPECT_EQ(cells(0, 3), (std::vector<int>{7, 0, 127, 11, 64, 0, 0}));

    // The last column has no effect cells; its instrument is still written.
    WriteColumnProperties(m, 0, m.SongLength, panel(0));
    EXPECT_EQ(m.InstrumentArray.get(0, m.SongLength), 40);
    WriteColumnProperties(m, 0, -1, panel(0));  // outside: nothing
}

TEST_F(ColumnCells, ControllersAsShownAndTheirBars) {
    m.ModulationArray.set(4, 6, 5);
    m.PanArray.set(4, 6, 128);
    const Controllers ctl = ReadColumnControllers(m, 4, 5);
    EXPECT_EQ(ctl.modulation, 5);
    EXPECT_EQ(ctl.pan, 128);
    EXPECT_EQ(ctl.reverb, 0);
    const Controllers past = ReadColumnControllers(m, 4, m.SongLength);
    EXPECT_FALSE(past.modulation || past.pan || past.reverb || past.chorus);

    for (auto [v, length] : {std::pair{0, 0}, {127, 82}, {128, 82}, {64, 41}, {-5, 0}}) EXPECT_EQ(BarLength(82, v), length) << v;
    EXPECT_EQ(BarLength(0, 100), 0);
}

TEST(CellNames, PitchOfOnsetsAndHeldCellsWithinTheRows) {
    EXPECT_EQ(CellNoteName(67), "C");
    EXPECT_EQ(CellNoteName(1067), "C");
    EXPECT_EQ(CellNoteName(0), "G");
    EXPECT_EQ(CellNoteName(1127), "C");
    for (int v : {-1, 128, 999, 1128, 1999}) EXPECT_FALSE(CellNoteName(v)) << v;
}

}  // namespace
}  // namespace zl::notepanel
