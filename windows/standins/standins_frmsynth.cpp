/*
 * Reuses the base window with its Close button captioned "Composer"; that button runs Cmd2_Click,
 * which logs the call, shows the main window and hides this one.
 */
#include "windows/standins/standins_frmsynth.h"

#include "windows/main/form1.h"

namespace zl {

FrmSynth::FrmSynth() : StandInForm("frmsynth", "Keyboard Synthesizer") {}

void FrmSynth::Design() {
    StandInForm::Design();
    CloseButton->SetCaption(QStringLiteral("Composer"));
}

void FrmSynth::Form_Load() { Note("Form_Load"); }

void FrmSynth::Cmd2_Click() {
    Note("Cmd2_Click");
    form1().Show();
    Hide();
}

FrmSynth& frmsynth() { return ui::Touch<FrmSynth>(); }

}  // namespace zl
