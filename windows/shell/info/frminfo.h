#pragma once
// The info pop-up `frminfo`: one tip text in a small borderless window. The
// tutorial writes a tip into Label1 (touching the label loads the window,
// whose load waits one second), places the window beside its own and shows
// it modally, so the lesson step goes on once the user closes the tip. The
// window never closes by itself.
#include "platform/ui/controls.h"

namespace zl {

class FrmInfo : public ui::Form {
public:
    FrmInfo();

    ui::Label* Label1 = nullptr;       // the tip: keeps its width, grows with its lines
    ui::Shape* Shape1 = nullptr;       // the border, kept around the window
    ui::Image* imgTitleClose = nullptr;
    ui::Image* Image2 = nullptr;       // the information picture

    void Design() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_Click() override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;

    void Label1_Change();
    void Label1_Click();
    void Label1_DblClick();
    void Label1_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_Click();
    void imgTitleClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_MouseUp(int Button, int Shift, float X, float Y);

    // The wait of every load, in seconds of the time of day (1; tests
    // shorten it). Events are handled throughout.
    static double& LoadWaitSeconds();
};

// The one info pop-up, loaded (hidden) on first touch.
FrmInfo& frminfo();
// Closes the info pop-up when it is loaded; otherwise does nothing.
void CloseInfoPopup();

}  // namespace zl
