// The grids' scroll bars. Their values are the centre column and row of the
// view; a change moves the view and redraws what shows it.
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "core/base/vb_math.h"

namespace zl {

void Form1::HScroll1_Change() {
    MainWindowFields& m = Shared().Main;
    if (m.InResize != 0) return;
    StoreInt16(m.FirstVisibleColumn, int64_t{HScroll1->Value()} - m.HalfVisibleColumns);
    StoreInt16(m.LastVisibleColumn, int64_t{m.VisibleColumns} + m.FirstVisibleColumn);
    DrawMeasureRuler();
    // The player moves the bar itself and redraws afterwards.
    if (m.SuppressScrollRedraw == 0) {
        DrawNoteArray();
        DrawBeatArray();
    }
    m.ViewChanged = -1;
    DrawNoteStrip();
    DrawChordStrip();
}

void Form1::HScroll1_Scroll() { HScroll1_Change(); }

void Form1::VScroll1_Change() {
    MainWindowFields& m = Shared().Main;
    if (m.Busy == -1 || m.InResize != 0) return;
    StoreInt16(m.FirstVisibleRow, int64_t{VScroll1->Value()} - m.HalfVisibleRows + 1);
    StoreInt16(m.LastVisibleRow, int64_t{m.VisibleRows} + m.FirstVisibleRow);
    // The pitch ruler also refreshes the sharp rows and staff lines the grid
    // draws. The percussion grid keeps its picture until its next redraw.
    DrawPitchRuler();
    DrawNoteArray();
    m.ViewChanged = -1;
}

void Form1::VScroll1_Scroll() { VScroll1_Change(); }

}  // namespace zl
