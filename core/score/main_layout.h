#pragma once
// Where the main window's panels, grids, strips and scroll bars go for a given
// inner size, and which part of the score the grids then show. Pure: the
// window applies the result to its controls.
#include <cstdint>

namespace zl::mainlayout {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct ScrollRange {
    int min = 0, max = 0, largeChange = 1, value = 0;
    bool operator==(const ScrollRange&) const = default;
};

// Sizes the layout keeps from the controls as designed.
struct Input {
    int innerWidth = 0, innerHeight = 0;
    int menuBarTop = 33;       // 23 with the classic border look, 33 modern
    int menuHeight = 0;        // toolbMenu keeps its height
    int picture2InnerWidth = 0;
    int vscrollWidth = 17, hscrollHeight = 17;
    int pic2Height = 0;        // the note panel keeps its height
    int beatboxHeight = 0;
    int picXLeft = 0, picXWidth = 0, sideBarLeft = 0, sideBarWidth = 0;
    int lineHeight = 8;        // validated >= 1 by the caller
    int32_t songLength = 1000;
    int firstVisibleColumn = 0;
    int firstVisibleRow = 42;
};

struct View {
    int visibleColumns = 0, visibleRows = 0;
    int halfVisibleColumns = 0, halfVisibleRows = 0;
    int firstVisibleColumn = 0, lastVisibleColumn = 0;
    int firstVisibleRow = 0, lastVisibleRow = 0;
    bool operator==(const View&) const = default;
};

struct Result {
    Rect toolbMenu, picmain;
    int picture1Left = 0, picture2Left = 0, titleGroupsTop = 0;
    Rect musicBox, beatbox, pic2, swapScreen, blueBox;
    int greenRedHeight = 0;
    int topBarOverlayWidth = 0, shape2Width = 0;
    Rect picX, sideBar, hscroll, l7, vscroll;
    View view;
    ScrollRange hscrollRange, vscrollRange;
};

Result Compute(const Input& in);

// The least inner height at which the melodic grid shows `rowsPx` pixels of
// its rows between the percussion grid over its top and the note selector
// over its foot, with the menu strip, the horizontal scroll bar, the note
// selector and the percussion grid of these heights.
int LeastHeightShowingGrid(int menuHeight, int hscrollHeight, int pic2Height, int beatboxHeight, int rowsPx);

// The view rules alone, for callers that only move the view.
View ComputeView(int visibleColumns, int visibleRows, int32_t songLength, int firstVisibleColumn,
                 int firstVisibleRow);

}  // namespace zl::mainlayout
