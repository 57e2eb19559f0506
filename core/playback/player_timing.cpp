#include "core/playback/player_timing.h"

#include <algorithm>

#include "core/playback/player_start.h"

namespace zl::player::detail {

StepTimer::StepTimer(const PlayerEnv& env) : env_(env), timed_(env.io.Now && env.io.SendAt) {}

double StepTimer::Now() const { return timed_ ? env_.io.Now() : reached_; }

void StepTimer::Start(float step) {
    due_ = Now() + step;
    started_ = true;
}

void StepTimer::WaitUntil(double time, const std::function<bool()>& interrupted) {
    const double left = time - Now();
    Call(env_.io.StepWait, static_cast<float>(std::max(0.0, left)), interrupted);
    reached_ = std::max(reached_, time);
}

void StepTimer::WaitForNextColumn(float step, const std::function<bool()>& interrupted) {
    const double lead = timed_ ? std::min<double>(step, kLookahead) : 0.0;
    WaitUntil(due_ - lead, interrupted);
}

double StepTimer::TakeDue() {
    due_ = std::max(due_, Now());
    return due_;
}

void StepTimer::ColumnSent(double lastMessageDue, float step) { due_ = std::max(due_, lastMessageDue) + step; }

void StepTimer::WaitForDue(float step) {
    if (!started_) Start(step);
    WaitUntil(due_, [] { return false; });
}

void StepTimer::WaitUntilSounded(double time) {
    // A wait's length is rounded: it may end a hair before `time`, and the
    // message must be due when it ends.
    do WaitUntil(time, [] { return false; });
    while (timed_ && Now() < time);
}

double PlayNotesAt(const PlayerEnv& env, double due) {
    return SendNotesAt(env, due, [&env](const live::LiveNoteIo& io) { PlayNotesWith(env, io); });
}

double SendNotesAt(const PlayerEnv& env, double due, const std::function<void(const live::LiveNoteIo&)>& send) {
    if (!env.io.SendAt) {
        send(env.io.notes);
        return due;
    }
    live::LiveNoteIo timed = env.io.notes;
    double at = due;
    timed.Send = [&env, &at](uint32_t message) { env.io.SendAt(message, at); };
    timed.StrumWait = [&at](int ms) { at += std::max(0, ms) / 1000.0; };
    send(timed);
    return at;
}

}  // namespace zl::player::detail
