// The MIDI file timing reader on any bytes: it must never read out of
// bounds, and its length must be a number.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/media/smf_timing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const auto timing = zl::audio::ReadSmfTiming(data, size)) {
        const double ms = timing->LengthMs();
        if (std::isnan(ms) || ms < 0) __builtin_trap();
        (void)timing->TickAtMs(ms / 2);
    }
    return 0;
}
