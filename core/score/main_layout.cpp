#include "core/score/main_layout.h"

#include <algorithm>
#include <cmath>

namespace zl::mainlayout {
namespace {

// Halves go to the even neighbour, as every rounding in the layout does.
int roundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

View ComputeView(int visibleColumns, int visibleRows, int32_t songLength, int firstVisibleColumn,
                 int firstVisibleRow) {
    View v;
    v.visibleColumns = visibleColumns;
    v.visibleRows = visibleRows;
    v.halfVisibleColumns = (visibleColumns + 1) / 2;
    v.halfVisibleRows = (visibleRows + 1) / 2;

    v.firstVisibleColumn = firstVisibleColumn;
    v.lastVisibleColumn = firstVisibleColumn + visibleColumns;
    if (v.lastVisibleColumn > songLength - 1) {
        v.lastVisibleColumn = songLength - 1;
        v.firstVisibleColumn = v.lastVisibleColumn - visibleColumns;
    }
    // A song shorter than the view would scroll to negative columns; the view
    // then starts at column 0 and simply shows empty space after the end.
    v.firstVisibleColumn = std::max(0, v.firstVisibleColumn);

    v.firstVisibleRow = firstVisibleRow;
    v.lastVisibleRow = firstVisibleRow + visibleRows;
    if (v.lastVisibleRow > 127) {
        v.lastVisibleRow = 127;
        v.firstVisibleRow = 127 - visibleRows;
    }
    v.firstVisibleRow = std::max(0, v.firstVisibleRow);
    return v;
}

Result Compute(const Input& in) {
    const int W = in.innerWidth, H = in.innerHeight;
    Result r;
    r.toolbMenu = {26, in.menuBarTop, W - 50, in.menuHeight};
    r.picmain = {26, in.menuBarTop + in.menuHeight, W - 51, H - 55 - in.menuHeight};
    r.picture1Left = 30;
    r.picture2Left = W - in.picture2InnerWidth - 30;
    r.titleGroupsTop = in.menuBarTop < 30 ? 2 : 6;

    const int lineHeight = std::max(1, in.lineHeight);
    const int visibleColumns = (W - 70) / 12 - 1;
    const int visibleRows = roundEven(r.picmain.height / (lineHeight / 12.0 * 16.0) + 12.0);

    Rect& mb = r.musicBox;
    mb = {31, 20, 0, 0};
    mb.width = r.picmain.width - mb.left - in.vscrollWidth - 4;
    mb.height = r.picmain.height - mb.top - in.hscrollHeight - 5;

    r.pic2 = {0, mb.top + mb.height + 1 - in.pic2Height, r.picmain.width, in.pic2Height};
    r.beatbox = {31, 20, mb.width, in.beatboxHeight};
    r.swapScreen = mb;
    r.blueBox = mb;
    r.greenRedHeight = mb.height;
    r.topBarOverlayWidth = mb.width - 1;
    r.shape2Width = mb.width + 20;
    r.picX = {in.picXLeft, mb.top, in.picXWidth, mb.height - 1};
    r.sideBar = {in.sideBarLeft, mb.top, in.sideBarWidth, mb.height - 1};
    r.hscroll = {mb.left + 1, mb.top + mb.height + 1, mb.width, in.hscrollHeight};
    r.l7 = {0, r.hscroll.top, r.picmain.width, 0};  // L7 keeps its own height
    r.vscroll = {mb.left + mb.width + 1, mb.top, in.vscrollWidth, mb.height - in.pic2Height};

    r.view = ComputeView(visibleColumns, visibleRows, in.songLength, in.firstVisibleColumn, in.firstVisibleRow);
    const View& v = r.view;
    r.hscrollRange = {v.halfVisibleColumns, (in.songLength - 1) - (v.visibleColumns - v.halfVisibleColumns),
                      v.visibleColumns + 1, v.firstVisibleColumn + v.halfVisibleColumns};
    r.vscrollRange = {v.halfVisibleRows, 127 - (v.visibleRows - v.halfVisibleRows), v.visibleRows + 1,
                      v.firstVisibleRow + v.halfVisibleRows};
    return r;
}

int LeastHeightShowingGrid(int menuHeight, int hscrollHeight, int pic2Height, int beatboxHeight, int rowsPx) {
    // The grid's panel leaves 55 plus the menu strip; in the panel the grid
    // starts 20 down and ends 5 above the scroll bar; the percussion grid
    // lies over its top, the note selector over its foot.
    return 55 + menuHeight + 20 + hscrollHeight + 5 + beatboxHeight + pic2Height + rowsPx;
}

}  // namespace zl::mainlayout
