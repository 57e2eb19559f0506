#pragma once
// The log window `frmLog`, captioned "Recording Log": a copy of the
// Recording toolbar's log, taken when the window loads. It does not follow
// later log lines; loading it again copies the log anew.
#include "platform/ui/controls.h"

namespace zl {

class FrmLog : public ui::Form {
public:
    FrmLog();

    ui::TextBox* Text1 = nullptr;       // the log text, in Tahoma
    ui::Label* lblTitle = nullptr;      // the title strip: drags the window
    ui::Image* imgTitleClose = nullptr;

    void Design() override;
    void Form_Load() override;
    void imgTitleClose_Click();
    void imgTitleClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_MouseUp(int Button, int Shift, float X, float Y);
    void lblTitle_MouseDown(int Button, int Shift, float X, float Y);
};

// The one log window, loaded (hidden) on first touch.
FrmLog& frmLog();

}  // namespace zl
