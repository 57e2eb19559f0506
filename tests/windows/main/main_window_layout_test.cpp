/*
 * Checks the main window's layout through the shared state the window fills in. Resizing sets the
 * visible grid and places the scroll bars, and the Setup toolbar's row height lays the grid out
 * again. A minimized window keeps its layout, and resize handles apply their size only when the
 * mouse is released. Maximize and restore return the same geometry, and clicks reach the
 * horizontal scroll bar along its length. Each test gets the window from form1() and reads its
 * results from Shared().Main.
 */
#include <QApplication>
#include <QMouseEvent>

#include "support/main_window_fixture.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/form3.h"

using namespace zl;
using zl::testing::MainWindowTest;

TEST_F(MainWindowTest, ResizingLaysTheGridOutAndKeepsTheViewInsideTheSong) {
    form1();
    Form1& w = form1();
    w.MovePx(0, 0, 1000, 700);
    const MainWindowFields& m = Shared().Main;
    EXPECT_EQ(m.VisibleColumns, 76);
    EXPECT_EQ(w.MusicBox->Left(), 31);
    EXPECT_EQ(w.HScroll1->Top(), w.MusicBox->Top() + w.MusicBox->Height() + 1);
    // Both scroll bars hold the view's centre, the first visible column or row plus half the
    // visible count, not its first column or row.
    EXPECT_EQ(w.HScroll1->Value(), m.FirstVisibleColumn + m.HalfVisibleColumns);
    EXPECT_EQ(w.VScroll1->Value(), m.FirstVisibleRow + m.HalfVisibleRows);
    EXPECT_EQ(m.InResize, 0);

    // A view scrolled past the end is pulled back to the last column.
    Shared().Main.FirstVisibleColumn = static_cast<int16_t>(Shared().Score.SongLength - 10);
    // This call lays the grid out again without changing the geometry, so only the clamp on the
    // scrolled view is tested.
    w.Form_Resize();
    EXPECT_EQ(m.LastVisibleColumn, Shared().Score.SongLength - 1);
    // With song length L and 76 visible columns, the view ends at L - 1 and starts at L - 77.
    EXPECT_EQ(m.FirstVisibleColumn, m.LastVisibleColumn - m.VisibleColumns);
}

TEST_F(MainWindowTest, TheSetupToolbarsRowHeightReLaysTheGrid) {
    // With this setting stored, the Setup toolbar loads with the main window, so form3() below
    // refers to a loaded toolbar.
    settings::SaveSetting("Form3", "True");
    form1();
    form1().MovePx(0, 0, 1000, 700);
    const int rowsAt8 = Shared().Main.VisibleRows;
    form3().Text3->SetText("12");
    EXPECT_EQ(Shared().Run.LineHeight, 12);
    // Taller rows leave fewer of them in the same 700 pixel height.
    EXPECT_LT(Shared().Main.VisibleRows, rowsAt8);
    EXPECT_EQ(settings::GetSetting("Line_Height"), "12");
    form3().Text3->SetText("0");  // cannot divide by it: the grid keeps 12
    EXPECT_EQ(Shared().Run.LineHeight, 12);
}

TEST_F(MainWindowTest, MinimizedWindowKeepsItsLayout) {
    form1();
    form1().MovePx(0, 0, 1000, 700);
    const int columns = Shared().Main.VisibleColumns;
    form1().SetWindowState(ui::kStateMinimized);
    // The layout runs while minimized and must leave the column count from the normal size
    // untouched.
    form1().Form_Resize();
    EXPECT_EQ(Shared().Main.VisibleColumns, columns);
    form1().SetWindowState(ui::kStateNormal);
}

