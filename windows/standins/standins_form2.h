#pragma once
// Stand-in for the Editing toolbar `Form2`, until the real window is built.
// It keeps the class name, the accessor and the members the rest of the
// program uses: loading sets EditingToolbarOpen, closing puts the main
// window back to note entry and clears the flag. Calls are logged.
#include "windows/standins/standins_base.h"

namespace zl {

class Form2 : public StandInForm {
public:
    Form2();
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    // A press on the toolbar's background drags it, whatever the button.
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
};

// The one Editing toolbar, loaded (hidden) on first touch.
Form2& form2();

}  // namespace zl
