/*
 * Polls a BeatRule from a single-shot precise Qt timer and times it on an injected clock measured
 * from the last start. Each timeout polls at elapsed time plus lookahead, reports a nonzero beat
 * through onBeat, and re-arms only while the rule still runs.
 */
#include "core/synth/metronome.h"

#include <algorithm>
#include <cmath>

#include "platform/system/clock.h"

namespace zl::metro {
namespace {

// Splits the tick count into whole seconds and a remainder, so the multiplication by a billion
// only applies to a value below perSecond and stays within int64. For example, 25,000,003 ticks at
// 10,000,000 per second gives 2 s plus 300 ns.
std::chrono::nanoseconds CounterNow() {
    const int64_t count = clock::QueryCounter();
    const int64_t perSecond = clock::CounterFrequency();
    const int64_t seconds = count / perSecond;
    const int64_t rest = count % perSecond;
    return std::chrono::seconds(seconds) + std::chrono::nanoseconds(rest * 1'000'000'000 / perSecond);
}

}  // namespace

// An empty Clock falls back to the counter.
Metronome::Metronome(Clock clock) : clock_(clock ? std::move(clock) : Clock(CounterNow)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    timer_.callOnTimeout([this] {
        TimerTick();
        // If onBeat stopped the rule inside TimerTick, no further poll is armed.
        if (rule_.Running()) ScheduleNextPoll();
    });
}

void Metronome::StartMetronome() {
    rule_.Start(beatsPerMinute_);
    // The clock is read after the rule restarts, so the grid's index 1 lies one interval after
    // this reading.
    start_ = clock_();
    ScheduleNextPoll();
}

void Metronome::ScheduleNextPoll() {
    int delayMs = kPollMs;
    if (const auto toBeat = rule_.TimeToNextBeat(Elapsed() + lookahead_))
        delayMs = static_cast<int>(std::clamp(std::ceil(*toBeat * 1000.0), 0.0, double(kPollMs)));
    timer_.start(delayMs);
}

void Metronome::StopMetronome() {
    timer_.stop();
    rule_.Stop();
}

void Metronome::TimerTick() {
    const int32_t beat = rule_.Poll(Elapsed() + lookahead_, beatsPerMeasure_);
    if (beat != 0 && onBeat) onBeat(beat);
}

std::chrono::nanoseconds Metronome::LastBeatDue() const {
    return start_ + std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::duration<double>(rule_.GridTime(rule_.LastBeatIndex())));
}

double Metronome::Elapsed() const { return std::chrono::duration<double>(clock_() - start_).count(); }

}  // namespace zl::metro
