#include "core/synth/metronome_rule.h"

#include <algorithm>
#include <cmath>

namespace zl::metro {

void BeatRule::Start(int32_t beatsPerMinute) {
    running_ = true;
    interval_ = beatsPerMinute > 0 ? 60.0 / beatsPerMinute : 0.0;
    nextIndex_ = 1;
    lastIndex_ = 0;
}

void BeatRule::Stop() {
    running_ = false;
    counter_ = 0;
}

int32_t BeatRule::Poll(double elapsed, int32_t beatsPerMeasure) {
    if (!running_ || interval_ <= 0 || !(elapsed >= GridTime(nextIndex_))) return 0;
    counter_ = counter_ >= beatsPerMeasure ? 1 : counter_ + 1;
    lastIndex_ = nextIndex_;
    // The first grid time after this reading; beats missed by a late poll are
    // dropped, not played in a burst.
    const auto passed = static_cast<int64_t>(std::floor(elapsed / interval_));
    nextIndex_ = std::max(nextIndex_ + 1, passed + 1);
    return counter_;
}

std::optional<double> BeatRule::TimeToNextBeat(double elapsed) const {
    if (!running_ || interval_ <= 0) return std::nullopt;
    return GridTime(nextIndex_) - elapsed;
}

}  // namespace zl::metro
