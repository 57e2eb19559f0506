#pragma once
// Stand-in for the popup-menu window `Frmmenu`, until the real window is
// built. It keeps the class name, the accessor and the five procedures that
// pop up a menu, each of which only logs its call for now. A caller loads
// the window, calls one procedure and unloads it again.
#include "windows/standins/standins_base.h"

namespace zl {

class Frmmenu : public StandInForm {
public:
    Frmmenu();
    void Form_Load() override { Note("Form_Load"); }
    void Form_Unload(int& /*Cancel*/) override { Note("Form_Unload"); }

    void Command1_Click();  // the main popup menu
    void Command2_Click();  // the edit menu
    void Command3_Click();  // the help menu
    void Command4_Click();  // the setup menu
    void Command5_Click();  // the right-click mode menu
};

// The one menu window, loaded (hidden) on first touch.
Frmmenu& frmmenu();

}  // namespace zl
