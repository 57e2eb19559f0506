// The main window's layout: panels, grids, strips and scroll bars by fixed
// offsets from the inner size, and the view that the grids then show.
#include "windows/main/form1.h"
#include "core/score/main_layout.h"
#include "core/score/shared_state.h"
#include "core/base/scope_restore.h"
#include "core/base/vb_math.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

void place(ui::Control& c, const mainlayout::Rect& r) { c.Move(r.left, r.top, r.width, r.height); }

}  // namespace

void Form1::Form_Resize() {
    if (WindowState() == ui::kStateMinimized || !layoutReady_) return;
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    {
        // The scroll bars that the layout moves leave the view to the
        // redraw below.
        ScopedValue<int16_t> resizing(m.InResize, -1);

        // The row height comes from the Setup toolbar's box, read as the
        // box's own handler reads it; a value the grid cannot divide by
        // keeps the last good one.
        if (Form3* setup = form3IfCreated()) {
            int16_t h = s.Run.LineHeight;
            if (StoreInt16(h, VbRound(Num(setup->Text3->Text()))) && h >= 1) s.Run.LineHeight = h;
        }
        ApplyLayout();

        DrawPitchRuler();
        DrawNoteStrip();
        DrawSelectorGrid();
        DrawMeasureRuler();
        m.ViewChanged = -1;
        DrawNoteArray();
        DrawBeatArray();
    }
    Picmain->SetVisible(true);
}

int Form1::LeastHeightShowingGridPx() {
    return mainlayout::LeastHeightShowingGrid(kMenuStripHeightPx, kHScrollHeightPx, kNoteSelectorHeightPx,
                                              kBeatboxHeightPx, kGridRowsShownPx);
}

void Form1::ApplyLayout() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    mainlayout::Input in;
    in.innerWidth = ScaleWidth();
    in.innerHeight = ScaleHeight();
    in.menuBarTop = m.MenuBarTop;
    in.menuHeight = toolbMenu->Height();
    in.picture2InnerWidth = Picture2->ScaleWidth();
    in.vscrollWidth = VScroll1->Width();
    in.hscrollHeight = HScroll1->Height();
    in.pic2Height = Pic2->Height();
    in.beatboxHeight = Beatbox->Height();
    in.picXLeft = PicX->Left();
    in.picXWidth = PicX->Width();
    in.sideBarLeft = SideBar->Left();
    in.sideBarWidth = SideBar->Width();
    in.lineHeight = s.Run.LineHeight;
    in.songLength = s.Score.SongLength;
    in.firstVisibleColumn = m.FirstVisibleColumn;
    in.firstVisibleRow = m.FirstVisibleRow;
    const mainlayout::Result r = mainlayout::Compute(in);

    place(*toolbMenu, r.toolbMenu);
    place(*Picmain, r.picmain);
    Picture1->Move(r.picture1Left, r.titleGroupsTop);
    Picture2->Move(r.picture2Left, r.titleGroupsTop);
    place(*MusicBox, r.musicBox);
    place(*Pic2, r.pic2);
    for (ui::PictureBox* strip : {Pic2a, Pic3, Picture4, Picture10}) strip->SetWidth(r.pic2.width);
    place(*Beatbox, r.beatbox);
    place(*SwapScreen, r.swapScreen);
    // The hidden scratch picture takes its new size now rather than at its
    // first use, which would be the first step of the next play.
    SwapScreen->Drawing();
    place(*BlueBox, r.blueBox);
    GreenBox->SetHeight(r.greenRedHeight);
    RedBox->SetHeight(r.greenRedHeight);
    TopBarOverlay->SetWidth(r.topBarOverlayWidth);
    Shape2->SetWidth(r.shape2Width);
    place(*PicX, r.picX);
    place(*SideBar, r.sideBar);
    place(*HScroll1, r.hscroll);
    L7->Move(r.l7.left, r.l7.top, r.l7.width, L7->Height());
    place(*VScroll1, r.vscroll);

    const mainlayout::View& v = r.view;
    m.VisibleColumns = static_cast<int16_t>(v.visibleColumns);
    m.VisibleRows = static_cast<int16_t>(v.visibleRows);
    m.HalfVisibleColumns = static_cast<int16_t>(v.halfVisibleColumns);
    m.HalfVisibleRows = static_cast<int16_t>(v.halfVisibleRows);
    m.FirstVisibleColumn = static_cast<int16_t>(v.firstVisibleColumn);
    m.LastVisibleColumn = static_cast<int16_t>(v.lastVisibleColumn);
    m.FirstVisibleRow = static_cast<int16_t>(v.firstVisibleRow);
    m.LastVisibleRow = static_cast<int16_t>(v.lastVisibleRow);

    // The scroll bars' values are the centre of the view; a range the bar
    // refuses is skipped, as the layout skips every refused property.
    for (auto [bar, range] : {std::pair{static_cast<ui::ScrollBar*>(HScroll1), r.hscrollRange},
                              std::pair{static_cast<ui::ScrollBar*>(VScroll1), r.vscrollRange}}) {
        if (range.min > range.max) continue;
        bar->SetMin(range.min);
        bar->SetMax(range.max);
        bar->SetLargeChange(range.largeChange);
        bar->SetValue(range.value);
    }
}

}  // namespace zl
