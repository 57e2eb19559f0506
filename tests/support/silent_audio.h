#pragma once
// The audio engine on its silent output, so tests play and record with no
// sound card. It is shut down around each use so every suite starts from a
// clean engine; `speed` above 1 runs the silent output that many times
// faster than real time, so media plays to its end quickly.
#include "platform/audio/audio_bus.h"

namespace zl::testing {

inline void StartSilentAudio(double speed = 1) {
    audio::ShutdownAudio();
    audio::ForceSilentOutputForTesting(true);
    audio::SetSilentOutputSpeedForTesting(speed);
}

inline void StopSilentAudio() {
    audio::ShutdownAudio();
    audio::SetSilentOutputSpeedForTesting(1);
    audio::ForceSilentOutputForTesting(false);
}

}  // namespace zl::testing
