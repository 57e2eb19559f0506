// How long the built-in synthesizer's output goes without a block while
// instruments are used for the first time. The output renders a block of 128
// frames every 2.9 ms; a block that comes late is a gap in the sound and a
// recording of the mix that loses the time. A source added to the mix notes
// when each block is rendered, and the longest time between two blocks is
// reported (and the 99th percentile), beside the longest time one block spent
// in the synthesizer (what the synthesizer itself costs, against what the
// machine's scheduling adds), for three plays:
//
//   notes        eight channels play notes on programs read at the opening
//                (the yardstick: what the machine's scheduling alone costs)
//   fresh-start  a score's start: eight programs never used before are
//                chosen on eight channels, then their notes play
//   changes      notes play on eight channels while, every 150 ms, one
//                channel changes to a program never used before
//
// Before each play the soundfont's pages are dropped from the system's file
// cache, so its samples come from the disk as on the first play after a
// start. Runs on the paced silent output, so no sound card is needed. At most
// two blocks (5.8 ms) should pass between two blocks in every play.
//
//   bench_render_gap_bench [--seconds S]
#include "bench/support/bench_args.h"
#include "platform/audio/audio_bus.h"
#include "platform/midi/midi_builtin_synth.h"
#include "platform/midi/midi_out.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace zl::winmm;
using Clock = std::chrono::steady_clock;

namespace {

// When each block began and when the synthesizer was done with it, written
// by the render thread only (a source added before the synthesizer's and one
// added after it), read once the play ended.
struct BlockTimes {
    struct Block {
        Clock::time_point start, end;
    };
    std::vector<Block> at = std::vector<Block>(1 << 20);
    std::atomic<size_t> count{0};
};

void BlockStarts(void* user, int, float*, float*) {
    auto* times = static_cast<BlockTimes*>(user);
    const size_t n = times->count.load(std::memory_order_relaxed);
    if (n < times->at.size()) times->at[n].start = Clock::now();
}

void BlockEnds(void* user, int, float*, float*) {
    auto* times = static_cast<BlockTimes*>(user);
    const size_t n = times->count.load(std::memory_order_relaxed);
    if (n >= times->at.size()) return;
    times->at[n].end = Clock::now();
    times->count.store(n + 1, std::memory_order_release);
}

// Asks the system to forget the file's cached pages (no privileges needed for
// a file one may read).
void DropFromFileCache(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return;
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

// Programs none of the plays uses twice, and none read at the opening
// (program 0 on every channel and the standard drum kit).
constexpr int kFreshPrograms[] = {4,  11, 19, 24, 32, 40, 48, 56, 61, 65, 68, 71, 73, 80, 88,
                                  98, 104, 105, 108, 114, 117, 14, 21, 46, 52, 53, 58, 60, 66, 75};
size_t nextFresh = 0;
int FreshProgram() { return kFreshPrograms[nextFresh++ % std::size(kFreshPrograms)]; }

constexpr int kChannels = 8;

// Sends as the player does: each column (a sixteenth at tempo 100, 150 ms)
// handed over a lookahead before it is due, its notes let go just before the
// next column, and the output's delivery thread hands each message to the
// synthesizer at its time, so notes reach the synthesizer while the sending
// thread is choosing a program.
struct Play {
    static constexpr auto kColumn = std::chrono::milliseconds(150);
    static constexpr auto kLookahead = std::chrono::milliseconds(50);
    static constexpr auto kHeld = std::chrono::milliseconds(120);
    HMIDIOUT h = 0;
    Clock::time_point start;
    int column = 0;

    Clock::time_point Due() const { return start + kLookahead + kColumn * column; }
    void Send(int status, int d1, int d2) { midiOutShortMsgAt(h, PackShortMsg(status, d1, d2), Due()); }
    void Note(int channel, int key) {
        Send(0x90 | channel, key, 90);
        midiOutShortMsgAt(h, PackShortMsg(0x80 | channel, key, 0), Due() + kHeld);
    }
    // Notes on every channel, column after column, until `until`; `between`
    // runs before each column's notes.
    template <class Between>
    void Columns(Clock::time_point until, Between between) {
        for (; Clock::now() < until; ++column) {
            between(column);
            for (int ch = 0; ch < kChannels; ++ch) Note(ch, 48 + (column + ch) % 24);
            std::this_thread::sleep_until(start + kColumn * (column + 1));
        }
    }
};

struct Gaps {
    double longestMs = 0, p99Ms = 0, longestInSynthMs = 0;
    size_t blocks = 0;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Gaps Measure(const BlockTimes& times) {
    Gaps g;
    g.blocks = times.count.load(std::memory_order_acquire);
    std::vector<double> gaps;
    for (size_t i = 0; i < g.blocks; ++i) {
        g.longestInSynthMs = std::max(g.longestInSynthMs, Ms(times.at[i].end - times.at[i].start));
        if (i == 0) continue;
        gaps.push_back(Ms(times.at[i].start - times.at[i - 1].start));
        g.longestMs = std::max(g.longestMs, gaps.back());
    }
    g.p99Ms = zl::bench::Percentile(gaps, 99);
    return g;
}

template <class Body>
Gaps RunPlay(const std::string& soundfont, Body body) {
    ResetMidiOutForTesting();
    BlockTimes times;
    const int starts = zl::audio::AddSource(BlockStarts, &times);
    Play play;
    if (midiOutOpen(&play.h, MIDI_MAPPER) != MMSYSERR_NOERROR) {
        std::fprintf(stderr, "the built-in synthesizer did not open\n");
        std::exit(1);
    }
    DropFromFileCache(soundfont);
    const int ends = zl::audio::AddSource(BlockEnds, &times);
    play.start = Clock::now();
    body(play);
    zl::audio::RemoveSource(ends);
    zl::audio::RemoveSource(starts);
    midiOutClose(play.h);
    ShutdownMidiOut();
    return Measure(times);
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
    unsetenv("ZEMBRIO_MIDI_LOG");
    unsetenv("ZEMBRIO_MIDI_DEVICES");
    zl::audio::ForceSilentOutputForTesting(true);
    const std::string soundfont = zl::midi::FindSoundFont();
    if (soundfont.empty()) {
        std::fprintf(stderr, "no General MIDI soundfont installed\n");
        return 1;
    }
    const auto length = std::chrono::seconds(zl::bench::ArgValue(argc, argv, "--seconds", 3));

    const auto report = [](const char* name, const Gaps& g) {
        std::printf("%-12s longest gap %7.2f ms   p99 %5.2f ms   longest in the synthesizer %7.2f ms   blocks %zu\n",
                    name, g.longestMs, g.p99Ms, g.longestInSynthMs, g.blocks);
    };
    std::printf("load average before: %s\n", LoadAverage().c_str());
    report("notes", RunPlay(soundfont, [&](Play& p) { p.Columns(p.start + length, [](int) {}); }));
    report("fresh-start", RunPlay(soundfont, [&](Play& p) {
               for (int ch = 0; ch < kChannels; ++ch) {
                   p.Send(0xB0 | ch, 7, 100);
                   p.Send(0xC0 | ch, FreshProgram(), 0);
               }
               p.Columns(p.start + length, [](int) {});
           }));
    report("changes", RunPlay(soundfont, [&](Play& p) {
               p.Columns(p.start + length, [&](int column) { p.Send(0xC0 | column % kChannels, FreshProgram(), 0); });
           }));
    std::printf("load average after:  %s\n", LoadAverage().c_str());
    return 0;
}
