#pragma once
// High-resolution stopwatch slots and the timed waits that pace the loops of
// the one user-interface thread (playback, the synthesizer's replay, the
// recorder's polls). Other handlers run nested inside a wait, so a loop must
// test its flags after every wait.
//
// Slots are numbered from 1, are never released and never stop: a started
// slot measures from its latest start. Every start measures the counter's
// frequency and the cost of one counter reading again, for all slots, and
// every reading subtracts that cost.
#include <cstdint>
#include <functional>
#include <vector>

namespace zl {

struct StopWatchState {
    int32_t StopWatchCount = 0;
    // Index 0 exists and is never used.
    std::vector<int64_t> StopWatchStart = std::vector<int64_t>(1, 0);
    std::vector<int64_t> StopWatchStop = std::vector<int64_t>(1, 0);
    std::vector<int16_t> StopWatchRunning = std::vector<int16_t>(1, 0);
    int64_t CounterFrequency = 0;
    int64_t CounterOverhead = 0;
};

// A new slot number (StopWatchCount + 1), not running.
int32_t NewStopWatch(StopWatchState& sw);
// 1 when the slot was started, 0 for a slot outside 1..StopWatchCount
// (nothing else happens then).
int32_t StartStopWatch(StopWatchState& sw, int32_t slot);
// Seconds since the slot's latest start: -1 for a slot outside
// 1..StopWatchCount, 0 for a slot never started.
float ReadStopWatch(StopWatchState& sw, int32_t slot);

// Waits `seconds` on a started slot, handling every pending event on each
// pass but those of its last 2 ms (the first pass always handles them). A
// time of 0 or less returns after one reading without pumping. A slot
// that was never started, or is out of range, returns at once (it would never
// reach the end time). Ends early when the program is quitting.
void WaitFor(StopWatchState& sw, int32_t slot, float seconds);
// The same wait, but events are handled only when input is pending
// (PumpMessagesIfInput); the time is compared in single precision. The step
// wait of playback.
void WaitForIfInput(StopWatchState& sw, int32_t slot, float seconds);
// The same, ending early once `interrupted` holds: it is looked at before the
// wait and after every round of handled input (the player's step wait, which
// a Stop or a Pause ends at once).
void WaitForIfInput(StopWatchState& sw, int32_t slot, float seconds, const std::function<bool()>& interrupted);

// Handles every pending event when input is waiting; otherwise returns at once.
void PumpMessagesIfInput();

}  // namespace zl
