#pragma once
// Application services the command bar reaches: the help file and the
// keyboard synthesizer.
#include <QString>

namespace zl {

// Opens the help file at `path` in the help window, owned by the main
// window; failures are ignored.
void ShowHelp(const QString& path);

// Command-bar button 15. Without any MIDI output device the missing-device
// message is shown and nothing else happens; otherwise the keyboard
// synthesizer is shown without an owner and the main window is hidden (it
// stays loaded).
void OpenKeyboardSynth();

}  // namespace zl
