// Cost of one midiOutShortMsg to the built-in synthesizer, as the user-
// interface thread pays it (note on and note off alternating). The call only
// queues the event for the render thread, so this should stay far below the
// 20 us budget. Runs on the paced silent output so no sound card is needed.
#include "platform/audio/audio_bus.h"
#include "platform/midi/midi_builtin_synth.h"
#include "platform/midi/midi_out.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace zl::winmm;

namespace {

void WaitForQueueToDrain() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (zl::midi::BuiltinSynthPendingEvents() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void BM_ShortMsgToBuiltinSynth(benchmark::State& state) {
    unsetenv("ZEMBRIO_MIDI_LOG");
    unsetenv("ZEMBRIO_MIDI_DEVICES");
    zl::audio::ForceSilentOutputForTesting(true);
    ResetMidiOutForTesting();
    if (zl::midi::FindSoundFont().empty()) {
        state.SkipWithError("no General MIDI soundfont installed");
        return;
    }
    HMIDIOUT h = 0;
    if (midiOutOpen(&h, MIDI_MAPPER) != MMSYSERR_NOERROR) {
        state.SkipWithError("the built-in synthesizer did not open");
        return;
    }
    midiOutShortMsg(h, PackShortMsg(0xC0, 0, 0));
    WaitForQueueToDrain();

    // Each iteration times one call by hand; every 512 calls the queue is let
    // drain outside the timing, as the user-interface thread never sends
    // thousands of events within one audio block.
    std::vector<double> perCall;
    perCall.reserve(size_t(state.max_iterations));
    int n = 0;
    for (auto _ : state) {
        const uint32_t msg = (n & 1) ? PackShortMsg(0x80, 60, 0) : PackShortMsg(0x90, 60, 100);
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(midiOutShortMsg(h, msg));
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        perCall.push_back(seconds * 1e9);
        if (++n % 512 == 0) WaitForQueueToDrain();
    }
    // The per-call distribution (clock reads included), besides the mean the
    // library reports.
    std::sort(perCall.begin(), perCall.end());
    if (!perCall.empty()) {
        state.counters["p50_ns"] = perCall[perCall.size() / 2];
        state.counters["p99_ns"] = perCall[perCall.size() * 99 / 100];
    }
    state.counters["dropped"] = double(zl::midi::BuiltinSynthDroppedEvents());
    midiOutReset(h);
    midiOutClose(h);
    ShutdownMidiOut();
}

BENCHMARK(BM_ShortMsgToBuiltinSynth)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond)
    ->Iterations(20000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
