/*
 * Checks the main window's layout arithmetic. Compute turns an Input of window and strip sizes
 * into rectangles for the menu strip, the score picture, the grid, its bands and scroll bars, plus
 * a View of the columns and rows shown. ComputeView keeps that view inside the song and the key
 * range, and the scroll ranges are centred on it. LeastHeightShowingGrid gives the least window
 * height that still shows a given number of grid rows between the percussion band and the note
 * selector.
 */
#include "core/score/main_layout.h"

#include <gtest/gtest.h>

using namespace zl::mainlayout;

namespace {
// Fixes the strip sizes so only the inner width and height change between cases.
Input sample(int w, int h) {
    Input in;
    in.innerWidth = w;
    in.innerHeight = h;
    in.menuBarTop = 33;
    in.menuHeight = 25;
    in.picture2InnerWidth = 120;
    in.pic2Height = 60;
    in.beatboxHeight = 70;
    return in;
}
}  // namespace

TEST(MainLayout, ColumnsAndRowsFollowTheInnerSize) {
    struct Case { const char* name; int width; int picmainHeight; int lineHeight; int columns; int rows; };
    const Case cases[] = {
        {"1000 wide shows 76 columns", 1000, 600, 8, 76, 68},   // 600 / (8/12*16) + 12 = 68.25
        {"row height 12", 1000, 600, 12, 76, 50},               // 600 / 16 + 12 = 49.5 -> 50 (even)
        {"narrow window", 200, 300, 8, 9, 40},                  // (130\12)-1 = 9; 300/10.67+12 = 40.125
    };
    for (const Case& c : cases) {
        // Adding the 80 pixels above the score picture makes that picture exactly the case's
        // height.
        Input in = sample(c.width, c.picmainHeight + 55 + 25);
        in.lineHeight = c.lineHeight;
        const Result r = Compute(in);
        EXPECT_EQ(r.picmain.height, c.picmainHeight) << c.name;
        EXPECT_EQ(r.view.visibleColumns, c.columns) << c.name;
        EXPECT_EQ(r.view.visibleRows, c.rows) << c.name;
    }
}

TEST(MainLayout, PlacesStripsGridAndScrollBarsByFixedOffsets) {
    const Result r = Compute(sample(1000, 700));
    // Strips and grid sit at fixed offsets from the inner edges and from each other.
    EXPECT_EQ(r.toolbMenu, (Rect{26, 33, 950, 25}));
    EXPECT_EQ(r.picmain, (Rect{26, 58, 949, 620}));
    EXPECT_EQ(r.picture2Left, 1000 - 120 - 30);
    EXPECT_EQ(r.titleGroupsTop, 6);
    EXPECT_EQ(r.musicBox, (Rect{31, 20, 949 - 31 - 17 - 4, 620 - 20 - 17 - 5}));
    EXPECT_EQ(r.pic2.top + r.pic2.height, r.musicBox.top + r.musicBox.height + 1);
    EXPECT_EQ(r.beatbox, (Rect{31, 20, r.musicBox.width, 70}));
    EXPECT_EQ(r.hscroll.top, r.musicBox.top + r.musicBox.height + 1);
    EXPECT_EQ(r.vscroll.left, r.musicBox.left + r.musicBox.width + 1);
    // The horizontal bar sits just under the grid, the vertical one just right of it and 60 pixels
    // shorter than the grid.
    EXPECT_EQ(r.vscroll.height, r.musicBox.height - 60);

    Input classic = sample(1000, 700);
    classic.menuBarTop = 23;
    // Moving the menu bar top from 33 to 23 moves the title groups from 6 to 2.
    EXPECT_EQ(Compute(classic).titleGroupsTop, 2);
}

TEST(MainLayout, ViewStaysInsideTheSongAndTheKeyRange) {
    // The last column shown may not pass SongLength - 1; rows stop at 127.
    View v = ComputeView(76, 68, 1000, 990, 100);
    EXPECT_EQ(v.lastVisibleColumn, 999);
    EXPECT_EQ(v.firstVisibleColumn, 999 - 76);
    EXPECT_EQ(v.firstVisibleRow, 59);
    EXPECT_EQ(v.lastVisibleRow, 127);
    EXPECT_EQ(v.halfVisibleColumns, 38);
    EXPECT_EQ(v.halfVisibleRows, 34);

    // A song shorter than the view starts at column 0 rather than before it.
    v = ComputeView(76, 200, 40, 0, 0);
    EXPECT_EQ(v.firstVisibleColumn, 0);
    EXPECT_EQ(v.firstVisibleRow, 0);
}

TEST(MainLayout, ScrollBarsCentreOnTheView) {
    Input in = sample(1000, 700);
    in.firstVisibleColumn = 100;
    in.firstVisibleRow = 42;
    const Result r = Compute(in);
    const View& v = r.view;
    // Minimum and maximum keep the thumb at the view's centre: the value is the first column shown
    // plus half the columns shown.
    EXPECT_EQ(r.hscrollRange, (ScrollRange{v.halfVisibleColumns, 999 - (v.visibleColumns - v.halfVisibleColumns),
                                           v.visibleColumns + 1, 100 + v.halfVisibleColumns}));
    EXPECT_EQ(r.vscrollRange.value, 42 + v.halfVisibleRows);
    EXPECT_EQ(r.vscrollRange.max, 127 - (v.visibleRows - v.halfVisibleRows));
}

namespace zl::mainlayout {
namespace {

// At the least height the layout gives, the grid shows exactly the rows
// asked for between the percussion grid over its top and the note selector
// over its foot; a pixel less shows less.
TEST(MainLayout, TheLeastHeightShowingTheGridLeavesItsRowsBetweenTheBands) {
    // Covers no rows, a middling count and a count larger than typical views.
    for (const int rows : {0, 24, 100}) {
        Input in;
        in.innerWidth = 900;
        in.menuBarTop = 33;
        in.menuHeight = 62;
        in.hscrollHeight = 17;
        in.pic2Height = 40;
        in.beatboxHeight = 60;
        in.innerHeight = LeastHeightShowingGrid(in.menuHeight, in.hscrollHeight, in.pic2Height, in.beatboxHeight, rows);
        const Result r = Compute(in);
        // The gap between the percussion band's foot and the note selector's top holds at least
        // the rows asked for.
        EXPECT_GE(r.pic2.top - (r.beatbox.top + r.beatbox.height), rows) << rows;
        in.innerHeight -= 1;
        // One pixel less leaves fewer rows than asked, so the least height is exact.
        EXPECT_LT(Compute(in).musicBox.height - in.beatboxHeight - in.pic2Height, rows) << rows;
        EXPECT_EQ(r.musicBox.height - in.beatboxHeight - in.pic2Height, rows) << rows;
    }
}

}  // namespace
}  // namespace zl::mainlayout
