#pragma once
#include <string>
// One-time set-up of the synthesizer library, shared by the mix bus (its audio
// drivers) and the built-in synthesizer (its settings): it must happen before
// the first settings object exists.

namespace zl::audio {

// Restricts the library to the one audio driver of its we use ("alsa"; the
// sound server gets a stream of our own, audio_sound_output.h), so it can
// never probe the JACK driver, which stalls for seconds without a server; and keeps its messages off stderr unless ZEMBRIO_AUDIO_DEBUG is set
// (on a machine without sound every start would otherwise print driver errors
// the user can do nothing about; the ALSA library's own error printing is
// silenced for the same reason). Safe to call any number of times.
void PrepareFluidSynthLibrary();

// The library's last error message on this thread since the last call (empty
// when none): why its audio driver did not open, kept for the one line the
// output says when no output opens at all, while the library's messages
// themselves stay off stderr.
std::string TakeFluidSynthError();

}  // namespace zl::audio
