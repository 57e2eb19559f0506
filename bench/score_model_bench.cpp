// Costs of the score model at its largest: allocating all sixteen grids for
// 32767 columns, the Setup toolbar's resize between lengths, clearing, and
// the used-length scan the player and the MIDI export run before they start.
#include <benchmark/benchmark.h>

#include "core/score/score_model.h"

namespace {

using namespace zl;

void BM_AllocateFullScore(benchmark::State& state) {
    for (auto _ : state) {
        ScoreModel m;
        m.SongLength = kMaxSongLength;
        AllocateScore(m);
        benchmark::DoNotOptimize(m.NoteArray.get(15, kMaxSongLength));
    }
    state.SetItemsProcessed(state.iterations() * 16 * Grid::kRows * (int64_t{kMaxSongLength} + 1));
}
BENCHMARK(BM_AllocateFullScore)->Unit(benchmark::kMillisecond);

// Growing from the default length to the largest and back, as two clicks of
// the Setup toolbar's "Add" and "Subt" would.
void BM_ResizeDefaultToFullAndBack(benchmark::State& state) {
    ScoreModel m;
    AllocateScore(m);
    for (auto _ : state) {
        ResizeScore(m, kMaxSongLength);
        ResizeScore(m, kDefaultSongLength);
        benchmark::DoNotOptimize(m.NoteArray.get(0, 0));
    }
}
BENCHMARK(BM_ResizeDefaultToFullAndBack)->Unit(benchmark::kMillisecond);

void BM_ClearNoteArraysFull(benchmark::State& state) {
    ScoreModel m;
    m.SongLength = kMaxSongLength;
    AllocateScore(m);
    for (auto _ : state) {
        ClearNoteArrays(m);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearNoteArraysFull)->Unit(benchmark::kMicrosecond);

// The scan's worst case is an empty score: every column of all 13 tracks is
// looked at. Arg 1 puts one note at the start of each track instead, so each
// scan still walks almost the whole track; arg 2 puts one in the last column.
void BM_ComputeSongLengthFull(benchmark::State& state) {
    ScoreModel m;
    m.SongLength = kMaxSongLength;
    AllocateScore(m);
    ClearNoteArrays(m);
    if (state.range(0) == 1)
        for (int t = 0; t < kTrackCount; ++t) m.NoteArray.set(t, 0, 60);
    if (state.range(0) == 2)
        for (int t = 0; t < kTrackCount; ++t) m.NoteArray.set(t, kMaxSongLength, 60);
    TrackHideFlags shown{};
    for (auto _ : state) benchmark::DoNotOptimize(ComputeSongLength(m, shown));
    state.SetItemsProcessed(state.iterations() * kTrackCount * (int64_t{kMaxSongLength} + 1));
}
BENCHMARK(BM_ComputeSongLengthFull)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Cell access through the bounds-checked accessor, as the grid drawing reads
// a full view (13 tracks x 200 columns) per redraw.
void BM_ReadViewCells(benchmark::State& state) {
    ScoreModel m;
    m.SongLength = kMaxSongLength;
    AllocateScore(m);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int t = 0; t < kTrackCount; ++t)
            for (int c = 16000; c < 16200; ++c) sum += m.NoteArray.get(t, c) + m.VolumeArray.get(t, c + 1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadViewCells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
