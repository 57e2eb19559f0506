#include "core/base/stopwatch.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>

#include "platform/system/clock.h"

namespace zl {
namespace {

bool inRange(const StopWatchState& sw, int32_t slot) { return slot >= 1 && slot <= sw.StopWatchCount; }

bool started(const StopWatchState& sw, int32_t slot) {
    return inRange(sw, slot) && sw.StopWatchRunning[static_cast<std::size_t>(slot)] != 0;
}

// While much of a wait is left the loop sleeps instead of spinning, so
// playback does not hold a core; it wakes at least every millisecond to look
// for input. The last 2 ms spin: a sleeping thread now and then wakes a few
// milliseconds late (a busy or virtualised machine), and the end of a step
// wait is when the next column's notes go out. Events that arrive in that
// stretch wait for the next pass of the next wait, so that no handler runs
// into the time of the notes.
constexpr double kSpinSeconds = 0.002;
constexpr double kLongestNap = 0.001;

void sleepIfFarFromEnd(double remaining) {
    if (remaining <= kSpinSeconds) return;
    const double nap = std::min(remaining - kSpinSeconds, kLongestNap);
    std::this_thread::sleep_for(std::chrono::duration<double>(nap));
}

enum class Pump { Always, IfInput };

void waitOn(StopWatchState& sw, int32_t slot, float seconds, Pump pump,
            const std::function<bool()>& interrupted = {}) {
    // A slot that never started reads 0 (and one out of range -1) on every
    // pass, so a wait on it could never end.
    if (!started(sw, slot)) return;
    const auto ended = [&] { return clock::Quitting() || (interrupted && interrupted()); };
    if (ended()) return;
    clock::UsePreciseSleeps();
    const float t0 = ReadStopWatch(sw, slot);
    const float end = t0 + seconds;
    for (bool firstPass = true;; firstPass = false) {
        const float now = ReadStopWatch(sw, slot);
        if (!(now < end)) return;
        if (clock::Quitting()) return;
        // Every wait handles what is pending at least once, however short.
        const bool nearEnd = static_cast<double>(end) - static_cast<double>(now) <= kSpinSeconds;
        if (firstPass || !nearEnd) {
            if (pump == Pump::Always)
                clock::PumpMessages();
            else
                PumpMessagesIfInput();
        }
        if (ended()) return;
        sleepIfFarFromEnd(static_cast<double>(end) - static_cast<double>(now));
    }
}

}  // namespace

int32_t NewStopWatch(StopWatchState& sw) {
    if (sw.StopWatchCount == std::numeric_limits<int32_t>::max()) return sw.StopWatchCount;
    ++sw.StopWatchCount;
    const auto n = static_cast<std::size_t>(sw.StopWatchCount) + 1;
    sw.StopWatchStart.resize(n, 0);
    sw.StopWatchStop.resize(n, 0);
    sw.StopWatchRunning.resize(n, 0);
    return sw.StopWatchCount;
}

int32_t StartStopWatch(StopWatchState& sw, int32_t slot) {
    if (!inRange(sw, slot)) return 0;
    const auto i = static_cast<std::size_t>(slot);
    sw.StopWatchRunning[i] = -1;
    sw.CounterFrequency = clock::CounterFrequency();
    sw.StopWatchStart[i] = clock::QueryCounter();
    sw.StopWatchStop[i] = clock::QueryCounter();
    sw.CounterOverhead = sw.StopWatchStop[i] - sw.StopWatchStart[i];
    sw.StopWatchStart[i] = clock::QueryCounter();
    return 1;
}

float ReadStopWatch(StopWatchState& sw, int32_t slot) {
    if (!inRange(sw, slot)) return -1.0f;
    const auto i = static_cast<std::size_t>(slot);
    if (sw.StopWatchRunning[i] == 0) return 0.0f;
    sw.StopWatchStop[i] = clock::QueryCounter();
    if (sw.CounterFrequency <= 0) return 0.0f;  // no usable clock: nothing elapses
    const double counts = static_cast<double>(sw.StopWatchStop[i] - sw.StopWatchStart[i]) -
                          static_cast<double>(sw.CounterOverhead);
    return static_cast<float>(counts / static_cast<double>(sw.CounterFrequency));
}

void WaitFor(StopWatchState& sw, int32_t slot, float seconds) { waitOn(sw, slot, seconds, Pump::Always); }

void WaitForIfInput(StopWatchState& sw, int32_t slot, float seconds) {
    waitOn(sw, slot, seconds, Pump::IfInput);
}

void WaitForIfInput(StopWatchState& sw, int32_t slot, float seconds, const std::function<bool()>& interrupted) {
    waitOn(sw, slot, seconds, Pump::IfInput, interrupted);
}

void PumpMessagesIfInput() {
    if (clock::InputPending()) clock::PumpMessages();
}

}  // namespace zl