TEST_F(MainWindowTest, EachResizeHandleChangesTheSizeOnceAtReleaseAndNeverBelowTheMinimum) {
    form1();
    Form1& w = form1();
    // want is x, y, width, height. For example, the left edge moved by -50 gives x 50 and width
    // 950, so the right edge stays at 1000.
    struct Case { int handle; QPoint travel; QRect want; };
    // From 100,100 900x600; the pointer travels by `travel`.
    const Case cases[] = {
        {0, {-50, 0}, {50, 100, 950, 600}},    // left edge
        {1, {40, 0}, {100, 100, 940, 600}},    // right edge
        {2, {0, -30}, {100, 70, 900, 630}},    // top edge
        {3, {0, 25}, {100, 100, 900, 625}},    // bottom edge
        {4, {10, 20}, {100, 100, 910, 620}},   // bottom-right
        {5, {-10, 20}, {90, 100, 910, 620}},   // bottom-left
        {6, {10, -20}, {100, 80, 910, 620}},   // top-right
        {7, {-10, -20}, {90, 80, 910, 620}},   // top-left
    };
    for (const Case& c : cases) {
        w.MovePx(100, 100, 900, 600);
        QPoint pointer(500, 500);
        // The lambda captures pointer by reference, so moving pointer later changes where the
        // window reads the cursor at release.
        shell::SetCursorSource([&] { return pointer; });
        w.Resizer_MouseDown(c.handle, 1, 0, 0, 0);
        pointer += c.travel;
        EXPECT_EQ(w.geometry(), QRect(100, 100, 900, 600)) << "no change before release, handle " << c.handle;
        w.Resizer_MouseUp(c.handle, 1, 0, 0, 0);
        EXPECT_EQ(w.geometry(), c.want) << "handle " << c.handle;
    }
    // Dragging the bottom-right corner far up and left stops at 57 x 90.
    w.MovePx(100, 100, 900, 600);
    QPoint pointer(500, 500);
    shell::SetCursorSource([&] { return pointer; });
    w.Resizer_MouseDown(4, 1, 0, 0, 0);
    // A 2000 pixel drag would make the size negative; the handle clamps it to the minimum instead.
    pointer -= QPoint(2000, 2000);
    w.Resizer_MouseUp(4, 1, 0, 0, 0);
    EXPECT_GE(w.WidthPx(), 57);
    EXPECT_GE(w.HeightPx(), 90);
    // Clears the hook so later tests do not read a dangling pointer.
    shell::SetCursorSource(nullptr);
}

TEST_F(MainWindowTest, MaximizeAndRestoreGiveBackTheSameGeometry) {
    form1();
    Form1& w = form1();
    w.MovePx(120, 80, 900, 640);
    const QRect before = w.geometry();
    ASSERT_TRUE(shell::ToggleMaximize(w));
    EXPECT_EQ(w.WindowState(), ui::kStateMaximized);
    ASSERT_TRUE(shell::ToggleMaximize(w));
    EXPECT_EQ(w.geometry(), before);
}

// A left click as the window system delivers it: to the widget under the
// point (in `panel`'s coordinates).
static void clickIn(QWidget* panel, QPoint at) {
    // If no child lies under the point, the ASSERT only returns from this helper, and the calling
    // test records the failure.
    QWidget* target = panel->childAt(at);
    ASSERT_NE(target, nullptr);
    const QPointF local = target->mapFrom(panel, at);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The release reports no buttons still held, as a real click would.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(MainWindowTest, TheHorizontalScrollBarTakesTheMouseAlongItsWholeLength) {
    Form1& w = form1();
    w.MovePx(0, 0, 1000, 700);
    // The label along the bar keeps its place, under the bar.
    EXPECT_EQ(w.L7->Left(), 0);
    EXPECT_EQ(w.L7->Top(), w.HScroll1->Top());
    EXPECT_EQ(w.L7->Width(), w.Picmain->Width());

    const MainWindowFields& m = Shared().Main;
    const QRect bar = w.HScroll1->geometry();
    const int y = bar.center().y();
    // One click in the trough moves the view by this page step.
    const int page = w.HScroll1->LargeChange();
    const struct {
        const char* name;
        QPoint at;
        int columns;  // how far the view moves
    } cases[] = {
        {"right arrow", {bar.right() - 4, y}, 1},
        {"trough right of the thumb", {bar.right() - 3 * bar.height(), y}, page},
        {"left arrow", {bar.left() + 4, y}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The point must hit the bar itself, not L7, which shares the bar's top.
        EXPECT_EQ(w.Picmain->childAt(c.at), w.HScroll1);
        const int before = m.FirstVisibleColumn;
        clickIn(w.Picmain, c.at);
        // The cases run in order from one view, so before is read again for each click.
        EXPECT_EQ(m.FirstVisibleColumn, before + c.columns);
    }
}
