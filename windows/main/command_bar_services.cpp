/*
 * Connects two command-bar actions to their windows: help files open in the help window, and the
 * keyboard synthesizer replaces the main window on screen.
 */
#include "windows/main/command_bar_services.h"

#include "windows/main/form1.h"
#include "core/score/midi_helpers.h"
#include "windows/synth/frmsynth.h"
#include "windows/shell/help/help_window.h"

namespace zl {

void ShowHelp(const QString& path) { helpWindow().ShowHelpFile(path, &form1()); }

void OpenKeyboardSynth() {
    if (!DetectMidiOutputs()) return;
    frmsynth().Show(ui::kModeless, nullptr);
    form1().Hide();
}

}  // namespace zl
