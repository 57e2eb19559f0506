// The synthesizer window's frame: dragging, the resize handles, the title
// images, the layout that follows every size change, the toolbar's hover
// look, the separator line painted across the top, and the mouse moves that
// give the window the keyboard focus or silence the output.
#include <QPainter>

#include "core/synth/synth_device.h"
#include "platform/ui/round_region.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

// Twips-designed offsets of the layout, in pixels.
constexpr int kFrameInsetLeft = -8;   // -120 twips
constexpr int kFrameInsetTop = -5;    // -75 twips
constexpr int kFrameExtraWidth = 15;  // 225 twips
constexpr int kTabInsetWidth = 13;    // 200 twips
constexpr int kTabInsetHeight = 27;   // 400 twips
constexpr int kFrameInsetWidth = 20;  // 300 twips
constexpr int kFrameInsetHeight = 33; // 500 twips
constexpr int kPanelRounding = 15;
constexpr int kBlackBoxTop = 14;      // 210 twips
constexpr int kBlackBoxWidth = 14;    // 210 twips

void takeFocus(ui::Form& w) {
    if (!w.isVisible()) return;
    if (!w.isActiveWindow()) w.activateWindow();
    w.setFocus();
}

}  // namespace

void FrmSynth::Form_Resize() {
    if (!isVisible()) return;
    const int SW = ScaleWidth();
    const int SH = ScaleHeight();
    if (ui::Image* edge = Winedge(0)) Picture6->Move(26, edge->Height(), SW - 51, Picture6->Height());
    Frame1->Move(kFrameInsetLeft, kFrameInsetTop, Picture6->Width() + kFrameExtraWidth, Frame1->Height());
    imgTitleClose->SetLeft(SW - 30);
    imgTitleMaxRestore->SetLeft(SW - 50);
    imgTitleMinimize->SetLeft(SW - 70);
    imgTitleHelp->SetLeft(SW - 90);
    Picture5->SetWidth(SW - 50);
    Picture1->SetWidth(Picture5->Width() - 20);
    Picture2->SetWidth(Picture5->Width());
    Picture2->SetHeight(SH - Picture2->Top() - 20);
    Image1->SetWidth(Picture5->Width());
    SSTab1->SetWidth(Picture2->ScaleWidth() - kTabInsetWidth);
    SSTab1->SetHeight(Picture2->ScaleHeight() - kTabInsetHeight);
    for (ui::Frame* f : {Frame2, Frame4, Frame7, Frame9}) {
        f->SetWidth(SSTab1->Width() - kFrameInsetWidth);
        f->SetHeight(SSTab1->Height() - kFrameInsetHeight);
    }
    Picture5->setMask(ui::RoundRectRegion(Picture5->Width(), Picture5->Height(), kPanelRounding));
    // The natural width in Text14 is validated as it is read, so a zero or an
    // empty box can never divide the window's width.
    LayoutKeys(synth::KeyScaleFor(Width(), Text14->Text()));
    // The black keys' letter boxes sit on the black keys, as wide as they are.
    for (int i = 1; i < synth::kKeyCount; ++i) {
        ui::TextBox* box = NoteX(i);
        if (box && ui::ToVbColor(box->BackColor()) == 0) {
            box->SetTop(kBlackBoxTop);
            box->SetWidth(kBlackBoxWidth);
        }
    }
}

void FrmSynth::LayoutButtonImages() {
    for (int i = 0; i <= 13; ++i) {
        ui::CommandButton* button = Cmd2(i);
        ui::Image* icon = ImgPic(i);
        if (!button || !icon) continue;
        icon->Move(button->Left() + (button->Width() - icon->Width()) * 0.5,
                   button->Top() + (button->Height() - icon->Height()) * 0.4);
    }
}

void FrmSynth::ResetButtonHover() {
    Cmd2.ForRange(1, 6, [](int, ui::CommandButton& b) { b.SetVisible(false); });
}

// A sunken line across the top of the window.
void FrmSynth::DrawSeparator(QPainter& p) {
    const int right = width();
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, right, 0);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, 1, right, 1);
}

void FrmSynth::paintEvent(QPaintEvent* e) {
    Form::paintEvent(e);
    QPainter p(this);
    DrawSeparator(p);
}

// ---- dragging and resizing

void FrmSynth::Form_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void FrmSynth::Frame1_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void FrmSynth::Picture5_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void FrmSynth::Winedge_MouseDown(int, int, int, float, float) { shell::DragWindow(*this); }
void FrmSynth::Resizer_MouseDown(int, int, int, float, float) { resize_.Pressed(); }
void FrmSynth::Resizer_MouseUp(int Index, int, int, float, float) {
    resize_.Released(*this, static_cast<int16_t>(Index));
}

void FrmSynth::imgTitleClose_Click() { Unload(ui::kUnloadFromMenu); }
void FrmSynth::imgTitleMinimize_Click() { SetWindowState(ui::kStateMinimized); }

// ---- focus, silence and hover

void FrmSynth::Form_MouseMove(int, int, float, float) { takeFocus(*this); }
void FrmSynth::Picture1_MouseMove(int, int, float, float) { takeFocus(*this); }

void FrmSynth::Frame1_MouseMove(int, int, float, float) {
    ResetButtonHover();
    takeFocus(*this);
}

// The panel around the keys: a note held with the mouse ends as soon as the
// pointer leaves the keys.
void FrmSynth::Picture5_MouseMove(int, int, float, float) {
    synth::ResetOutput(Output());
    takeFocus(*this);
}

void FrmSynth::Image1_MouseMove(int, int, float, float) { Label4->SetForeColor(ui::ButtonFaceColor()); }
void FrmSynth::SSTab1_MouseMove(int, int, float, float) { Label4->SetForeColor(ui::ButtonFaceColor()); }

void FrmSynth::ImgPic_MouseMove(int Index, int, int, float, float) {
    if (ui::CommandButton* b = Cmd2(Index)) b->SetVisible(true);
    for (int n : {Index - 1, Index + 1})
        if (ui::CommandButton* b = Cmd2(n)) b->SetVisible(false);
}

void FrmSynth::ImgPic_MouseDown(int, int, int, float, float) { ResetButtonHover(); }
void FrmSynth::ImgPic_MouseUp(int, int, int, float, float) { ResetButtonHover(); }

}  // namespace zl
