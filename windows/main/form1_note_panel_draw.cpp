// Drawing of the note panel: the pitch ruler beside the melodic grid, and
// the note strip and chord strip under it, one 12-pixel cell per view column.
#include "core/editing/note_panel.h"
#include "core/score/shared_state.h"
#include "windows/main/form1.h"

namespace zl {
namespace {

const QColor kCellLine(237, 237, 237);
const QColor kMeasureLine(68, 204, 255);
const QColor kRulerText(192, 0, 0);
const QColor kStaffText(0, 0, 0);
const QColor kStaffBand(255, 255, 255);

// Each line runs from the strip's top to its bottom edge; measure lines are
// drawn over the cell lines.
void DrawStripLines(ui::PictureBox& strip, const notepanel::StripLines& lines) {
    const int h = strip.ScaleHeight();
    for (int x : lines.cells) strip.Line(x, 0, x, h, kCellLine);
    for (int x : lines.measures) strip.Line(x, 0, x, h, kMeasureLine);
}

void ClearStrip(ui::PictureBox& strip, const ui::PictureBox& panel) {
    strip.SetDrawWidth(1);
    strip.SetWidth(panel.Width());
    strip.Cls();
}

}  // namespace

void Form1::DrawPitchRuler() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    PicX->SetVisible(true);
    PicX->Cls();
    // The ruler's rows stand level with the grid's.
    PicX->SetTop(MusicBox->Top());
    PicX->SetHeight(MusicBox->Height() - 1);
    PicX->SetCurrentY(0);

    const notepanel::RulerLayout layout =
        notepanel::PitchRulerLayout(s.Score.NoteNames, m.FirstVisibleRow, m.VisibleRows, s.Run.LineHeight);
    PicX->Drawing().SetFontSize(layout.fontPoints);
    notepanel::StoreRulerResults(layout, s.Score.SharpRowFlags, m.StaffRowY);

    const int w = PicX->ScaleWidth();
    for (const notepanel::RulerRow& row : layout.rows) {
        if (row.label.isEmpty()) continue;
        // A staff row stands in black on a white band that may reach into
        // the rows below; their labels are printed over it.
        if (row.staffSlot) PicX->Line(0, row.y, w, row.y + notepanel::kStaffBandHeight, kStaffBand, ui::LineMode::BoxFilled);
        PicX->SetForeColor(row.staffSlot ? kStaffText : kRulerText);
        PicX->SetCurrentX(0);
        PicX->SetCurrentY(row.y);
        PicX->Print(row.label);
    }
}

void Form1::DrawNoteStrip() {
    const SharedState& s = Shared();
    ClearStrip(*Pic2a, *Pic2);
    const int w = Pic2a->ScaleWidth();
    DrawStripLines(*Pic2a, notepanel::StripLineXs(w, w, s.Main.FirstVisibleColumn, s.Score.MeasureBeats));
}

void Form1::DrawChordStrip() {
    const SharedState& s = Shared();
    const MainWindowFields& m = s.Main;
    ClearStrip(*Pic3, *Pic2);
    const int w = Pic3->ScaleWidth();
    DrawStripLines(*Pic3, notepanel::StripLineXs(w, w, m.FirstVisibleColumn, s.Score.MeasureBeats));
    // The marks of the current track in its colour; each box leaves the
    // cell's first pixel column, where the cell line runs, uncovered.
    const QColor k = LblTrk->BackColor();
    for (int x : notepanel::ChordMarkXs(s.Score.ChordArray, s.Run.CurrentTrack, m.FirstVisibleColumn, m.VisibleColumns))
        Pic3->Line(x + 1, 0, x + 11, 9, k, ui::LineMode::BoxFilled);
}

void Form1::FillChordStrip(const QColor& colour) {
    // One box per 12-pixel cell, over the strip's whole width.
    const int cells = Pic3->ScaleWidth() / 12 + 1;
    for (int k = 0; k <= cells; ++k) Pic3->Line(12 * k + 1, 0, 12 * k + 11, 16, colour, ui::LineMode::BoxFilled);
}

void Form1::DrawSelectorGrid() {
    const SharedState& s = Shared();
    Pic3->Cls();
    DrawStripLines(*Pic3, notepanel::StripLineXs(Pic3->ScaleWidth(), Pic2a->ScaleWidth(), s.Main.FirstVisibleColumn,
                                                 s.Score.MeasureBeats));
}

}  // namespace zl
