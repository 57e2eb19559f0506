/*
 * Command-bar actions: help is shown over the main window, and the keyboard synthesizer opens only
 * if MIDI outputs are detected, hiding the main window.
 */
#include "score/command_bar_services.h"

#include "score/form1.h"
#include "shell/midi_helpers.h"
#include "toolwindows/standins_frmsynth.h"
#include "toolwindows/standins_help.h"

namespace zl {

void ShowHelp(const QString& path) { helpWindow().ShowHelpFile(path, &form1()); }

void OpenKeyboardSynth() {
    if (!DetectMidiOutputs()) return;
    frmsynth().Show(ui::kModeless, nullptr);
    form1().Hide();
}

}  // namespace zl
