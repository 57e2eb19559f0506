#pragma once
// Stand-in for the Editing toolbar `Form2`, until the real window is built.
// It keeps the class name, the accessor and the members the rest of the
// program uses: loading sets EditingToolbarOpen, closing puts the main
// window back to note entry and clears the flag; the insert count box
// `Text1` ("Spaces") and the editing buttons 12 to 17 of `Cmd2_Click` work
// as the toolbar's do (the melody and percussion sections both take part in
// a duplication). Calls are logged.
#include "windows/standins/standins_base.h"

namespace zl {

class Form2 : public StandInForm {
public:
    Form2();
    void Design() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    // The number of columns the main window's insert command opens.
    ui::TextBox* Text1 = nullptr;
    // The toolbar's buttons; 12 copy, 13 cut, 14 paste over, 15 paste with
    // insertion, 16 insert columns, 17 duplicate. Other indexes are logged.
    ui::ControlArray<ui::CommandButton> Cmd2{this, "Cmd2"};
    void Cmd2_Click(int Index);
};

// The one Editing toolbar, loaded (hidden) on first touch.
Form2& form2();

}  // namespace zl
