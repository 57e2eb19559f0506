/*
 * Supplies the program's real clock, nap, input pump and quit check, and runs a wait loop over any
 * WaitIo. PumpedWait only turns a millisecond count into an end time for PumpedWaitUntil.
 */
#include "core/synth/strum_wait.h"

#include <algorithm>
#include <thread>

#include "core/base/stopwatch.h"
#include "platform/system/clock.h"

namespace zl::strum {

WaitIo SystemWaitIo() {
    using namespace std::chrono;
    WaitIo io;
    io.Now = [] { return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()); };
    io.Nap = [](nanoseconds most) { std::this_thread::sleep_for(std::min<nanoseconds>(most, milliseconds(1))); };
    io.PumpIfInput = [] { PumpMessagesIfInput(); };
    io.Quitting = [] { return clock::Quitting(); };
    return io;
}

bool PumpedWait(const WaitIo& io, int ms) {
    // Without a clock, even a positive wait cannot be timed, so only the quit check runs.
    if (ms <= 0 || !io.Now) return !(io.Quitting && io.Quitting());
    return PumpedWaitUntil(io, io.Now() + std::chrono::milliseconds(ms));
}

bool PumpedWaitUntil(const WaitIo& io, std::chrono::nanoseconds end) {
    const auto quitting = [&] { return io.Quitting && io.Quitting(); };
    if (!io.Now || io.Now() >= end) return !quitting();
    for (;;) {
        // Quitting is checked before the deadline on every pass, so it wins even when time is
        // already up.
        if (quitting()) return false;
        if (io.Now() >= end) return true;
        if (io.PumpIfInput) io.PumpIfInput();
        // The pump may have run a long nested handler: idle only what is left.
        const auto left = end - io.Now();
        if (io.Nap && left > std::chrono::nanoseconds::zero()) io.Nap(left);
    }
}

}  // namespace zl::strum
