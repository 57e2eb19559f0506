#include "core/synth/metronome.h"

#include "platform/clock.h"

namespace zl::metro {
namespace {

std::chrono::nanoseconds CounterNow() {
    const int64_t count = clock::QueryCounter();
    const int64_t perSecond = clock::CounterFrequency();
    const int64_t seconds = count / perSecond;
    const int64_t rest = count % perSecond;
    return std::chrono::seconds(seconds) + std::chrono::nanoseconds(rest * 1'000'000'000 / perSecond);
}

}  // namespace

Metronome::Metronome(Clock clock) : clock_(clock ? std::move(clock) : Clock(CounterNow)) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kPollMs);
    timer_.callOnTimeout([this] { TimerTick(); });
}

void Metronome::StartMetronome() {
    rule_.Start(beatsPerMinute_);
    start_ = clock_();
    timer_.start();
}

void Metronome::StopMetronome() {
    timer_.stop();
    rule_.Stop();
}

void Metronome::TimerTick() {
    const int32_t beat = rule_.Poll(Elapsed(), beatsPerMeasure_);
    if (beat != 0 && onBeat) onBeat(beat);
}

double Metronome::Elapsed() const { return std::chrono::duration<double>(clock_() - start_).count(); }

}  // namespace zl::metro
