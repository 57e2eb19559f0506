#include "windows/standins/standins_form2.h"

#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "windows/shell/window_frame.h"

namespace zl {

Form2::Form2() : StandInForm("Form2", "Editing Toolbar") {}

void Form2::Form_Load() {
    Note("Form_Load");
    Shared().ToolWindowFlags.EditingToolbarOpen = -1;
}

void Form2::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
    Note("Form_QueryUnload");
    // Leaving the toolbar leaves its edit modes too; when the whole program
    // closes there is no mode left to reset (and no window to wake again).
    if (UnloadMode == ui::kUnloadAppClosing) return;
    if (Form1* main = ui::Peek<Form1>(); main && main->Loaded()) main->FunctionBut_Click(0);
}

void Form2::Form_Unload(int& /*Cancel*/) {
    Note("Form_Unload");
    Shared().ToolWindowFlags.EditingToolbarOpen = 0;
}

void Form2::Form_MouseDown(int, int, float, float) { shell::DragWindow(*this); }

Form2& form2() { return ui::Touch<Form2>(); }

}  // namespace zl
