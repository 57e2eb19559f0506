// The retained drawing of the picture box: shapes at exact pixels, the
// constant-alpha tint, and strip save and restore through a scratch surface.
#include <QCoreApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/picture_box.h"
#include "ui/ui_test_util.h"

namespace zl::ui {
namespace {

using testing::Near;

// The colour the tests expect wherever nothing was drawn, on a canvas made without a background
// colour of its own.
const QColor kWhite(255, 255, 255);

// A filled box covers both corner pixels: corners (5, 6) and (12, 9) give the 8 by 4 block x
// 5..12, y 6..9, and every other pixel of the 40 by 30 canvas stays white.
TEST(Canvas, FilledBoxCoversBothCornersExactly) {
    Canvas c(QSize(40, 30));
    c.Line(5, 6, 12, 9, QColor(248, 241, 231), LineMode::BoxFilled);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x <= 12 && y >= 6 && y <= 9;
            // ASSERT rather than EXPECT, so the first wrong pixel ends the test and reports its
            // own x,y instead of flooding the log with up to 1200 failures.
            ASSERT_EQ(c.Point(x, y), inside ? QColor(248, 241, 231) : kWhite) << x << "," << y;
        }
    }
    // Corners may be given in any order.
    c.Cls();
    // Corners swapped: the box has to be normalised, and both original corner pixels still take
    // the colour.
    c.Line(12, 9, 5, 6, QColor(1, 2, 3), LineMode::BoxFilled);
    EXPECT_EQ(c.Point(5, 6), QColor(1, 2, 3));
    EXPECT_EQ(c.Point(12, 9), QColor(1, 2, 3));
}

TEST(Canvas, BoxOutlineInLineColourAndInsideInFillColour) {
    Canvas c(QSize(30, 20));
    c.SetFillStyle(kFillSolid);
    c.SetFillColor(QColor(248, 241, 231));
    // With Box the line colour draws only the edge and the fill style and colour decide the
    // inside.
    c.Line(2, 3, 20, 7, QColor(224, 224, 224), LineMode::Box);
    EXPECT_EQ(c.Point(2, 3), QColor(224, 224, 224));
    EXPECT_EQ(c.Point(20, 7), QColor(224, 224, 224));
    // (11, 3) lies on the top edge and (20, 5) on the right edge; (21, 5) and (10, 8) lie one
    // pixel outside the right and bottom edges, so the outline must not spill past its corners.
    EXPECT_EQ(c.Point(11, 3), QColor(224, 224, 224));
    EXPECT_EQ(c.Point(20, 5), QColor(224, 224, 224));
    EXPECT_EQ(c.Point(10, 5), QColor(248, 241, 231));
    EXPECT_EQ(c.Point(21, 5), kWhite);
    EXPECT_EQ(c.Point(10, 8), kWhite);
    // A transparent fill leaves the inside as it was.
    c.Cls();
    c.SetFillStyle(kFillTransparent);
    c.Line(2, 3, 20, 7, QColor(0, 0, 0), LineMode::Box);
    EXPECT_EQ(c.Point(10, 5), kWhite);
}

TEST(Canvas, LineStopsBeforeItsLastPointAndMovesTheCurrentPosition) {
    Canvas c(QSize(20, 20));
    c.SetForeColor(QColor(237, 237, 237));
    // A plain line leaves out its end point: (4, 0) to (4, 10) colours y 0..9 only, yet the
    // current position moves to the end point (4, 10).
    c.Line(4, 0, 4, 10);
    EXPECT_EQ(c.Point(4, 0), QColor(237, 237, 237));
    EXPECT_EQ(c.Point(4, 9), QColor(237, 237, 237));
    EXPECT_EQ(c.Point(4, 10), kWhite);
    EXPECT_DOUBLE_EQ(c.CurrentX(), 4);
    EXPECT_DOUBLE_EQ(c.CurrentY(), 10);
    // Line -(x, y) continues from there and fills the point left out.
    c.LineTo(10, 10, QColor(0, 0, 0));
    EXPECT_EQ(c.Point(4, 10), QColor(0, 0, 0));
    EXPECT_EQ(c.Point(9, 10), QColor(0, 0, 0));
    EXPECT_EQ(c.Point(10, 10), kWhite);
}

