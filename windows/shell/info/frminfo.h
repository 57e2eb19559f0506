#pragma once
// The info pop-up `frminfo`: one tip text in a small borderless window. The
// tutorial writes a tip into Label1 (touching the label loads the window,
// whose load waits one second), places the window beside its own and shows
// it modally, so the lesson step goes on once the user closes the tip. The
// window never closes by itself.
#include <QPoint>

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
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;

    void Label1_Change();
    void Label1_Click();
    void Label1_DblClick();
    void Label1_MouseDown(int Button, int Shift, float X, float Y);
    void Label1_MouseMove(int Button, int Shift, float X, float Y);
    void imgTitleClose_Click();
    void imgTitleClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_MouseUp(int Button, int Shift, float X, float Y);

    // The wait of every load, in seconds of the time of day (1; tests
    // shorten it). Events are handled throughout.
    static double& LoadWaitSeconds();

private:
    // A press on the text or the background arms the window's drag; it
    // starts once the pointer has moved a few pixels with a button held.
    // Started on the press, the drag's move loop would take the release, and
    // a plain click would never close (text) or hide (background) the tip.
    void ArmDrag();
    void FollowPointer(int Button);
    bool dragArmed_ = false;
    QPoint pressedAt_;
};

// The one info pop-up, loaded (hidden) on first touch.
FrmInfo& frminfo();
// Closes the info pop-up when it is loaded; otherwise does nothing.
void CloseInfoPopup();

}  // namespace zl
