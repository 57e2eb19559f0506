#pragma once
// Stand-in for the keyboard synthesizer `frmsynth`, until the real window is
// built. It keeps the class name, the accessor and the members the rest of
// the program uses. Its one button is the synthesizer's way back to the main
// window (Cmd2_Click): it shows the main window and hides itself, so the
// program stays usable while the real window is missing. Calls are logged.
#include "windows/standins/standins_base.h"

namespace zl {

class FrmSynth : public StandInForm {
public:
    FrmSynth();
    void Design() override;
    void Form_Load() override;
    // Back to the main window; the synthesizer stays loaded.
    void Cmd2_Click();

protected:
    void CloseButton_Click() override { Cmd2_Click(); }
};

// The one keyboard synthesizer, loaded (hidden) on first touch.
FrmSynth& frmsynth();

}  // namespace zl
