// The strips of the melodic grid saved to and put back from the hidden
// scratch picture SwapScreen: transient drawing (the drag bar of a note, the
// play position, a selection start) goes over the grid and is undone with
// these copies instead of a full redraw. There is one scratch picture, so a
// strip saved by one procedure is overwritten by the next save.
#include "core/editing/grid_geometry.h"
#include "windows/main/grid_render.h"
#include "windows/main/form1.h"

namespace zl {
namespace {

// Rows are addressed at a fixed 12-pixel pitch, whatever the row height, and
// a band is 15 pixels high; a column strip is 13 pixels wide.
constexpr int kRowPitch = 12;
constexpr int kBandHeight = 15;
constexpr int kStripWidth = grid::kColumnWidth + 1;

void Copy(ui::PictureBox& to, QPoint at, const ui::PictureBox& from, const QRect& area) {
    ui::Canvas& dst = to.Drawing();
    const QRect changed = grid::CopyBlock(dst.Surface(), at, from.Drawing().Surface(), area);
    if (!changed.isEmpty() && dst.Damaged) dst.Damaged(changed);
}

QRect Band(const ui::PictureBox& grid, int16_t n) {
    return QRect(0, kRowPitch * n, grid.ScaleWidth(), kBandHeight);
}

QRect Strip(const ui::PictureBox& grid, int16_t n) {
    return QRect(grid::kColumnWidth * n, 0, kStripWidth, grid.ScaleHeight());
}

}  // namespace

void Form1::GetRow(int16_t n) { Copy(*SwapScreen, QPoint(0, 0), *MusicBox, Band(*MusicBox, n)); }

void Form1::PutRow(int16_t n) {
    const QRect band = Band(*MusicBox, n);
    Copy(*MusicBox, band.topLeft(), *SwapScreen, QRect(QPoint(0, 0), band.size()));
}

void Form1::GetColumn(int16_t n) { Copy(*SwapScreen, QPoint(0, 0), *MusicBox, Strip(*MusicBox, n)); }

void Form1::PutColumn(int16_t n) {
    const QRect strip = Strip(*MusicBox, n);
    Copy(*MusicBox, strip.topLeft(), *SwapScreen, QRect(QPoint(0, 0), strip.size()));
}

void Form1::GetBox() {
    Copy(*SwapScreen, QPoint(0, 0), *MusicBox, QRect(0, 0, MusicBox->ScaleWidth(), MusicBox->ScaleHeight()));
}

void Form1::PutBox() {
    Copy(*MusicBox, QPoint(0, 0), *SwapScreen, QRect(0, 0, MusicBox->ScaleWidth(), MusicBox->ScaleHeight()));
}

}  // namespace zl
