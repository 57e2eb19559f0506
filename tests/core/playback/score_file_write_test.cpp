// The score file writer: every line of the full layout, the line lengths set
// by the last note, the tempo line's blanks and the CR LF line ends.
#include <gtest/gtest.h>

#include "core/playback/score_file.h"
#include "support/score_file_test_support.h"

using namespace zl;
using namespace zl::testing;
using zl::scorefile::WriteScore;

namespace {

// The 108 lines an empty score gives, with the model's start-up values.
QStringList emptyScoreLines() {
    QStringList l;
    for (int r = 0; r < 13; ++r) l << "-1" << "0";
    l << " 100 " << Repeated("0", 13) << "Polyphonics";
    for (int k = 0; k < 9; ++k) l << "0,0";
    l << "Volume";
    for (int r = 0; r < 13; ++r) l << "127";
    for (const char* section : {"Modulation_Change", "Pan_Change", "Reverb_Change", "Chorus_Change"}) {
        l << section;
        const QString v = QString(section) == "Pan_Change" ? "64" : "0";
        for (int r = 0; r < 13; ++r) l << v;
    }
    return l;
}

}  // namespace

TEST(ScoreFileWrite, EmptyScoreIsTheFull108LineLayoutWithCrLfAndNothingAfter) {
    ScoreModel m = MakeScore();
    const QByteArray bytes = WriteScore(m);
    EXPECT_EQ(bytes, FileOf(emptyScoreLines()));
    EXPECT_EQ(FileLines(bytes).size(), scorefile::kFullLayoutLines);
    EXPECT_TRUE(bytes.endsWith("Chorus_Change\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));
}

TEST(ScoreFileWrite, TheLastNoteSetsEachTracksLineAndTheSectionLengths) {
    ScoreModel m = MakeScore();
    PutNote(m, 0, 60, 10, 12, 24, 90);
    m.ChordArray.set(1, 11, 2);
    m.PanArray.set(5, 13, 20);  // column M + 1 is still written
    const QStringList lines = FileLines(WriteScore(m));
    ASSERT_EQ(lines.size(), 108);

    EXPECT_EQ(lines[0], Repeated("-1", 10) + ",60,1060,1060");
    EXPECT_EQ(lines[1], Repeated("0", 10) + ",24,0,0");
    for (int r = 1; r < 13; ++r) {
        EXPECT_EQ(lines[2 * r], "-1") << "track " << r;
        EXPECT_EQ(lines[2 * r + 1], "0") << "track " << r;
    }
    // M = 12: chord rows hold columns 0..13, effect rows columns 1..13.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(lines[29 + k].split(',').size(), 14) << "chord row " << k;
    EXPECT_EQ(lines[29 + 1], Repeated("0", 11) + ",2,0,0");
    for (int line = 39; line < 108; ++line)
        if (line != 52 && line != 66 && line != 80 && line != 94) {
            EXPECT_EQ(lines[line].split(',').size(), 13) << "line " << line + 1;
        }
    // The velocity of the note starting in column 10 is the 10th value (column 11).
    EXPECT_EQ(lines[39].split(',')[10], "90");
    EXPECT_EQ(lines[67 + 5].split(',').last(), "20");
}

TEST(ScoreFileWrite, CellsAreWrittenAsTheyAreWithoutBlanksOrLeadingZeros) {
    ScoreModel m = MakeScore();
    m.NoteArray.set(3, 0, 7);
    m.NoteArray.set(3, 2, -5);   // not a note cell: ends nothing, written as is
    m.NoteArray.set(3, 4, 1007);
    m.InstrumentArray.set(3, 0, -32768);
    m.InstrumentArray.set(3, 3, 32767);
    m.TrackInstrument.set(12, -3);
    m.ChordArray.set(0, 0, 5);  // row 0 is stored like the others
    const QStringList lines = FileLines(WriteScore(m));
    EXPECT_EQ(lines[6], "7,-1,-5,-1,1007");
    EXPECT_EQ(lines[7], "-32768,0,0,32767,0");
    EXPECT_EQ(lines[27], Repeated("0", 12) + ",-3");
    EXPECT_EQ(lines[29], "5,0,0,0,0,0");
}

TEST(ScoreFileWrite, TheTempoLineHasABlankOnEachSideOrItsMinusSign) {
    const struct {
        int16_t tempo;
        const char* line;
    } cases[] = {{70, " 70 "}, {0, " 0 "}, {400, " 400 "}, {-5, "-5 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
    for (const auto& c : cases) {
        ScoreModel m = MakeScore();
        m.Tempo = c.tempo;
        EXPECT_EQ(FileLines(WriteScore(m))[26], c.line) << c.tempo;
    }
}

TEST(ScoreFileWrite, ANoteInTheLastColumnLeavesOutTheColumnAfterIt) {
    ScoreModel m = MakeScore(kMinSongLength);
    PutNote(m, 2, 40, kMinSongLength, kMinSongLength, 5);
    const QStringList lines = FileLines(WriteScore(m));
    EXPECT_EQ(lines[4].split(',').size(), kMinSongLength + 1);
    // M = SongLength: chord rows hold columns 0..M, effect rows 1..M.
    EXPECT_EQ(lines[29].split(',').size(), kMinSongLength + 1);
    EXPECT_EQ(lines[40].split(',').size(), kMinSongLength);
}

TEST(ScoreFileWrite, AnEndingTrackStillGetsFullLengthChordAndEffectRows) {
    ScoreModel m = MakeScore();
    PutNote(m, 0, 60, 0, 1, 0);
    PutNote(m, 6, 50, 40, 44, 0);
    const QStringList lines = FileLines(WriteScore(m));
    EXPECT_EQ(lines[0].split(',').size(), 2);
    EXPECT_EQ(lines[12].split(',').size(), 45);
    EXPECT_EQ(lines[30].split(',').size(), 46);   // chord row of track 0
    EXPECT_EQ(lines[39].split(',').size(), 45);   // velocity row of track 0
}
