// The main window's grids as drawn from the score: the tints at their exact
// colours, the ruler labels, the scroll bars moving the view, and the strips
// saved to and put back from the scratch picture.
#include "grid_window_fixture.h"

namespace zl {
namespace {

using GridDrawing = testing::GridWindowTest;

// A pixel column of the grid that shows plain background in every row
// checked (no line, no band, no staff), so a tint's colour is exact.
int PlainX(int column) { return column * 12 + 6; }

TEST_F(GridDrawing, SelectionAndInsertionTintsAtTheirColours) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.DrawNoteArray();
    // Rows where the untinted grid is the window colour.
    std::vector<int> rows;
    for (int y = 0; y < w.MusicBox->ScaleHeight() && rows.size() < 5; y += 7)
        if (gridPixel(PlainX(3), y) == qRgb(255, 255, 255)) rows.push_back(y);
    ASSERT_FALSE(rows.empty());

    s.Run.SelectionStart = 2;
    s.Run.SelectionEnd = 5;
    s.Main.InsertPosition = 10;  // the three pixel columns 117..119
    w.DrawNoteArray();
    for (int y : rows) {
        EXPECT_TRUE(Near(gridPixel(PlainX(3), y), qRgb(155, 155, 255))) << y;
        EXPECT_TRUE(Near(gridPixel(118, y), qRgb(255, 155, 155))) << y;
        EXPECT_EQ(gridPixel(PlainX(6), y), qRgb(255, 255, 255)) << y;  // after the end column
        EXPECT_EQ(gridPixel(116, y), qRgb(255, 255, 255)) << y;
    }

