#pragma once
// The play's clock and its timed sends. Each column is due one step after
// the last message of the one before (player_handover.h keeps that grid);
// its messages go out stamped with their due times, so the output sounds
// them on the grid whatever the loop is doing at that moment, and the loop
// waits for each step until a lookahead before its column is due.
//
// Without the output's clock (PlayerIo::Now and SendAt) the clock runs on
// the times its own waits reached, and every wait is one step. Internal to
// the player.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/playback/player.h"

namespace zl::player::detail {

class StepTimer {
public:
    explicit StepTimer(const PlayerEnv& env);

    bool Timed() const { return timed_; }
    double Now() const;
    // Waits until the step of a column due at `due` is to run: a lookahead
    // before it on the output's clock (the play position moves with the
    // sound), or at it without that clock; until `interrupted` holds.
    void WaitForStep(double due, float step, const std::function<bool()>& interrupted);
    // Waits `seconds`, until `interrupted` holds.
    void Wait(double seconds, const std::function<bool()>& interrupted);
    // Waits, without being interrupted, until `time`: the finishing wait,
    // until the column after the last would be due.
    void WaitUntil(double time);
    // Waits, without being interrupted, until `time` (a message's due time)
    // has come.
    void WaitUntilSounded(double time);

private:
    void WaitUntil(double time, const std::function<bool()>& interrupted);

    const PlayerEnv& env_;
    bool timed_;
    double reached_ = 0;  // the time the last wait waited for
};

}  // namespace zl::player::detail
