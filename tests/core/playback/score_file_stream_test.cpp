// A score file read from a device piece by piece loads exactly what the same
// bytes load from memory, wherever the pieces happen to end: inside a
// number, between the CR and the LF of a line end, or just before the end of
// the file, where the last line is read again.
#include <gtest/gtest.h>

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/playback/score_file.h"
#include "support/score_file_test_support.h"
#include "support/trickle_device.h"

using namespace zl;
using namespace zl::testing;
using zl::scorefile::Layout;
using zl::scorefile::ReadScore;

namespace {

// What a reading leaves behind, all of it.
void expectSameLoad(const ScoreModel& a, const ScoreModel& b, const scorefile::ReadResult& ra,
                    const scorefile::ReadResult& rb, const std::string& what) {
    // Every grid, the tempo, the track instruments, TrackUsed and the result fields must match for
    // the two readings to count as the same load.
    EXPECT_EQ(a.NoteArray, b.NoteArray) << what;
    EXPECT_EQ(a.InstrumentArray, b.InstrumentArray) << what;
    EXPECT_EQ(a.ChordArray, b.ChordArray) << what;
    EXPECT_EQ(a.VolumeArray, b.VolumeArray) << what;
    EXPECT_EQ(a.ModulationArray, b.ModulationArray) << what;
    EXPECT_EQ(a.PanArray, b.PanArray) << what;
    EXPECT_EQ(a.ReverbArray, b.ReverbArray) << what;
    EXPECT_EQ(a.ChorusArray, b.ChorusArray) << what;
    EXPECT_EQ(a.Tempo, b.Tempo) << what;
    EXPECT_EQ(a.TrackInstrument, b.TrackInstrument) << what;
    EXPECT_EQ(a.TrackUsed, b.TrackUsed) << what;
    EXPECT_EQ(ra.linesRead, rb.linesRead) << what;
    EXPECT_EQ(ra.tempoRead, rb.tempoRead) << what;
    EXPECT_EQ(ra.trackInstrumentsRead, rb.trackInstrumentsRead) << what;
    EXPECT_EQ(ra.sectionsRead, rb.sectionsRead) << what;
    EXPECT_EQ(ra.percussionBandHeight, rb.percussionBandHeight) << what;
}

ScoreModel songWithEverything() {
    ScoreModel m = MakeScore();
    m.Tempo = 87;
    // Track 0 gets note 60 in columns 0..3 with instrument 24 and velocity 101; percussion track 9
    // gets one cell with instrument 140.
    PutNote(m, 0, 60, 0, 3, 24, 101);
    PutNote(m, 3, 1, 10, 40, 7, 99);
    PutNote(m, 9, 0, 5, 5, 140, 64);
    // Chord row 4 cycles through the values 0..7 over its first 30 columns.
    for (int c = 0; c < 30; ++c) m.ChordArray.set(4, c, c % 8);
    m.TrackInstrument.set(12, 130);
    return m;
}

}  // namespace

TEST(ScoreFileStream, PiecesOfAnySizeLoadWhatTheBytesLoad) {
    const QByteArray full = scorefile::WriteScore(songWithEverything());
    const QStringList cut = FileLines(full).mid(0, 20);  // ends inside the track lines: the last one repeats
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"full layout", full},
        {"LF line ends", FileOf(FileLines(full), "\n")},
        {"CR line ends", FileOf(FileLines(full), "\r")},
        {"cut after 20 lines", FileOf(cut)},
        {"cut without a last line end", FileOf(cut).chopped(2)},
        {"ending in CR", FileOf(cut).chopped(1)},
        {"sample song with NULs", FileOf(FileLines(full).mid(0, 28)) + QByteArray(3, '\0')},
        {"empty lines", QByteArray("\r\n\r\n5,6\r\n\r\n")},
        {"lines longer than the reader's buffer", FileOf({Repeated("7", 200000), "1,2", Repeated("-1", 150000)})},
        {"ending in a long line", FileOf({"3", Repeated("9", 300000)}).chopped(2)},
        {"empty", QByteArray()},
    };
    // Each file is first read from memory to get the expected load; the same bytes are then fed
    // through a Trickle device in pieces from 1 byte up to 100000 bytes.
    for (const auto& file : files) {
        for (const Layout layout : {Layout::Full, Layout::Short}) {
            // Both readings start from the same song, so the values a reading keeps are compared
            // as well.
            ScoreModel fromBytes = songWithEverything();
            const auto expected = ReadScore(file.bytes, fromBytes, layout);
            for (const qint64 piece : {1, 2, 3, 7, 64, 100000}) {
                ScoreModel fromDevice = songWithEverything();
                Trickle device(file.bytes, piece);
                // A limit of 1 << 30 is far above the size of any file here, so the whole device
                // is read.
                const auto got = ReadScore(device, fromDevice, layout, 1 << 30);
                expectSameLoad(fromBytes, fromDevice, expected, got,
                               std::string(file.name) + ", pieces of " + std::to_string(piece));
            }
        }
    }
}

TEST(ScoreFileStream, OnlyTheLimitIsReadFromTheDevice) {
    const QByteArray full = scorefile::WriteScore(songWithEverything());
    for (const qint64 limit : {0, 1, 50, 333}) {
        ScoreModel fromBytes = songWithEverything();
        // The expected load is what the first limit bytes give from memory; a limit of 0 is the
        // empty file.
        const auto expected = ReadScore(full.left(limit), fromBytes, Layout::Full);
        ScoreModel fromDevice = songWithEverything();
        // With pieces of 16 bytes, the limits 1, 50 and 333 end inside a piece, so the reader must
        // stop partway through one.
        Trickle device(full, 16);
        const auto got = ReadScore(device, fromDevice, Layout::Full, limit);
        expectSameLoad(fromBytes, fromDevice, expected, got, "limit " + std::to_string(limit));
    }
}