TEST(Canvas, CircleIsOutlinedAndFilled) {
    Canvas c(QSize(30, 30));
    c.SetFillStyle(kFillSolid);
    c.SetFillColor(QColor(10, 200, 30));
    // Radius 5 about (15, 15): (20, 15) and (15, 10) are exactly 5 away and take the outline
    // colour, the centre takes the fill, and (15, 22), 7 away, is untouched.
    c.Circle(15, 15, 5, QColor(0, 0, 0));
    EXPECT_EQ(c.Point(15, 15), QColor(10, 200, 30));
    EXPECT_EQ(c.Point(20, 15), QColor(0, 0, 0));
    EXPECT_EQ(c.Point(15, 10), QColor(0, 0, 0));
    EXPECT_EQ(c.Point(15, 22), kWhite);
}

TEST(Canvas, PrintAdvancesAsTextIsWritten) {
    Canvas c(QSize(200, 80));
    // The height of "Ag" serves as the line height that a finishing Print moves down by.
    const double h = c.TextHeight(QStringLiteral("Ag"));
    ASSERT_GT(h, 0);
    c.SetCurrentX(10);
    c.SetCurrentY(5);
    // With false the text ends without a line break: x moves on by the text's width and y stays at
    // 5.
    c.Print(QStringLiteral("ab"), false);
    EXPECT_DOUBLE_EQ(c.CurrentX(), 10 + c.TextWidth(QStringLiteral("ab")));
    EXPECT_DOUBLE_EQ(c.CurrentY(), 5);
    // Without the flag the Print ends the line: x returns to 0 and y moves down one line height.
    c.Print(QStringLiteral("cd"));
    EXPECT_DOUBLE_EQ(c.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(c.CurrentY(), 5 + h);
    // Some pixel of the text changed.
    bool inked = false;
    // Glyph pixels depend on the font, so only the presence of some ink in the first line's band,
    // x 10..39, is checked.
    for (int y = 5; y < 5 + static_cast<int>(h); ++y)
        for (int x = 10; x < 40; ++x) inked |= c.Point(x, y) != kWhite;
    EXPECT_TRUE(inked);
}

TEST(Canvas, ClearingAndNewBackColourEraseTheDrawing) {
    Canvas c(QSize(10, 10));
    c.PSet(3, 3, QColor(1, 1, 1));
    c.SetCurrentX(7);
    // Cls both erases the drawing and puts the current position back to 0.
    c.Cls();
    EXPECT_EQ(c.Point(3, 3), kWhite);
    EXPECT_DOUBLE_EQ(c.CurrentX(), 0);
    c.PSet(3, 3, QColor(1, 1, 1));
    // A new back colour erases too: the pixel at (3, 3) now reads the new colour, not the one
    // drawn.
    c.SetBackColor(QColor(192, 255, 192));
    EXPECT_EQ(c.Point(3, 3), QColor(192, 255, 192));
    // PointValue gives -1 off the canvas: on a 10 by 10 canvas valid coordinates run 0..9, so x -1
    // and y 10 both fall outside.
    EXPECT_EQ(c.PointValue(-1, 0), -1);
    EXPECT_EQ(c.PointValue(0, 10), -1);
}

TEST(Canvas, ResizeKeepsTheDrawingWhereItFits) {
    Canvas c(QSize(10, 10), QColor(0, 0, 255));
    c.PSet(2, 2, QColor(9, 9, 9));
    // Widening to 20 and shrinking to 5: (2, 2) keeps its pixel, the new columns take the
    // construction background, and (2, 7), now below the bottom, reads as an invalid colour.
    c.Resize(QSize(20, 5));
    EXPECT_EQ(c.Point(2, 2), QColor(9, 9, 9));
    EXPECT_EQ(c.Point(15, 2), QColor(0, 0, 255));
    EXPECT_FALSE(c.Point(2, 7).isValid());
}

TEST(AlphaBlend, ConstantAlphaTintOverEachBackground) {
    struct Case {
        const char* name;
        QColor background;
        QColor tint;
        int alpha;
        QColor expected;
    };
    const Case cases[] = {
        // 100 of 255: c = tint * 100/255 + bg * 155/255.
        {"blue over white", QColor(255, 255, 255), QColor(0, 0, 255), 100, QColor(155, 155, 255)},
        {"red over white", QColor(255, 255, 255), QColor(255, 0, 0), 100, QColor(255, 155, 155)},
        {"blue over guide band", QColor(248, 241, 231), QColor(0, 0, 255), 100, QColor(151, 147, 240)},
        {"alpha 0 keeps the background", QColor(10, 20, 30), QColor(0, 0, 255), 0, QColor(10, 20, 30)},
        {"alpha 255 is the tint", QColor(10, 20, 30), QColor(0, 0, 255), 255, QColor(0, 0, 255)},
    };
    for (const Case& k : cases) {
        Canvas grid(QSize(50, 20), k.background);
        // The rectangle spans x 10..21 and y 0..19; its two opposite corner pixels take the blend,
        // and columns 9 and 22 just outside must keep the background.
        ASSERT_TRUE(AlphaBlendColor(grid, QRect(10, 0, 12, 20), k.tint, k.alpha)) << k.name;
        // Near allows the small rounding difference the blend may make, as the guide-band row does
        // not land on whole values.
        EXPECT_TRUE(Near(grid.Point(10, 0), k.expected)) << k.name;
        EXPECT_TRUE(Near(grid.Point(21, 19), k.expected)) << k.name;
        EXPECT_EQ(grid.Point(9, 5), k.background) << k.name;
        EXPECT_EQ(grid.Point(22, 5), k.background) << k.name;
    }
}

TEST(AlphaBlend, SourceBoxSqueezedIntoANarrowerStripClipsAtTheEdge) {
    Canvas grid(QSize(60, 10));
    Canvas red(QSize(12, 10), QColor(255, 0, 0));
    // The position tint: 12 source pixels into 3, just left of column x.
    ASSERT_TRUE(AlphaBlend(grid, 24 - 3, 0, 3, 10, red, 0, 0, 12, 10, 100));
    for (int x = 21; x <= 23; ++x) EXPECT_TRUE(Near(grid.Point(x, 4), QColor(255, 155, 155))) << x;
    EXPECT_EQ(grid.Point(20, 4), kWhite);
    EXPECT_EQ(grid.Point(24, 4), kWhite);
    // At the left edge the destination is clipped: nothing outside is drawn.
    ASSERT_TRUE(AlphaBlend(grid, -3, 0, 3, 10, red, 0, 0, 12, 10, 100));
    EXPECT_EQ(grid.Point(0, 4), kWhite);
    // A source area outside the source is refused.
    EXPECT_FALSE(AlphaBlend(grid, 0, 0, 3, 10, red, 0, 0, 13, 10, 100));
    EXPECT_FALSE(AlphaBlendColor(grid, QRect(0, 0, 3, 10), Qt::red, 300));
}

TEST(BitBlt, StripSavedToScratchAndPutBackRestoresExactPixels) {
    PictureBox grid;
    PictureBox swap;
    grid.resize(120, 96);
    swap.resize(120, 96);
    // A grid with lines and notes.
    for (int x = 0; x < 120; x += 12) grid.Line(x, 0, x, 96, QColor(237, 237, 237));
    grid.Line(24, 40, 70, 43, QColor(200, 30, 30), LineMode::BoxFilled);
    // copy() makes a deep copy, so the later drawing on the surface cannot change this snapshot.
    const QImage before = grid.Surface().copy();

    // GetRow(3): band y 36..50 into the scratch; draw feedback; PutRow(3).
    ASSERT_TRUE(BitBlt(swap, 0, 0, grid.ScaleWidth(), 15, grid, 0, 36));
    grid.Line(0, 38, 119, 45, QColor(0, 0, 0), LineMode::BoxFilled);
    EXPECT_NE(grid.Surface(), before);
    ASSERT_TRUE(BitBlt(grid, 0, 36, grid.ScaleWidth(), 15, swap, 0, 0));
    EXPECT_EQ(grid.Surface(), before);

    // GetColumn / PutColumn: a 13-pixel strip.
    ASSERT_TRUE(BitBlt(swap, 0, 0, 13, grid.ScaleHeight(), grid, 36, 0));
    grid.Line(36, 0, 48, 95, QColor(0, 0, 255), LineMode::BoxFilled);
    ASSERT_TRUE(BitBlt(grid, 36, 0, 13, grid.ScaleHeight(), swap, 0, 0));
    EXPECT_EQ(grid.Surface(), before);
}

TEST(PictureBox, DrawingFollowsTheControlSizeWhileHidden) {
    PictureBox box;  // never shown: no resize events arrive
    // Move alone must size the drawing surface, since a hidden control gets no resize event to
    // follow.
    box.Move(0, 0, 64, 32);
    EXPECT_EQ(box.ScaleWidth(), 64);
    EXPECT_EQ(box.ScaleHeight(), 32);
    box.SetBackColor(QColor(192, 255, 192));
    box.Line(60, 30, 63, 31, QColor(1, 2, 3), LineMode::BoxFilled);
    EXPECT_EQ(box.Point(63, 31), QColor(1, 2, 3));
    EXPECT_EQ(box.Point(0, 0), QColor(192, 255, 192));
    // With a border, the drawing area is the inside.
    box.SetBorderStyle(1);
    EXPECT_EQ(box.ScaleWidth(), 60);
    EXPECT_EQ(box.ScaleHeight(), 28);
    // What a repaint shows is the drawing.
    box.SetBorderStyle(0);
    box.Cls();
    box.Line(0, 0, 10, 10, QColor(9, 8, 7), LineMode::BoxFilled);
    // grab() renders the control through its paint handler, so this checks what a repaint really
    // shows.
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(9, 8, 7));
    EXPECT_EQ(QColor(shown.pixel(20, 5)), QColor(192, 255, 192));
}

