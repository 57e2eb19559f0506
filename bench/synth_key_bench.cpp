// A key of the synthesizer's on-screen keyboard pressed with the mouse: from
// the press handled by the window to its note-on queued for the built-in
// synthesizer, and how much audio the output keeps buffered after it (the
// note is heard at most that much later; the goal is 12 ms or less).
//
//   BM_KeyPressToNoteOnQueued   the window's press handler, key painted red
//                               and note-on queued; the release runs
//                               outside the timing
//   counters                    audio_buffer_ms of the output that runs,
//                               label: its driver
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/support/bench_app.h"
#include "platform/audio_bus.h"
#include "platform/midi_builtin_synth.h"
#include "platform/midi_out.h"
#include "windows/synth/frmsynth.h"

namespace {

using namespace zl;

double BufferedMs(const std::string& driver) {
    const double frames = driver == "alsa"         ? audio::kPeriods * audio::kBlockFrames
                          : driver == "pulseaudio" ? audio::kPulseBlockFrames
                                                   : audio::kBlockFrames;
    return 1000.0 * frames / audio::kSampleRate;
}

void BM_KeyPressToNoteOnQueued(benchmark::State& state) {
    // The built-in synthesizer, not the logging devices of the bench app.
    unsetenv("ZEMBRIO_MIDI_LOG");
    unsetenv("ZEMBRIO_MIDI_DEVICES");
    winmm::ResetMidiOutForTesting();
    if (midi::FindSoundFont().empty()) {
        state.SkipWithError("no General MIDI soundfont installed");
        return;
    }
    FrmSynth& w = frmsynth();
    w.Show();
    int key = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.CmdKey_MouseDown(key, 1, 0, 2, 2);
        const auto queued = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(queued - start).count());
        w.CmdKey_MouseUp(key, 1, 0, 2, 2);
        key = (key + 7) % 44;
    }
    const std::string driver = audio::OutputDriverName();
    state.SetLabel(driver.empty() ? "no output" : driver);
    state.counters["audio_buffer_ms"] = BufferedMs(driver);
}
BENCHMARK(BM_KeyPressToNoteOnQueued)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return zl::bench::RunInApp(argc, argv); }
