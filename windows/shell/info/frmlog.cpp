/*
 * Builds the log window: a title strip that drags it, a close picture and a locked multi-line text
 * box. Design leaves the box empty. Each load centres the window on the screen and copies the
 * Recording toolbar's log text into the box.
 */
#include "windows/shell/info/frmlog.h"

#include "platform/ui/form_registry.h"
#include "windows/shell/window_frame.h"
#include "windows/recorder/record.h"

namespace zl {
namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 300;
constexpr int kTitleHeight = 20;

}  // namespace

FrmLog::FrmLog() : Form("frmLog") {
    lblTitle = Add<ui::Label>("lblTitle");
    lblTitle->MouseDown = ui::Bind(this, &FrmLog::lblTitle_MouseDown);
    imgTitleClose = Add<ui::Image>("imgTitleClose");
    imgTitleClose->Click = ui::Bind(this, &FrmLog::imgTitleClose_Click);
    imgTitleClose->MouseDown = ui::Bind(this, &FrmLog::imgTitleClose_MouseDown);
    imgTitleClose->MouseUp = ui::Bind(this, &FrmLog::imgTitleClose_MouseUp);
    Text1 = Add<ui::TextBox>("Text1");
}

void FrmLog::Design() {
    SetCaption("Recording Log");
    SetBackColor(ui::Rgb(207, 207, 207));
    MovePx(0, 0, kWidth, kHeight);
    shell::DesignTitleStrip(*lblTitle, *imgTitleClose, "Recording Log", kWidth, kTitleHeight);
    Text1->SetMultiLine(true);
    Text1->SetLocked(true);
    Text1->SetFontName("Tahoma");
    // The box fills the window below the strip with a 6-pixel inset: 408×268 at (6, 26) for the
    // 420×300 window.
    Text1->Move(6, kTitleHeight + 6, kWidth - 12, kHeight - kTitleHeight - 12);
    Text1->SetText(QString());
}

void FrmLog::Form_Load() {
    // Centred from the window's current width and height against the screen's size, all in twips;
    // the window keeps the size Design gave it.
    Move(ui::ScreenWidthTwips() / 2 - Width() / 2, ui::ScreenHeightTwips() / 2 - Height() / 2);
    // Reading the recorder's log loads the Recording toolbar when it is not.
    Text1->SetText(record().Text2->Text());
}

void FrmLog::imgTitleClose_Click() { Unload(); }
void FrmLog::imgTitleClose_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleClose); }
void FrmLog::imgTitleClose_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleClose); }
void FrmLog::lblTitle_MouseDown(int, int, float, float) { shell::DragWindow(*this); }

FrmLog& frmLog() { return ui::Touch<FrmLog>(); }

}  // namespace zl
