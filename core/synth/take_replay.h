#pragma once
// Replaying a take on the synthesizer's channel.
//
// Before every replay the take becomes replay cells (List4): each tick of a
// held row becomes a cell of that row, each fresh press of the take's first
// key a rest, and the tail of a long run of equal rows may be turned into
// rests by the pause factor. The walk then steps through the cells, one
// replay tick (1.2 compose ticks) a step, sounding each note with velocity
// 100 until its row ends. It runs inside the Play box's handler and pumps,
// so the Stop, Pause and Loop boxes, the keys and composing run nested in
// it; it reads List4 afresh at every step, so a take cleared meanwhile is
// walked in silence.
#include <cstdint>
#include <functional>

#include "core/synth/take.h"

namespace zl::takes {

inline constexpr int kReplayVelocity = 100;

// Builds List4 from the take with the pause factor `factor` (Num of the
// pauses box Text11 for a replay, the compression for the export). Position
// 0 of the take is never used; the last tick of each run of equal rows is
// never appended; the list always ends with one empty entry, the position
// just past the take.
void BuildReplayCells(TakeLists& lists, double factor);

struct ReplayIo {
    // One packed MIDI short message on the synthesizer's output.
    std::function<void(uint32_t)> Send;
    // midiOutReset on the synthesizer's output.
    std::function<void()> ResetOutput;
    // One replay tick (ReplayTickSeconds(Text2)) on the window's stopwatch,
    // handling every pending event.
    std::function<void()> WaitTick;
    // Handles pending input, if there is any (the pause).
    std::function<void()> PumpIfInput;
    std::function<bool()> Quitting;
    // The boxes: Check4 (Stop), Check6 (Pause), Check5 (Loop).
    std::function<bool()> StopTicked;
    std::function<bool()> PauseTicked;
    std::function<bool()> LoopTicked;
    // Unticking Check4 and Check7 (Play); each runs the box's click handler.
    std::function<void()> UntickStop;
    std::function<void()> UntickPlay;
    // On-screen key k (0..43) painted red while the replay sounds it, and
    // given back its own colour (white or black by the key layout).
    std::function<void(int k)> PaintKeySounding;
    std::function<void(int k)> RestoreKey;
    // Transpose and SynthChannel, read when a note starts.
    std::function<int()> Transpose;
    std::function<int()> Channel;
};

// The walk over List4 and what follows it: with Loop ticked (and Stop not)
// the walk starts again from the first cell after one replay tick;
// otherwise Stop is unticked, the output reset and Play unticked.
void WalkReplay(const TakeLists& lists, const ReplayIo& io);

// The Play box ticked (while not composing): builds the replay cells with
// the pause factor and walks them. The caller stops composing first.
void ReplayTake(TakeLists& lists, double pauseFactor, const ReplayIo& io);

}  // namespace zl::takes
