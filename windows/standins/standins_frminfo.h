#pragma once
// Stand-in for the info pop-up `frminfo`, until the real window is built.
// It keeps the class name and the accessor; the command bar only closes it.
// Calls are logged.
#include "windows/standins/standins_base.h"

namespace zl {

class FrmInfo : public StandInForm {
public:
    FrmInfo();
    void Form_Load() override { Note("Form_Load"); }
    void Form_Unload(int& /*Cancel*/) override { Note("Form_Unload"); }
};

// The one info pop-up, loaded (hidden) on first touch.
FrmInfo& frminfo();
// Closes the info pop-up when it is loaded; otherwise does nothing.
void CloseInfoPopup();

}  // namespace zl
