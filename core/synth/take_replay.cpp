#include "core/synth/take_replay.h"

#include <algorithm>
#include <cmath>

#include "core/base/vb_math.h"
#include "core/synth/take_rounding.h"

namespace zl::takes {
namespace {

bool quitting(const ReplayIo& io) { return io.Quitting && io.Quitting(); }
bool ticked(const std::function<bool()>& box) { return box && box(); }
void wait(const ReplayIo& io) {
    if (io.WaitTick) io.WaitTick();
}

constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;

uint32_t packed(int status, int key, int velocity) {
    return static_cast<uint32_t>(status) | static_cast<uint32_t>(key) << 8 | static_cast<uint32_t>(velocity) << 16;
}

// Steps over rest cells, one replay tick each.
void skipRests(const TakeLists& lists, const ReplayIo& io, int64_t& p) {
    while (IsRest(lists.List4.At(p)) && p <= lists.List4.Count() && !quitting(io)) {
        wait(io);
        ++p;
    }
}

// Sounds the note whose onset cell is at p and holds it while the cells go
// on with its row; p ends on the first cell after the note and its rests.
// The note is the replay's own: its key and channel are kept for its
// release, whatever the keyboard or the sliders change meanwhile.
void playNote(const TakeLists& lists, const ReplayIo& io, int64_t& p) {
    const int64_t row = RoundClamped(static_cast<double>(CellNum(lists.List4.At(p))));
    const int64_t k = KeyOfPitchRow(row);
    const bool onScreen = k >= 0 && k < kOnScreenKeys;
    if (onScreen && io.PaintKeySounding) io.PaintKeySounding(static_cast<int>(k));
    const int64_t note = k + 36 + (io.Transpose ? io.Transpose() : 0);
    const int channel = io.Channel ? io.Channel() : 0;
    // A key the output cannot take is not sent; the note still takes its time.
    const bool sendable = note >= 0 && note <= 127 && channel >= 0 && channel <= 15;
    if (sendable && io.Send) io.Send(packed(kNoteOn + channel, static_cast<int>(note), kReplayVelocity));
    wait(io);
    while (lists.List4.At(p) == Cell(row) && !quitting(io)) {
        wait(io);
        ++p;
    }
    wait(io);
    if (sendable && io.Send) io.Send(packed(kNoteOff + channel, static_cast<int>(note), 0));
    if (onScreen && io.RestoreKey) io.RestoreKey(static_cast<int>(k));
    skipRests(lists, io, p);
}

// One pass over the replay cells, ending early when Stop is ticked.
void walkOnce(const TakeLists& lists, const ReplayIo& io) {
    const int64_t n = lists.List4.Count();
    int64_t p = 0;
    while (p <= n && !quitting(io)) {
        if (ticked(io.StopTicked)) return;
        while (ticked(io.PauseTicked) && !ticked(io.StopTicked) && !quitting(io))
            if (io.PumpIfInput) io.PumpIfInput();
        const Cell e = lists.List4.At(p);
        if (CellNum(e) > 0) {
            playNote(lists, io, p);
        } else if (IsRest(e)) {
            skipRests(lists, io, p);
            // A note met right after rests passes whole, in silence.
            while (lists.List4.At(p) == lists.List4.At(p + 1) && p <= lists.List4.Count() && !quitting(io)) {
                wait(io);
                ++p;
            }
        }
        wait(io);
        ++p;
    }
}

}  // namespace

void BuildReplayCells(TakeLists& lists, double factor) {
    CellList& out = lists.List4;
    out.Clear();
    const int64_t n = lists.List3.Count();
    int64_t run = 0;
    for (int64_t i = 1; i <= n; ++i) {
        if (lists.List1.At(i) == Cell(1)) {
            out.Append(kRest);
        } else if (lists.List3.At(i) == lists.List3.At(i + 1)) {
            ++run;
            out.Append(lists.List3.At(i));
        } else if (run > 4) {
            // The last `run - keep` cells appended become rests: a long held
            // row is shortened into a note followed by a pause.
            const int64_t keep = RoundClamped(static_cast<double>(run) * factor * 0.1);
            const int64_t m = out.Count();
            for (int64_t pos = std::max<int64_t>(m - 1 - run + keep, 0); pos <= m - 1; ++pos)
                out.Set(pos, kRest);
            run = 0;
        }
    }
}

void WalkReplay(const TakeLists& lists, const ReplayIo& io) {
    for (;;) {
        walkOnce(lists, io);
        if (quitting(io) || !ticked(io.LoopTicked) || ticked(io.StopTicked)) break;
        wait(io);
    }
    if (io.UntickStop) io.UntickStop();
    if (io.ResetOutput) io.ResetOutput();
    if (io.UntickPlay) io.UntickPlay();
}

void ReplayTake(TakeLists& lists, double pauseFactor, const ReplayIo& io) {
    BuildReplayCells(lists, pauseFactor);
    WalkReplay(lists, io);
}

}  // namespace zl::takes
