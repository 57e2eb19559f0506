/*
 * Holds the program's single SharedState, built on the first call to Shared() and kept for the
 * whole run, and points each stopwatch call at its StopWatch field.
 */
#include "core/score/shared_state.h"

namespace zl {

SharedState& Shared() {
    static SharedState state;
    return state;
}

int32_t NewStopWatch() { return NewStopWatch(Shared().StopWatch); }
int32_t StartStopWatch(int32_t slot) { return StartStopWatch(Shared().StopWatch, slot); }
float ReadStopWatch(int32_t slot) { return ReadStopWatch(Shared().StopWatch, slot); }
void WaitFor(int32_t slot, float seconds) { WaitFor(Shared().StopWatch, slot, seconds); }
void WaitForIfInput(int32_t slot, float seconds) { WaitForIfInput(Shared().StopWatch, slot, seconds); }

}  // namespace zl
