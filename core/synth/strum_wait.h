#pragma once
// The wait between the tones of a strummed synthesizer chord: it keeps the
// window responsive by handling pending input while it waits, so other key
// handlers may run nested inside it.
//
// The clock, the idling and the pump are passed in, so a test runs a strum
// on a fake clock in no time.
#include <chrono>
#include <functional>

namespace zl::strum {

struct WaitIo {
    // A monotonic clock.
    std::function<std::chrono::nanoseconds()> Now;
    // Idles for at most the given time (a wait sleeps in short naps instead of
    // holding a core).
    std::function<void(std::chrono::nanoseconds)> Nap;
    // Handles pending input, if there is any.
    std::function<void()> PumpIfInput;
    // True once the program has begun to quit.
    std::function<bool()> Quitting;
};

// The program's own: steady clock, naps of at most a millisecond,
// PumpMessagesIfInput and the quitting flag.
WaitIo SystemWaitIo();

// Waits until at least `ms` milliseconds have passed on io.Now since the call,
// handling pending input on every pass; a time of 0 or less returns at once.
// Ends early when the program is quitting; false then, else true.
bool PumpedWait(const WaitIo& io, int ms);
// The same wait, until io.Now reaches `end` (at once when it has).
bool PumpedWaitUntil(const WaitIo& io, std::chrono::nanoseconds end);

}  // namespace zl::strum
