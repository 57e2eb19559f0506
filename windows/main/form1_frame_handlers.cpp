// The main window's title bar, frame and background: the title images (help,
// minimize, maximize/restore, close) with their pressed look, the areas that
// drag the window, the right clicks that pop the main menu up, and the mouse
// moves around the command bar that end its hover look.
#include "windows/main/form1.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/frmmenu.h"

namespace zl {

// Each handler is hooked to its control here, so events reach Form1 only after this runs.
// imgTitleRestore gets a Click handler but no MouseDown or MouseUp, so it has no pressed look.
void Form1::CreateFrameHandlers() {
    imgTitleClose->Click = ui::Bind(this, &Form1::imgTitleClose_Click);
    imgTitleHelp->Click = ui::Bind(this, &Form1::imgTitleHelp_Click);
    imgTitleMinimize->Click = ui::Bind(this, &Form1::imgTitleMinimize_Click);
    imgTitleMaxRestore->Click = ui::Bind(this, &Form1::imgTitleMaxRestore_Click);
    imgTitleRestore->Click = ui::Bind(this, &Form1::imgTitleRestore_Click);
    imgTitleClose->MouseDown = ui::Bind(this, &Form1::imgTitleClose_MouseDown);
    imgTitleClose->MouseUp = ui::Bind(this, &Form1::imgTitleClose_MouseUp);
    imgTitleHelp->MouseDown = ui::Bind(this, &Form1::imgTitleHelp_MouseDown);
    imgTitleHelp->MouseUp = ui::Bind(this, &Form1::imgTitleHelp_MouseUp);
    imgTitleMinimize->MouseDown = ui::Bind(this, &Form1::imgTitleMinimize_MouseDown);
    imgTitleMinimize->MouseUp = ui::Bind(this, &Form1::imgTitleMinimize_MouseUp);
    imgTitleMaxRestore->MouseDown = ui::Bind(this, &Form1::imgTitleMaxRestore_MouseDown);
    imgTitleMaxRestore->MouseUp = ui::Bind(this, &Form1::imgTitleMaxRestore_MouseUp);

    Image1->MouseDown = ui::Bind(this, &Form1::Image1_MouseDown);
    Image1->MouseMove = ui::Bind(this, &Form1::Image1_MouseMove);
    Image22->MouseDown = ui::Bind(this, &Form1::Image22_MouseDown);
    lblTitle->MouseDown = ui::Bind(this, &Form1::lblTitle_MouseDown);
    lblTitle->MouseMove = ui::Bind(this, &Form1::lblTitle_MouseMove);
    // Each edge's lambdas capture that edge's index i and pass it as the first argument of the
    // shared Winedge handlers.
    Winedge.ForEach([this](int i, ui::Image& edge) {
        edge.MouseDown = [this, i](int b, int s, float x, float y) { Winedge_MouseDown(i, b, s, x, y); };
        edge.MouseMove = [this, i](int b, int s, float x, float y) { Winedge_MouseMove(i, b, s, x, y); };
    });
    Picmain->MouseDown = ui::Bind(this, &Form1::Picmain_MouseDown);
    toolbMenu->MouseDown = ui::Bind(this, &Form1::toolbMenu_MouseDown);
    toolbMenu->MouseMove = ui::Bind(this, &Form1::toolbMenu_MouseMove);
    TopBarOverlay->MouseDown = ui::Bind(this, &Form1::TopBarOverlay_MouseDown);
    TopBarOverlay->MouseMove = ui::Bind(this, &Form1::TopBarOverlay_MouseMove);
}

// ---- title images

void Form1::imgTitleClose_Click() { Command3_Click(); }
// The title images run the same handlers as the matching command buttons, so help and close act
// the same from either place.
void Form1::imgTitleHelp_Click() { Cmdhelp_Click(); }
// Form_Resize returns at once while the window is minimized, so minimizing does no layout work.
void Form1::imgTitleMinimize_Click() { SetWindowState(ui::kStateMinimized); }
// shell::ToggleMaximize decides between maximizing and restoring from the window's current state.
void Form1::imgTitleMaxRestore_Click() { shell::ToggleMaximize(*this); }

// Maximizes and lays the window out; the maximize/restore picture and the
// frame stay as they are.
void Form1::imgTitleRestore_Click() {
    // Form_Resize is called after the state change so that the layout, the view and the grids are
    // recomputed for the maximized size.
    SetWindowState(ui::kStateMaximized);
    Form_Resize();
}

// Each Down/Up pair passes the same image to the shell helpers, which show and then clear its
// pressed look.
void Form1::imgTitleClose_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleClose); }
void Form1::imgTitleClose_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleClose); }
void Form1::imgTitleHelp_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleHelp); }
void Form1::imgTitleHelp_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleHelp); }
void Form1::imgTitleMinimize_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleMinimize); }
void Form1::imgTitleMinimize_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleMinimize); }
void Form1::imgTitleMaxRestore_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleMaxRestore); }
void Form1::imgTitleMaxRestore_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleMaxRestore); }

// ---- dragging and the main menu

void Form1::ShowMainPopupMenu() {
    // The menu window's Command1_Click shows the main menu, and the window is unloaded once that
    // call returns.
    Frmmenu& menu = frmmenu();
    menu.Command1_Click();
    menu.Unload();
}

// The menu comes first; the drag starts once it has closed.
void Form1::Form_MouseDown(int Button, int, float, float) {
    // Button 2 is the right button: the popup menu runs to its end first, and the drag then starts
    // whichever button was pressed.
    if (Button == 2) ShowMainPopupMenu();
    shell::DragWindow(*this);
}

// Any button on these pictures, the title label or a window edge drags the whole window; the edge
// index is not used here.
void Form1::Image1_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void Form1::Image22_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void Form1::lblTitle_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void Form1::Winedge_MouseDown(int, int, int, float, float) { shell::DragWindow(*this); }

// Picmain and the command bar only pop the menu up on a right click and never start a drag.
void Form1::Picmain_MouseDown(int Button, int, float, float) {
    if (Button == 2) ShowMainPopupMenu();
}

void Form1::toolbMenu_MouseDown(int Button, int, float, float) {
    if (Button == 2) ShowMainPopupMenu();
}

void Form1::TopBarOverlay_MouseDown(int, int, float, float) {}

// ---- hover look of the command bar

void Form1::Image1_MouseMove(int, int, float, float) { ResetAllButtonHover(); }
// A mouse move over the frame, the title or the bar's surroundings clears every button's hover
// look, so a button lit by the pointer goes back to normal once the pointer leaves it.
void Form1::lblTitle_MouseMove(int, int, float, float) { ResetAllButtonHover(); }
void Form1::Winedge_MouseMove(int, int, int, float, float) { ResetAllButtonHover(); }
void Form1::toolbMenu_MouseMove(int, int, float, float) { ResetAllButtonHover(); }
void Form1::TopBarOverlay_MouseMove(int, int, float, float) { ResetAllButtonHover(); }

}  // namespace zl
