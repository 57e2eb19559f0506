#pragma once
// The largest score a song can hold, as score-file bytes: 32,766 columns,
// two-column notes in every column of all 13 tracks, chord marks on the
// melodic tracks and effect values throughout. Tempo 120.
#include <QByteArray>

#include <random>

#include "core/playback/score_file.h"
#include "core/score/command_bar_tables.h"
#include "core/score/score_model.h"

namespace zl::bench {

inline QByteArray FullScoreFile() {
    ScoreModel m;
    m.SongLength = kMaxSongLength;
    AllocateScore(m);
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int t = 0; t < kTrackCount; ++t)
        for (int c = 0; c + 1 <= kMaxSongLength; c += 2) {
            const int row = pick(30, 100);
            m.NoteArray.set(t, c, row);
            m.NoteArray.set(t, c + 1, HeldValue(row));
            m.InstrumentArray.set(t, c, t < kMelodicTrackCount ? pick(0, 127) : pick(128, 174));
            m.VolumeArray.set(t, c + 1, pick(1, 127));
            m.PanArray.set(t, c + 1, pick(0, 128));
            if (t < kMelodicTrackCount) m.ChordArray.set(t + 1, c + 1, pick(0, 7));
        }
    m.Tempo = 120;
    return scorefile::WriteScore(m);
}

}  // namespace zl::bench
