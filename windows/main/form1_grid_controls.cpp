// The grids' own controls on the main window: the measure ruler's labels,
// and the hooks that connect the grids and their scroll bars to the
// handlers.
#include "windows/main/form1.h"

namespace zl {
namespace {

constexpr int kRulerLabels = 13;  // TopBar(0) .. TopBar(12)

}  // namespace

void Form1::CreateGridControls() {
    for (int k = 0; k < kRulerLabels; ++k) AddTo(TopBar, k, Picmain);

    MusicBox->MouseDown = ui::Bind(this, &Form1::MusicBox_MouseDown);
    MusicBox->MouseMove = ui::Bind(this, &Form1::MusicBox_MouseMove);
    MusicBox->MouseUp = ui::Bind(this, &Form1::MusicBox_MouseUp);
    MusicBox->GotFocus = ui::Bind(this, &Form1::MusicBox_GotFocus);
    Beatbox->MouseDown = ui::Bind(this, &Form1::Beatbox_MouseDown);
    Beatbox->MouseMove = ui::Bind(this, &Form1::Beatbox_MouseMove);
    Beatbox->MouseUp = ui::Bind(this, &Form1::Beatbox_MouseUp);
    Beatbox->GotFocus = ui::Bind(this, &Form1::Beatbox_GotFocus);
    Beatbox->LostFocus = ui::Bind(this, &Form1::Beatbox_LostFocus);
    // Both grids take the keyboard focus when clicked, as their focus
    // handlers expect.
    MusicBox->setFocusPolicy(Qt::ClickFocus);
    Beatbox->setFocusPolicy(Qt::ClickFocus);

    HScroll1->Change = ui::Bind(this, &Form1::HScroll1_Change);
    HScroll1->Scroll = ui::Bind(this, &Form1::HScroll1_Scroll);
    VScroll1->Change = ui::Bind(this, &Form1::VScroll1_Change);
    VScroll1->Scroll = ui::Bind(this, &Form1::VScroll1_Scroll);
}

void Form1::DesignGridControls() {
    MusicBox->SetBackColor(ui::WindowColor());
    SwapScreen->SetBackColor(QColor(255, 255, 255));
    TopBar.ForEach([](int, ui::Label& label) {
        label.Move(32, 3, 36, 14);
        label.SetBackStyle(0);
        label.SetFontSize(7);
        label.SetForeColor(QColor(0, 0, 0));
        label.SetCaption(QString());
        label.SetVisible(false);
    });
}

}  // namespace zl
