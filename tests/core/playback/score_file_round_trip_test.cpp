// Saving and reopening: a score saved, read and saved again gives the same
// bytes, the cells the file covers come back, and the short layout keeps the
// velocity and effect values already in memory.
#include <gtest/gtest.h>

#include <random>

#include "core/playback/score_file.h"
#include "support/score_file_test_support.h"

using namespace zl;
using namespace zl::testing;
using zl::scorefile::Layout;
using zl::scorefile::ReadScore;
using zl::scorefile::WriteScore;

namespace {

// A score as a user would leave it: notes of every length on every track,
// percussion on 8..12, chord marks, and velocities and effects throughout,
// plus a few cells no editor writes (a file may hold them).
ScoreModel randomScore(unsigned seed, int32_t songLength) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ScoreModel m = MakeScore(songLength);
    for (int t = 0; t < 13; ++t) {
        int c = pick(0, 20);
        const int end = pick(songLength / 2, songLength);
        while (c <= end) {
            const int len = pick(1, 8);
            const int instrument = t < 8 ? pick(0, 127) : pick(128, 174);
            PutNote(m, t, pick(0, 127), c, std::min(c + len - 1, end), instrument, pick(1, 127));
            c += len + pick(0, 6);
        }
        m.TrackInstrument.set(t, pick(0, 200));
    }
    for (int c = 0; c <= songLength; ++c) {
        for (int k = 0; k < 9; ++k)
            if (pick(0, 9) == 0) m.ChordArray.set(k, c, pick(0, 7));
        for (int r = 0; r < 13; ++r) {
            m.ModulationArray.set(r, c, pick(0, 127));
            m.PanArray.set(r, c, pick(0, 128));
            m.ReverbArray.set(r, c, pick(0, 127));
            m.ChorusArray.set(r, c, pick(0, 127));
        }
    }
    m.NoteArray.set(2, 1, -7);
    m.InstrumentArray.set(3, 2, -32768);
    m.VolumeArray.set(4, 5, 32767);
    m.Tempo = static_cast<int16_t>(pick(1, 400));
    return m;
}

int64_t lastNote(const ScoreModel& m, int t) {
    for (int64_t c = m.SongLength; c >= 0; --c)
        if (IsNoteCell(m.NoteArray.get(t, c))) return c;
    return 0;
}

}  // namespace

TEST(ScoreFileRoundTrip, SavedOpenedAndSavedAgainIsByteIdentical) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        const int32_t length = seed == 5 ? kMaxSongLength : 300 + static_cast<int32_t>(seed) * 97;
        const ScoreModel original = randomScore(seed, length);
        const QByteArray first = WriteScore(original);

        ScoreModel reopened = MakeScore(length);
        ReadScore(first, reopened, Layout::Full);
        EXPECT_EQ(WriteScore(reopened), first) << "seed " << seed;

        // What the file covers comes back cell for cell.
        int64_t m = 0;
        for (int t = 0; t < 13; ++t) {
            const int64_t last = lastNote(original, t);
            m = std::max(m, last);
            ASSERT_EQ(RowCells(reopened.NoteArray, t, 0, last), RowCells(original.NoteArray, t, 0, last));
            ASSERT_EQ(RowCells(reopened.InstrumentArray, t, 0, last), RowCells(original.InstrumentArray, t, 0, last));
            // Instrument cells after a track's last note come back as 0.
            EXPECT_EQ(reopened.InstrumentArray.get(t, last + 1), 0);
            EXPECT_EQ(reopened.TrackInstrument.get(t), original.TrackInstrument.get(t));
        }
        const int64_t end = std::min<int64_t>(m + 1, length);
        for (int k = 0; k < 9; ++k)
            ASSERT_EQ(RowCells(reopened.ChordArray, k, 0, end), RowCells(original.ChordArray, k, 0, end));
        for (int r = 0; r < 13; ++r) {
            ASSERT_EQ(RowCells(reopened.VolumeArray, r, 1, end), RowCells(original.VolumeArray, r, 1, end));
            ASSERT_EQ(RowCells(reopened.PanArray, r, 1, end), RowCells(original.PanArray, r, 1, end));
        }
        EXPECT_EQ(reopened.Tempo, original.Tempo);
    }
}

TEST(ScoreFileRoundTrip, TheShortLayoutKeepsTheEffectsAlreadyInMemory) {
    const ScoreModel song = randomScore(11, 500);
    const QByteArray songFile = WriteScore(song);
    const QByteArray shortFile = FileOf(FileLines(songFile).mid(0, 28));

    for (const auto& [bytes, layout] : {std::pair{songFile, Layout::Short}, std::pair{shortFile, Layout::Full}}) {
        ScoreModel open = randomScore(99, 500);  // another song with its own effects
        const ScoreModel before = open;
        ReadScore(bytes, open, layout);
        EXPECT_EQ(open.VolumeArray, before.VolumeArray);
        EXPECT_EQ(open.ModulationArray, before.ModulationArray);
        EXPECT_EQ(open.PanArray, before.PanArray);
        EXPECT_EQ(open.ReverbArray, before.ReverbArray);
        EXPECT_EQ(open.ChorusArray, before.ChorusArray);
        // The notes are the file's; saving again gives its 28 lines and the
        // effects that were in memory.
        const QStringList saved = FileLines(WriteScore(open));
        EXPECT_EQ(saved.mid(0, 28), FileLines(shortFile));
        int64_t m = 0;
        for (int t = 0; t < 13; ++t) m = std::max(m, lastNote(song, t));
        QStringList velocities;
        for (int v : RowCells(before.VolumeArray, 0, 1, std::min<int64_t>(m + 1, 500))) velocities << QString::number(v);
        EXPECT_EQ(saved[39], velocities.join(','));
    }
}

TEST(ScoreFileRoundTrip, ATempoAbove400ComesBackAs400) {
    ScoreModel m = MakeScore();
    m.Tempo = 500;
    ScoreModel back = MakeScore();
    ReadScore(WriteScore(m), back, Layout::Full);
    EXPECT_EQ(back.Tempo, 400);
}
