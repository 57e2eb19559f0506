/*
 * Helpers that the grid mouse handlers share. They read Form1's check boxes and chord list,
 * returning 0 or false when a control is absent, and read a label's number. They open a frmmenu
 * menu and unload it, switch the grid pointer, reset MIDI output into Main.MidiResult, and draw
 * heads and drag bars at view cells. The only state kept is the grid cursor, built once on first
 * use.
 */
#include "windows/main/grid_entry_support.h"

#include <QBitmap>
#include <QCursor>
#include <QPainter>

#include "core/editing/grid_geometry.h"
#include "platform/midi/midi_out.h"
#include "core/score/shared_state.h"
#include "core/base/vb_math.h"
#include "windows/tools/frmmenu.h"

namespace zl::gridentry {
namespace {

constexpr int kPointerUpArrow = 10;
constexpr int kPointerCustom = 99;

// The grid's own cursor: a 32 x 32 monochrome pen whose tip, the hot spot,
// is at (11, 20).
const QCursor& GridCursor() {
    // A function-local static: the bitmaps are drawn on the first call and the cursor is reused
    // after that.
    static const QCursor cursor = [] {
        QBitmap shape(32, 32), mask(32, 32);
        shape.fill(Qt::color0);
        mask.fill(Qt::color0);
        const QPolygon pen({QPoint(11, 20), QPoint(13, 14), QPoint(24, 3), QPoint(28, 7), QPoint(17, 18)});
        for (QBitmap* b : {&shape, &mask}) {
            QPainter p(b);
            p.setPen(Qt::color1);
            // The mask gets the filled polygon while the shape gets only its outline, so the pen
            // shows a black outline with a white inside and everything around it is transparent.
            p.setBrush(b == &mask ? Qt::color1 : Qt::color0);
            p.drawPolygon(pen);
            p.drawLine(13, 14, 17, 18);
        }
        return QCursor(shape, mask, 11, 20);
    }();
    return cursor;
}

}  // namespace

bool TestTicked(const Form1& w) { return w.Check4 && w.Check4->Value() == 1; }

int EffectsValue(const Form1& w) { return w.Check1 ? w.Check1->Value() : 0; }

double NumberShown(const ui::Label* label) { return label ? Val(label->Caption()) : 0; }

void PopUpMainMenu() {
    // The menus are modal: the chosen command runs before this returns.
    Frmmenu& menu = frmmenu();
    menu.Command1_Click();
    menu.Unload();
}

void PopUpEditMenu() {
    Frmmenu& menu = frmmenu();
    menu.Command2_Click();
    menu.Unload();
}

int16_t SelectedChordType(const Form1& w) {
    const int row = w.Combo3 ? w.Combo3->ListIndex() : -1;
    // A list with no selected row reports -1, which becomes 0.
    return static_cast<int16_t>(row < 0 ? 0 : row);
}

void PointerUpArrow(ui::PictureBox& grid) { grid.SetMousePointer(kPointerUpArrow); }

void PointerGridCursor(ui::PictureBox& grid) {
    grid.setCursor(GridCursor());
    grid.SetMousePointer(kPointerCustom);
}

void ResetOutput() {
    SharedState& s = Shared();
    s.Main.MidiResult = static_cast<int32_t>(winmm::midiOutReset(s.MidiOutHandle));
}

void DrawHead(ui::PictureBox& grid, int64_t viewColumn, int64_t viewRow, int rowHeight) {
    // A head is centred 5 pixels into its cell: view column 2, row 3 at row height 12 gives a
    // centre of (29, 41).
    const double x = static_cast<double>(viewColumn) * grid::kColumnWidth;
    const double y = static_cast<double>(viewRow) * rowHeight;
    grid.SetFillStyle(ui::kFillSolid);
    grid.Circle(x + 5, y + 5, 5, QColor(0, 0, 0));
    grid.Circle(x + 3, y + 3, 1, QColor(255, 255, 255));
}

void DrawDragBar(ui::PictureBox& grid, int64_t a, int64_t b, int64_t viewRow, int rowHeight, const QColor& colour) {
    const double y = static_cast<double>(viewRow) * rowHeight;
    grid.SetFillColor(colour);
    grid.SetFillStyle(ui::kFillSolid);
    // The bar runs from a * 12 + 1 to b * 12 + 10 and from 4 to 7 pixels down the row, so a = 0, b
    // = 2 spans x = 1 to 34.
    grid.Line(static_cast<double>(a) * grid::kColumnWidth + 1, y + 4, static_cast<double>(b) * grid::kColumnWidth + 10,
              y + 7, colour, ui::LineMode::Box);
}

void SetPreviewVelocity(SharedState& s, int track, int64_t column) {
    const int16_t stored = s.Score.VolumeArray.contains(track, column + 1) ? s.Score.VolumeArray.get(track, column + 1) : 0;
    s.Score.TrackVolume.set(track, stored >= 1 ? stored : 127);
}

}  // namespace zl::gridentry
