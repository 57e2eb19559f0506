/*
 * Builds a small tip window whose height follows the wrapped text in Label1, with its border shape
 * refitted each time. Every load waits LoadWaitSeconds, and every unload hides the window. A click
 * or double click on the text, or the close picture, unloads the window; a click on the background
 * only hides it. Presses on the text or the background arm a drag. FollowPointer starts the drag
 * only after the pointer has moved past the platform's drag distance with a button held, so plain
 * clicks still reach their handlers.
 */
#include "windows/shell/info/frminfo.h"

#include <QApplication>
#include <QStyle>

#include "core/base/file_helpers.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/twips.h"
#include "windows/shell/window_frame.h"

namespace zl {
namespace {

constexpr int kWidth = 360;
constexpr int kTextLeft = 27;
constexpr int kTextTop = 5;
constexpr int kTextWidth = 312;
// Above and below the text.
constexpr int kMargin = 5;

}  // namespace

FrmInfo::FrmInfo() : Form("frminfo") {
    Shape1 = Add<ui::Shape>("Shape1");
    Image2 = Add<ui::Image>("Image2");
    Label1 = Add<ui::Label>("Label1");
    Label1->Change = ui::Bind(this, &FrmInfo::Label1_Change);
    Label1->Click = ui::Bind(this, &FrmInfo::Label1_Click);
    Label1->DblClick = ui::Bind(this, &FrmInfo::Label1_DblClick);
    Label1->MouseDown = ui::Bind(this, &FrmInfo::Label1_MouseDown);
    Label1->MouseMove = ui::Bind(this, &FrmInfo::Label1_MouseMove);
    imgTitleClose = Add<ui::Image>("imgTitleClose");
    imgTitleClose->Click = ui::Bind(this, &FrmInfo::imgTitleClose_Click);
    imgTitleClose->MouseDown = ui::Bind(this, &FrmInfo::imgTitleClose_MouseDown);
    imgTitleClose->MouseUp = ui::Bind(this, &FrmInfo::imgTitleClose_MouseUp);
}

void FrmInfo::Design() {
    SetBackColor(ui::Rgb(255, 255, 225));
    // The window starts one text line high: 16 pixels plus both margins, so 26 pixels.
    // Label1_Change then fits it to the text.
    MovePx(300, 200, kWidth, 2 * kMargin + 16);
    // One pixel short of the width and height, so the shape's border lines stay inside the 360×26
    // window.
    Shape1->Move(0, 0, kWidth - 1, 2 * kMargin + 15);
    Shape1->SetBorderColor(ui::Rgb(28, 52, 112));
    const int icon = 16;
    Image2->SetStretch(true);
    Image2->SetPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(icon, icon));
    Image2->Move(6, kTextTop, icon, icon);
    Label1->Move(kTextLeft, kTextTop, kTextWidth, 16);
    Label1->SetBackStyle(0);
    Label1->SetWordWrap(true);
    // With word wrap and auto size, the label keeps its 312-pixel width and takes as many lines as
    // the text needs.
    Label1->SetAutoSize(true);
    Label1->SetCaption(QString());
    imgTitleClose->SetPicture(shell::TitlePicture(shell::TitleImage::Close));
    imgTitleClose->Move(kWidth - 18, 4, 13, 13);
    imgTitleClose->SetToolTipText("Close");
}

double& FrmInfo::LoadWaitSeconds() {
    static double seconds = 1.0;
    return seconds;
}

// The static is read on each load, so a changed value applies from the next load on.
void FrmInfo::Form_Load() { WaitTimeOfDay(LoadWaitSeconds()); }

// Every unload also hides the window, whichever control closed it.
void FrmInfo::Form_Unload(int& /*Cancel*/) { Hide(); }

void FrmInfo::Label1_Change() {
    // The window follows the text: five pixels above and below it.
    SetHeight((Label1->Height() + 2 * kMargin) * ui::kTwipsPerPixel);
    // Refitted after the height changes, from the form's new inner size, one unit short of each
    // edge as in Design.
    Shape1->Move(0, 0, ScaleWidth() - 1, ScaleHeight() - 1);
}

void FrmInfo::Label1_Click() { Unload(); }
void FrmInfo::Label1_DblClick() { Unload(); }
void FrmInfo::imgTitleClose_Click() { Unload(); }

// A click beside the text only hides the tip; it stays loaded and the next
// tip shows at once.
void FrmInfo::Form_Click() { Hide(); }

void FrmInfo::Form_MouseDown(int, int, float, float) { ArmDrag(); }
void FrmInfo::Label1_MouseDown(int, int, float, float) { ArmDrag(); }
void FrmInfo::Form_MouseMove(int Button, int, float, float) { FollowPointer(Button); }
void FrmInfo::Label1_MouseMove(int Button, int, float, float) { FollowPointer(Button); }

void FrmInfo::ArmDrag() {
    dragArmed_ = true;
    // Stored for the distance test in FollowPointer.
    pressedAt_ = shell::CursorPosition();
}

void FrmInfo::FollowPointer(int Button) {
    if (!dragArmed_) return;
    if (Button == 0) {  // released without a move: it was a click
        dragArmed_ = false;
        return;
    }
    // Travel is the Manhattan length. A pointer moved 3 right and 2 down counts 5, which starts
    // the drag only when the platform's drag distance is 5 or less.
    if ((shell::CursorPosition() - pressedAt_).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before the drag starts, so moves during and after it cannot start a second drag.
    dragArmed_ = false;
    shell::DragWindow(*this);
}

void FrmInfo::imgTitleClose_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleClose); }
void FrmInfo::imgTitleClose_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleClose); }

FrmInfo& frminfo() { return ui::Touch<FrmInfo>(); }

void CloseInfoPopup() {
    // Peek is reached only after IsLoaded, so closing never creates the window.
    if (ui::IsLoaded<FrmInfo>()) ui::Peek<FrmInfo>()->Unload();
}

}  // namespace zl
