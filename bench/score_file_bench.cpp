// Song files at their largest: a 32,766-column score with notes in every
// column of all 13 tracks, chord marks on the melodic tracks and effect
// values throughout. Saving and opening it together should stay within
// 50 ms and the MIDI export within 20 ms, so Save As and Open never make the
// window stall noticeably.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <random>

#include "core/playback/midi_export.h"
#include "core/playback/score_file.h"
#include "core/playback/score_file_io.h"
#include "core/score/score_model.h"

namespace {

using namespace zl;

ScoreModel fullScore() {
    ScoreModel m;
    m.SongLength = kMaxSongLength;
    AllocateScore(m);
    m.ChordTracksInUse = 7;
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int t = 0; t < kTrackCount; ++t) {
        for (int c = 0; c <= kMaxSongLength; c += 2) {
            // Two-column notes, every column filled, the last one to the end.
            const int row = pick(30, 100);
            m.NoteArray.set(t, c, row);
            m.NoteArray.set(t, c + 1, HeldValue(row));
            m.InstrumentArray.set(t, c, t < 8 ? pick(0, 127) : pick(128, 174));
            for (int k = 0; k < 2; ++k) {
                m.VolumeArray.set(t, c + k, pick(1, 127));
                m.ModulationArray.set(t, c + k, pick(0, 127));
                m.PanArray.set(t, c + k, pick(0, 128));
                m.ReverbArray.set(t, c + k, pick(0, 127));
                m.ChorusArray.set(t, c + k, pick(0, 127));
                if (t < 8) m.ChordArray.set(t + 1, c + k, pick(0, 7));
            }
        }
    }
    m.Tempo = 120;
    return m;
}

const ScoreModel& sharedScore() {
    static const ScoreModel m = fullScore();
    return m;
}

void BM_SaveScoreBytes(benchmark::State& state) {
    const ScoreModel& m = sharedScore();
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray out = scorefile::WriteScore(m);
        bytes = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveScoreBytes)->Unit(benchmark::kMillisecond);

void BM_OpenScoreBytes(benchmark::State& state) {
    const QByteArray file = scorefile::WriteScore(sharedScore());
    ScoreModel m = sharedScore();
    for (auto _ : state) {
        scorefile::ReadScore(file, m, scorefile::Layout::Full);
        benchmark::DoNotOptimize(m.NoteArray.get(12, kMaxSongLength));
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_OpenScoreBytes)->Unit(benchmark::kMillisecond);

// What Save As and Open cost together, disk included: write the file
// atomically, read it back and load it.
void BM_SaveAndOpenFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("full.sng");
    ScoreModel m = sharedScore();
    for (auto _ : state) {
        if (scorefile::ReplaceFile(path, scorefile::WriteScore(m))) state.SkipWithError("save failed");
        if (scorefile::ReadScoreFile(path, m, scorefile::Layout::Full).linesRead == 0) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(m.NoteArray.get(12, kMaxSongLength));
    }
}
BENCHMARK(BM_SaveAndOpenFile)->Unit(benchmark::kMillisecond);

// A file whose first line is one number of the given megabytes: every row
// the file does not reach takes that line again, yet opening it must cost
// what reading its bytes once costs (it should scale linearly with the size).
void BM_OpenOneHugeNumber(benchmark::State& state) {
    const QByteArray file(state.range(0) << 20, '9');
    ScoreModel m;
    m.SongLength = kDefaultSongLength;
    AllocateScore(m);
    for (auto _ : state) {
        scorefile::ReadScore(file, m, scorefile::Layout::Full);
        benchmark::DoNotOptimize(m.NoteArray.get(12, 0));
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_OpenOneHugeNumber)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_ExportMidi(benchmark::State& state) {
    ScoreModel m = sharedScore();
    int64_t bytes = 0;
    for (auto _ : state) {
        const auto result = midiexport::ExportMidi(m, TrackHideFlags{}, midiexport::kDefaultNumBytes);
        bytes = result.bytes.size();
        benchmark::DoNotOptimize(result.bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportMidi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