// Held drawing asks for no repaint; the release asks for one of just the
// changed area (a play shows its marker this way, in its wait).
TEST(PictureBox, HeldDrawingIsRepaintedOnlyAfterTheRelease) {
    // A box that adds up every region it was asked to paint.
    struct Box : PictureBox {
        QRegion painted;
        void paintEvent(QPaintEvent* e) override {
            painted += e->region();
            PictureBox::paintEvent(e);
        }
    } box;
    box.Move(0, 0, 64, 32);
    box.show();
    QCoreApplication::processEvents();
    // The first show's own paint is discarded, so only repaints caused by drawing are counted.
    box.painted = QRegion();

    box.HoldRepaints();
    box.Line(4, 0, 7, 31, QColor(255, 192, 192), LineMode::BoxFilled);
    box.Line(40, 0, 43, 31, QColor(255, 192, 192), LineMode::BoxFilled);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.painted.isEmpty());

    box.ReleaseRepaints();
    QCoreApplication::processEvents();
    // A filled box from x 4 to 7 over the full height is the 4 by 32 rectangle at (4, 0).
    EXPECT_TRUE(box.painted.contains(QRect(4, 0, 4, 32)));
    EXPECT_TRUE(box.painted.contains(QRect(40, 0, 4, 32)));
    EXPECT_FALSE(box.painted.contains(QPoint(20, 10))) << "only the drawn area is repainted";

    box.painted = QRegion();  // released: drawing repaints at once again
    box.Line(20, 0, 23, 31, QColor(1, 2, 3), LineMode::BoxFilled);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.painted.contains(QRect(20, 0, 4, 32)));
}

}  // namespace
}  // namespace zl::ui
