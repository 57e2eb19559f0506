// A key of the synthesizer's on-screen keyboard pressed with the mouse: from
// the press handled by the window to its note-on queued for the built-in
// synthesizer, and how much audio the output keeps buffered after it (the
// note is heard about that much later; enough to absorb a late wake-up of
// the audio thread, at most 40 ms).
//
//   BM_KeyPressToNoteOnQueued   the window's press handler, key painted red
//                               and note-on queued; the release runs
//                               outside the timing
//   BM_NoteOnQueued             the note-on and note-off messages alone
//   counters                    audio_buffer_ms of the output that runs,
//                               label: its driver
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/support/bench_app.h"
#include "platform/audio/audio_bus.h"
#include "platform/midi/midi_builtin_synth.h"
#include "platform/midi/midi_out.h"
#include "windows/synth/frmsynth.h"

namespace {

using namespace zl;

double BufferedMs() { return 1000.0 * audio::OutputBufferFrames() / audio::kSampleRate; }

// The synthesizer window on the built-in synthesizer (not the bench app's
// logging devices), loaded once for all runs; null without a soundfont.
FrmSynth* SynthOnBuiltinSynth() {
    static FrmSynth* window = [] () -> FrmSynth* {
        unsetenv("ZEMBRIO_MIDI_LOG");
        unsetenv("ZEMBRIO_MIDI_DEVICES");
        winmm::ResetMidiOutForTesting();
        if (midi::FindSoundFont().empty()) return nullptr;
        FrmSynth& w = frmsynth();
        w.Show();
        return &w;
    }();
    return window;
}

void BM_KeyPressToNoteOnQueued(benchmark::State& state) {
    FrmSynth* synth = SynthOnBuiltinSynth();
    if (!synth) {
        state.SkipWithError("no General MIDI soundfont installed");
        return;
    }
    FrmSynth& w = *synth;
    int key = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.CmdKey_MouseDown(key, 1, 0, 2, 2);
        const auto queued = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(queued - start).count());
        w.CmdKey_MouseUp(key, 1, 0, 2, 2);
        // Between two presses the window is idle and repaints its keys, as
        // it does between a user's presses.
        QCoreApplication::processEvents();
        key = (key + 7) % 44;
    }
    const std::string driver = audio::OutputDriverName();
    state.SetLabel(driver.empty() ? "no output" : driver);
    state.counters["audio_buffer_ms"] = BufferedMs();
}
BENCHMARK(BM_KeyPressToNoteOnQueued)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The note-on alone, as the press handler sends it after pumping pending
// input and painting the key.
void BM_NoteOnQueued(benchmark::State& state) {
    FrmSynth* synth = SynthOnBuiltinSynth();
    if (!synth) {
        state.SkipWithError("no General MIDI soundfont installed");
        return;
    }
    const synth::SynthOutput out = synth->Output();
    for (auto _ : state) {
        synth::SendNoteOn(out, 0, 60);
        synth::SendNoteOff(out, 0, 60);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_NoteOnQueued)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return zl::bench::RunInApp(argc, argv); }
