#pragma once
// The live note procedures' hooks as the program runs them: the shared MIDI
// output, the strum wait, the event pump, the main window's chord display and
// the Setup toolbar's track switches. The player sends through the same ones.
#include "core/playback/live_notes.h"

namespace zl {

const live::LiveNoteIo& ProgramLiveNoteIo();

}  // namespace zl
