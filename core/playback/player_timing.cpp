#include "core/playback/player_timing.h"

#include <algorithm>

#include "core/playback/player_start.h"

namespace zl::player::detail {

StepTimer::StepTimer(const PlayerEnv& env) : env_(env), timed_(env.io.Now && env.io.SendAt) {}

double StepTimer::Now() const { return timed_ ? env_.io.Now() : reached_; }

void StepTimer::WaitUntil(double time, const std::function<bool()>& interrupted) {
    const double left = time - Now();
    Call(env_.io.StepWait, static_cast<float>(std::max(0.0, left)), interrupted);
    reached_ = std::max(reached_, time);
}

void StepTimer::WaitForStep(double due, float step, const std::function<bool()>& interrupted) {
    const double lead = timed_ ? std::min<double>(step, kLookahead) : 0.0;
    WaitUntil(due - lead, interrupted);
}

void StepTimer::Wait(double seconds, const std::function<bool()>& interrupted) {
    WaitUntil(Now() + seconds, interrupted);
}

void StepTimer::WaitUntil(double time) {
    WaitUntil(time, [] { return false; });
}

void StepTimer::WaitUntilSounded(double time) {
    // A wait's length is rounded: it may end a hair before `time`, and the
    // message must be due when it ends.
    do WaitUntil(time);
    while (timed_ && Now() < time);
}

}  // namespace zl::player::detail