    // A selection entirely left of the view and a position before it draw
    // nothing.
    view(40, 42);
    s.Run.SelectionStart = 2;
    s.Run.SelectionEnd = 5;
    s.Main.InsertPosition = 10;
    w.DrawNoteArray();
    for (int y : rows) EXPECT_EQ(gridPixel(PlainX(3), y), qRgb(255, 255, 255)) << y;
}

TEST_F(GridDrawing, CurrentTrackInItsColourOthersPaleHiddenOnesNot) {
    Form1& w = form1();
    SharedState& s = Shared();
    for (int t : {0, 1, 2}) {
        s.Score.TrackUsed.set(t, -1);
        s.Score.TrackDrawn.set(t, -1);
    }
    note(0, 2, 4, 50);   // y = 64
    note(1, 10, 12, 50);
    note(2, 20, 22, 50);
    form3().TrackHide(2)->SetValue(1);
    w.DrawNoteArray();
    EXPECT_EQ(gridPixel(3 * 12 + 6, 69), trackColour(0));
    EXPECT_EQ(gridPixel(11 * 12 + 6, 69), ui::FromVbColor(static_cast<int32_t>(s.Main.TrackPaleColor.get(1))).rgb());
    EXPECT_NE(gridPixel(21 * 12 + 6, 69), ui::FromVbColor(static_cast<int32_t>(s.Main.TrackPaleColor.get(2))).rgb());
    form3().TrackHide(2)->SetValue(0);
    s.Score.TrackDrawn.set(1, 0);  // a melodic track not drawn keeps its cells
    w.DrawNoteArray();
    EXPECT_NE(gridPixel(11 * 12 + 6, 69), ui::FromVbColor(static_cast<int32_t>(s.Main.TrackPaleColor.get(1))).rgb());
    EXPECT_EQ(s.Score.NoteArray.get(1, 10), 50);
}

TEST_F(GridDrawing, RulerLabelsMarkEveryMeasure) {
    Form1& w = form1();
    view(2, 42);
    w.DrawMeasureRuler();
    ASSERT_TRUE(w.TopBar(0));
    EXPECT_TRUE(w.TopBar(0)->Visible());
    EXPECT_EQ(w.TopBar(0)->Left(), 24 + 32);
    EXPECT_EQ(w.TopBar(0)->Caption(), "5");
    EXPECT_EQ(w.TopBar(1)->Caption(), "9");
    EXPECT_EQ(w.TopBar(1)->Top(), w.TopBar(0)->Top());
    // 13 labels: marks beyond the last one are not shown; with 16 beats a
    // measure fewer marks are needed and the rest are hidden.
    Shared().Score.MeasureBeats = 16;
    w.DrawMeasureRuler();
    EXPECT_EQ(w.TopBar(0)->Caption(), "17");
    EXPECT_FALSE(w.TopBar(12)->Visible());
}

TEST_F(GridDrawing, ScrollBarsMoveTheViewAndRedraw) {
    Form1& w = form1();
    MainWindowFields& m = Shared().Main;
    note(0, 12, 12, 50);
    m.ViewChanged = 0;
    w.HScroll1->SetValue(m.HalfVisibleColumns + 10);
    EXPECT_EQ(m.FirstVisibleColumn, 10);
    EXPECT_EQ(m.LastVisibleColumn, 10 + m.VisibleColumns);
    EXPECT_EQ(m.ViewChanged, -1);
    EXPECT_EQ(gridPixel(2 * 12 + 5, (50 - 42) * 8 + 5), trackColour(0));  // column 12 is now view column 2

    // With the redraw suppressed only the view moves.
    m.SuppressScrollRedraw = -1;
    w.HScroll1->SetValue(m.HalfVisibleColumns + 11);
    m.SuppressScrollRedraw = 0;
    EXPECT_EQ(m.FirstVisibleColumn, 11);
    EXPECT_EQ(gridPixel(2 * 12 + 5, (50 - 42) * 8 + 5), trackColour(0));

    w.VScroll1->SetValue(m.HalfVisibleRows + 20);
    EXPECT_EQ(m.FirstVisibleRow, 21);
    EXPECT_EQ(m.LastVisibleRow, 21 + m.VisibleRows);
    m.InResize = -1;  // the layout sets the bars itself
    w.VScroll1->SetValue(m.HalfVisibleRows + 30);
    m.InResize = 0;
    EXPECT_EQ(m.FirstVisibleRow, 21);
}

TEST_F(GridDrawing, StripsAreSavedAndPutBackThroughTheScratchPicture) {
    Form1& w = form1();
    w.DrawNoteArray();
    const QImage before = w.MusicBox->Surface().copy();
    w.GetColumn(2);
    w.MusicBox->Line(20, 0, 40, w.MusicBox->ScaleHeight(), QColor(255, 0, 0), ui::LineMode::BoxFilled);
    w.PutColumn(2);
    // Columns 24..36 are back; the rest of the red box stays.
    EXPECT_EQ(w.MusicBox->Surface().copy(24, 0, 13, before.height()), before.copy(24, 0, 13, before.height()));
    EXPECT_EQ(gridPixel(22, 10), qRgb(255, 0, 0));

    const QImage beforeRow = w.MusicBox->Surface().copy();
    w.GetRow(3);  // y 36..50, whatever the row height
    w.MusicBox->Line(0, 30, 100, 60, QColor(0, 255, 0), ui::LineMode::BoxFilled);
    w.PutRow(3);
    EXPECT_EQ(w.MusicBox->Surface().copy(0, 36, 100, 15), beforeRow.copy(0, 36, 100, 15));
    EXPECT_EQ(gridPixel(50, 35), qRgb(0, 255, 0));
    EXPECT_EQ(gridPixel(50, 51), qRgb(0, 255, 0));

    w.DrawNoteArray();
    w.GetBox();
    w.MusicBox->Line(0, 0, 200, 200, QColor(0, 0, 255), ui::LineMode::BoxFilled);
    w.PutBox();
    EXPECT_EQ(w.MusicBox->Surface(), before);
}

TEST_F(GridDrawing, NoteNamesOfRows) {
    Form1& w = form1();
    w.NoteNameOfRow(1067);
    EXPECT_EQ(Shared().Main.NoteNameText, "C");
    w.NoteNameOfRow(8);
    EXPECT_EQ(Shared().Main.NoteNameText, "B");
    w.NoteNameOfRow(-20);  // no pitch: the text stays
    EXPECT_EQ(Shared().Main.NoteNameText, "B");
}

}  // namespace
}  // namespace zl
