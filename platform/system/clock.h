#pragma once
// Time sources and event pumping for the single user-interface thread: the
// high-resolution counter behind the stopwatch slots, the millisecond tick
// clock, the time of day, and the message pump that nested handlers run in.
#include <chrono>
#include <cstdint>
#include <functional>

namespace zl::clock {

// Monotonic high-resolution counter and its counts per second.
int64_t QueryCounter();
int64_t CounterFrequency();

// Milliseconds since the process started, wrapping like a 32-bit tick count.
uint32_t TickCount();

// Seconds since local midnight, with sub-second resolution.
double SecondsSinceMidnight();

// Seconds since the process started (the log device stamps lines with it).
double SecondsSinceStart();

// Seconds on the steady clock that timed MIDI sends are due on
// (midiOutShortMsgAt), and the point of that clock a reading names. Never
// faked: the output's delivery thread runs on the real clock.
double SteadySeconds();
std::chrono::steady_clock::time_point SteadyTimeAt(double seconds);

// True when the window system has input (or other events) waiting for the
// user-interface thread.
bool InputPending();

// Runs every pending event of the user-interface thread.
void PumpMessages();

// Asks the system to wake sleeping waits close to their deadline (the default
// timer slack lets a short sleep overrun by 50 microseconds or more).
void UsePreciseSleeps();

// Set once the program has begun to quit: every loop and wait that pumps
// events ends as soon as it sees this, so a quit from inside a loop unwinds.
bool Quitting();
void SetQuitting(bool quitting);

// A test can replace the counter with a fake; pass nullptr to restore the
// real one. The fake returns counts at CounterFrequency() per second.
void SetFakeCounter(std::function<int64_t()> counter);

}  // namespace zl::clock
