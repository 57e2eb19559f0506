// Painting of the grids into an image: the shapes match the surface's own
// drawing calls, the layers and colours are the grid's, the background kept
// between redraws follows the view, and the tints blend at alpha 100.
#include <gtest/gtest.h>

#include <QImage>

#include "windows/main/grid_render.h"
#include "platform/ui/canvas.h"
#include "core/score/score_model.h"

namespace zl::grid {
namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kRed = qRgb(200, 30, 30);
constexpr QRgb kPale = qRgb(192, 192, 255);

QImage Blank(int w, int h, QRgb c = kWhite) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Within 2 of the expected value on each channel.
::testing::AssertionResult Near(QRgb got, QRgb want) {
    const bool ok = std::abs(qRed(got) - qRed(want)) <= 2 && std::abs(qGreen(got) - qGreen(want)) <= 2 &&
                    std::abs(qBlue(got) - qBlue(want)) <= 2;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << qRed(got) << "," << qGreen(got) << "," << qBlue(got) << " want "
                                         << qRed(want) << "," << qGreen(want) << "," << qBlue(want);
}

class GridRender : public ::testing::Test {
protected:
    void SetUp() override {
        model.SongLength = 400;
        AllocateScore(model);
        scene.notes = &model.NoteArray;
        scene.chords = &model.ChordArray;
        scene.firstColumn = 100;
        scene.lastColumn = 139;
        scene.firstRow = 40;
        scene.lineHeight = 8;
        scene.visibleRows = 30;
        scene.measureBeats = 4;
    }
    void put(int track, int from, int to, int row) {
        model.NoteArray.set(track, from, row);
        for (int c = from + 1; c <= to; ++c) model.NoteArray.set(track, c, row + 1000);
    }
    QImage paint(int w = 480, int h = 240) {
        QImage img = Blank(w, h, qRgb(1, 2, 3));
        painter.Paint(img, scene);
        return img;
    }
    ScoreModel model;
    NoteGridScene scene;
    NoteGridPainter painter;
};

TEST_F(GridRender, NoteHeadIsThePixelsOfTheSurfacesOwnCircles) {
    ui::Canvas reference(QSize(40, 40));
    reference.SetFillStyle(ui::kFillSolid);
    reference.SetFillColor(QColor(kRed));
    reference.Circle(15, 15, 5, QColor(0, 0, 0));
    reference.Circle(13, 13, 1, QColor(255, 255, 255));
    QImage img = Blank(40, 40);
    PaintNoteHead(img, 15, 15, kRed);
    EXPECT_EQ(img, reference.Surface().convertToFormat(QImage::Format_RGB32));

    // Clipped at every edge without writing outside the image.
    QImage small = Blank(6, 6);
    for (auto [x, y] : {std::pair{0, 0}, {5, 5}, {-4, 3}, {9, 9}}) PaintNoteHead(small, x, y, kRed);
    EXPECT_NE(small, Blank(6, 6));
}

TEST_F(GridRender, BackgroundHasGuidesColumnMeasureAndStaffLines) {
    scene.sharpGuides = true;
    scene.sharpRows.assign(31, 0);
    scene.sharpRows[1] = 1;  // y 11..15
    scene.staffShown = true;
    scene.staffY = {50, 66, 82, 98, 114};
    scene.firstColumn = 102;  // measure lines at columns 104, 108: x 24, 72
    const QImage img = paint();
    EXPECT_EQ(img.pixel(30, 10), kWhite);
    EXPECT_EQ(img.pixel(30, 11), qRgb(224, 224, 224));  // band outline
    EXPECT_EQ(img.pixel(30, 13), qRgb(248, 241, 231));  // band inside
    EXPECT_EQ(img.pixel(30, 15), qRgb(224, 224, 224));
    EXPECT_EQ(img.pixel(36, 13), qRgb(237, 237, 237));  // column line over the band
    EXPECT_EQ(img.pixel(24, 5), qRgb(68, 204, 255));    // measure line
    EXPECT_EQ(img.pixel(24, 60), qRgb(128, 128, 128));  // its staff part
    EXPECT_EQ(img.pixel(24, 114), qRgb(128, 128, 128)); // the staff bar's own row
    EXPECT_EQ(img.pixel(24, 120), qRgb(68, 204, 255));  // below the staff
    EXPECT_EQ(img.pixel(12, 5), qRgb(237, 237, 237));   // plain column line
    EXPECT_EQ(img.pixel(30, 83), qRgb(128, 128, 128));  // staff bars are two pixels high
    EXPECT_EQ(img.pixel(30, 84), kWhite);

    // Scrolling by one column moves the measure lines: the kept background
    // follows the view.
    scene.firstColumn = 103;
    const QImage next = paint();
    EXPECT_EQ(next.pixel(12, 5), qRgb(68, 204, 255));
    EXPECT_EQ(next.pixel(24, 5), qRgb(237, 237, 237));
    scene.sharpGuides = false;
    EXPECT_EQ(paint().pixel(30, 13), kWhite);
}

TEST_F(GridRender, NotesInTheirColoursWithBarsHeadsAndChordMarks) {
    put(0, 103, 106, 58);  // y = 18*8 = 144, x0 = 36
    put(1, 90, 101, 50);   // began before the view: bar from the edge, no head
    model.ChordArray.set(1, 103, 2);
    scene.tracks = {{0, kRed}, {1, kPale}};
    const QImage img = paint();
    EXPECT_EQ(img.pixel(60, 149), kRed);           // bar, y + 4 .. y + 7
    EXPECT_EQ(img.pixel(83, 151), kRed);           // bar ends at x1 + 11
    EXPECT_EQ(img.pixel(84, 151), qRgb(237, 237, 237));
    EXPECT_EQ(img.pixel(41, 149), kRed);           // head inside, centred at (x0 + 5, y + 5)
    EXPECT_EQ(img.pixel(41, 144), qRgb(0, 0, 0));  // head outline, top
    EXPECT_EQ(img.pixel(41, 143), kRed);           // chord disc around the head
    // The other track: y = 80, from the left edge, no head.
    EXPECT_EQ(img.pixel(2, 84), kPale);
    EXPECT_EQ(img.pixel(1, 84), kWhite);
    EXPECT_EQ(img.pixel(5, 80), kWhite);
    EXPECT_EQ(img.pixel(23, 87), kPale);

    model.ChordArray.set(1, 103, 0);  // without its mark the disc goes
    EXPECT_EQ(paint().pixel(41, 143), kWhite);

    // Later tracks cover earlier ones; a track not listed is not drawn.
    put(2, 104, 104, 58);
    scene.tracks = {{0, kRed}, {2, kPale}};
    const QImage over = paint();
    EXPECT_EQ(over.pixel(53, 149), kPale);
    EXPECT_EQ(over.pixel(2, 84), kWhite);
}

TEST_F(GridRender, TintsBlendBlueAndRedAtAlphaOneHundred) {
    scene.selection = SelectionTintSpan(102, 105, 100, 139, 480);
    scene.position = PositionTintSpan(110, 100, 39);  // x 117..119
    const QImage img = paint();
    EXPECT_TRUE(Near(img.pixel(30, 100), qRgb(155, 155, 255)));
    EXPECT_TRUE(Near(img.pixel(60, 0), qRgb(144, 144, 244)));  // the end column's first pixel, a line
    EXPECT_TRUE(Near(img.pixel(71, 100), qRgb(155, 155, 255)));  // and its last: the end column is selected
    EXPECT_EQ(img.pixel(72, 100), qRgb(237, 237, 237));
    EXPECT_EQ(img.pixel(73, 100), kWhite);
    EXPECT_EQ(img.pixel(23, 100), kWhite);
    EXPECT_TRUE(Near(img.pixel(118, 50), qRgb(255, 155, 155)));
    EXPECT_EQ(img.pixel(116, 50), kWhite);
    EXPECT_EQ(img.pixel(120, 50), qRgb(237, 237, 237));
    // Over a note colour the same formula holds.
    QImage one = Blank(20, 4, kRed);
    BlendColumns(one, Span{-5, 100}, qRgb(0, 0, 255), 100);
    EXPECT_TRUE(Near(one.pixel(19, 3), qRgb(122, 19, 118)));
}

TEST(GridRenderBeat, PercussionNotesBelowTheBandGoOnItsLastRow) {
    ScoreModel m;
    AllocateScore(m);
    m.NoteArray.set(8, 2, 43);   // row 1 of the band
    m.NoteArray.set(10, 5, 90);  // far below: drawn on the last row
    m.NoteArray.set(10, 6, 1090);
    BeatGridScene s;
    s.notes = &m.NoteArray;
    s.firstColumn = 0;
    s.lastColumn = 40;
    s.firstRow = 42;
    s.tracks = {{8, kRed}, {10, kPale}};
    QImage img = Blank(480, 36);
    PaintBeatGrid(img, s);
    EXPECT_EQ(img.pixel(3, 3), qRgb(192, 255, 192));
    EXPECT_EQ(img.pixel(0, 3), qRgb(68, 204, 255));   // measure line, no column lines
    EXPECT_EQ(img.pixel(12, 3), qRgb(192, 255, 192));
    EXPECT_EQ(img.pixel(33, 17), kRed);               // y = 12
    EXPECT_EQ(img.pixel(80, 24 + 5), kPale);          // y = 36 - 12 = 24
}

TEST(GridRenderCopy, BlocksAreClippedToBothImages) {
    QImage src = Blank(20, 20, kRed);
    QImage dst = Blank(10, 10);
    EXPECT_EQ(CopyBlock(dst, QPoint(5, 5), src, QRect(0, 0, 20, 20)), QRect(5, 5, 5, 5));
    EXPECT_EQ(dst.pixel(4, 4), kWhite);
    EXPECT_EQ(dst.pixel(9, 9), kRed);
    EXPECT_TRUE(CopyBlock(dst, QPoint(0, 0), src, QRect(30, 30, 5, 5)).isEmpty());
    EXPECT_EQ(CopyBlock(dst, QPoint(-3, 0), src, QRect(15, 0, 13, 2)), QRect(0, 0, 2, 2));

    // Within one image, overlapping areas copy as if through a buffer.
    QImage one = Blank(1, 6);
    for (int y = 0; y < 6; ++y) one.setPixel(0, y, qRgb(y, 0, 0));
    CopyBlock(one, QPoint(0, 2), one, QRect(0, 0, 1, 4));
    for (int y = 2; y < 6; ++y) EXPECT_EQ(qRed(one.pixel(0, y)), y - 2);
}

}  // namespace
}  // namespace zl::grid
