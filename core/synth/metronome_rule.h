#pragma once
// The metronome's beat rule: beats on an absolute grid (interval x n after
// the start), found by polling, numbered 1..beats per measure.
//
// A poll produces a beat when the next grid time has been reached, at most
// one beat per poll; the next grid time is then the first one after the
// poll's reading. So beats never drift with the lateness of the polls, and a
// poll that comes late (a busy window, or an interval shorter than the poll)
// gives one beat and the rule carries on from the grid time ahead instead of
// stalling. A tempo of 0 or less has no interval and gives no beats.
#include <cstdint>
#include <optional>

namespace zl::metro {

class BeatRule {
public:
    // Starts or restarts the grid at elapsed time 0 with `beatsPerMinute`;
    // the beat numbering carries on from where it was.
    void Start(int32_t beatsPerMinute);
    // Stops the grid; the next beat after a start is beat 1.
    void Stop();
    // One poll at `elapsed` seconds since the start: the beat number when a
    // beat is due, else 0.
    int32_t Poll(double elapsed, int32_t beatsPerMeasure);

    bool Running() const { return running_; }
    int32_t Counter() const { return counter_; }
    // The grid index (1 = one interval after the start) of the last beat
    // produced, and the grid time of index n.
    int64_t LastBeatIndex() const { return lastIndex_; }
    double GridTime(int64_t index) const { return interval_ * static_cast<double>(index); }
    // Seconds from `elapsed` to the next beat's grid time; empty while no beat
    // can come (stopped, or no tempo).
    std::optional<double> TimeToNextBeat(double elapsed) const;

private:
    bool running_ = false;
    double interval_ = 0;  // 0 while the tempo has no interval
    int64_t nextIndex_ = 1;
    int64_t lastIndex_ = 0;
    int32_t counter_ = 0;
};

}  // namespace zl::metro
