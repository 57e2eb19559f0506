#pragma once
// The metronome component: a beat rule (metronome_rule.h) polled every 25 ms
// by its own timer on the user-interface thread, timed by a high-resolution
// clock, and reporting each beat's number to its host through onBeat.
//
// Beat times come from the clock on an absolute grid, not from the timer:
// the timer only polls. A poll never waits longer than 25 ms, and when the
// next beat is nearer, the poll is set for the first millisecond at or after
// its grid time. So a beat is late only by the time the system takes to wake
// the thread, not by up to a whole poll, and a poll that came late (a busy
// machine) does not shift the later polls off the grid.
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/synth/metronome_rule.h"

namespace zl::metro {

inline constexpr int kPollMs = 25;

class Metronome {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;
    // Without a clock the program's high-resolution counter is used.
    explicit Metronome(Clock clock = {});

    int32_t BeatsPerMeasure() const { return beatsPerMeasure_; }
    void SetBeatsPerMeasure(int32_t beats) { beatsPerMeasure_ = beats; }
    // Takes effect at the next StartMetronome.
    int32_t BeatsPerMinute() const { return beatsPerMinute_; }
    void SetBeatsPerMinute(int32_t bpm) { beatsPerMinute_ = bpm; }

    // Starts or restarts the grid at the current tempo; a restart while
    // running carries on the beat numbering.
    void StartMetronome();
    // Stops the polls; the next start begins at beat 1.
    void StopMetronome();

    // One poll, as the timer runs it; raises onBeat when a beat is due.
    void TimerTick();

    // How long before its grid time a beat is raised (0 at first): its host
    // then hands the click to the output that far ahead, due at LastBeatDue,
    // so the click sounds on the grid however late the poll ran.
    void SetLookahead(double seconds) { lookahead_ = seconds; }
    // The grid time of the last beat raised, on the metronome's clock.
    std::chrono::nanoseconds LastBeatDue() const;

    bool Running() const { return rule_.Running(); }
    // The number of the last beat, 0 before the first beat after a stop.
    int32_t Beat() const { return rule_.Counter(); }
    // Seconds since the last start.
    double Elapsed() const;
    const BeatRule& Rule() const { return rule_; }

    // Raised from the poll with the beat number 1..BeatsPerMeasure.
    std::function<void(int32_t beat)> onBeat;

private:
    void ScheduleNextPoll();

    Clock clock_;
    QTimer timer_;
    BeatRule rule_;
    std::chrono::nanoseconds start_{};
    int32_t beatsPerMinute_ = 120;
    int32_t beatsPerMeasure_ = 4;
    double lookahead_ = 0;
};

}  // namespace zl::metro
