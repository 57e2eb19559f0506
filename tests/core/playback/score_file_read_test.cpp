// The score file readers: lines taken by position, the rule that a line read
// past the end repeats the last line's text, the tempo cap, the percussion
// band, the two layouts, and values that are out of range or unreadable.
#include <gtest/gtest.h>

#include <cstring>

#include "core/playback/score_file.h"
#include "support/score_file_test_support.h"

using namespace zl;
using namespace zl::testing;
using zl::scorefile::Layout;
using zl::scorefile::ReadScore;
using zl::scorefile::WriteScore;

namespace {

// 26 track lines: track r's notes "r" in column 0 (row r) and instrument
// "r + 1" (melodic tracks only; percussion tracks get 0).
QStringList trackLines() {
    QStringList l;
    for (int r = 0; r < 13; ++r) l << QString::number(r) << (r < 8 ? QString::number(r + 1) : "0");
    return l;
}

// A model whose effect values are distinctive, to see what a reading keeps.
ScoreModel markedScore() {
    ScoreModel m = MakeScore();
    // Every effect cell in columns 0..SongLength gets its own marker value, so a cell the reading
    // skipped still shows 11, 22, 33, 44 or 55, and a cell it wrote shows the file's value.
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c <= m.SongLength; ++c) {
            m.VolumeArray.set(r, c, 11);
            m.ModulationArray.set(r, c, 22);
            m.PanArray.set(r, c, 33);
            m.ReverbArray.set(r, c, 44);
            m.ChorusArray.set(r, c, 55);
        }
    m.ChordArray.set(0, 3, 7);  // row 0: never cleared
    m.ChordArray.set(2, 3, 4);  // track 1's mark: cleared by every reading
    // A tempo of 123 and track instruments of 99 show whether a tempo line or a track-instrument
    // line was taken.
    m.Tempo = 123;
    // All 16 slots are marked, so slot 13, past the 13 tracks, shows that a reading leaves it
    // alone.
    for (int r = 0; r < 16; ++r) m.TrackInstrument.set(r, 99);
    return m;
}

}  // namespace

TEST(ScoreFileRead, ALineReadPastTheEndRepeatsTheLastLinesText) {
    ScoreModel m = markedScore();
    // The file is track 0's notes "60,61", its instrument "24", and "70" as the last line, which
    // every later track line repeats.
    const auto result = ReadScore(FileOf({"60,61", "24", "70"}), m, Layout::Full);
    // Column 2 has no field, so it holds -1, the value a reading leaves in note cells it does not
    // fill.
    EXPECT_EQ(RowCells(m.NoteArray, 0, 0, 2), (QList<int>{60, 61, -1}));
    EXPECT_EQ(m.InstrumentArray.get(0, 0), 24);
    // Every further track row takes "70", notes and instruments alike.
    for (int r = 1; r < 13; ++r) {
        EXPECT_EQ(m.NoteArray.get(r, 0), 70) << r;
        if (r > 1) {
            EXPECT_EQ(m.InstrumentArray.get(r, 0), 70) << r;
        }
        // With no track-instrument line, each track instrument comes from column 0 of that track's
        // instrument row, so track 0 gets 24 and every other track gets 70.
        EXPECT_EQ(m.TrackInstrument.get(r), 70) << r;
    }
    EXPECT_EQ(m.InstrumentArray.get(1, 0), 70);
    EXPECT_EQ(m.TrackInstrument.get(0), 24);
    // The repeated text does not reach the tempo: the tempo stays 123 and tempoRead is false.
    EXPECT_EQ(m.Tempo, 123);
    // linesRead counts only the lines present in the file, not the rows that took the repeated
    // line.
    EXPECT_EQ(result.linesRead, 3);
    EXPECT_FALSE(result.tempoRead);
    EXPECT_EQ(result.sectionsRead, 0);
    // Percussion tracks 8..12 take instrument 70 from the repeated line, so the band height is set
    // to the constant.
    EXPECT_EQ(result.percussionBandHeight, scorefile::kPercussionBandHeight);
}

TEST(ScoreFileRead, FilesEndingAt26Or27LinesTakeTrackInstrumentsFromColumn0) {
    for (const bool withTempo : {false, true}) {
        ScoreModel m = markedScore();
        QStringList lines = trackLines();
        // The 27th line is the tempo line, and its blanks around the number are allowed.
        if (withTempo) lines << " 80 ";
        const auto result = ReadScore(FileOf(lines), m, Layout::Full);
        EXPECT_EQ(m.Tempo, withTempo ? 80 : 123);
        EXPECT_EQ(result.tempoRead, withTempo);
        // The file ends before the track-instrument line, so that flag stays false in both cases.
        EXPECT_FALSE(result.trackInstrumentsRead);
        for (int r = 0; r < 13; ++r) EXPECT_EQ(m.TrackInstrument.get(r), r < 8 ? r + 1 : 0) << r;
        // Slot 13 lies beyond the 13 tracks, so it keeps the marker.
        EXPECT_EQ(m.TrackInstrument.get(13), 99);
    }
}

TEST(ScoreFileRead, TheTempoIsCappedAt400WithNoLowerLimitAndALineWithoutANumberKeepsIt) {
    const struct {
        const char* line;
        int tempo;  // 123: unchanged
    } cases[] = {{" 500 ", 400}, {" 400 ", 400}, {" 0 ", 0},      {"-20 ", -20},  {" 70", 70},
                 {" 99999 ", 123}, {" 62.5 ", 62}, {" 1e2 ", 1},   {"", 123},      {"fast", 123},
                 {" abc ", 123},  {" - ", 123},   {" . ", 123}};
    // A number above 400 is cut to 400, and 0 or a negative number is kept. A value that does not
    // fit (99999) leaves 123. A fraction rounds, so 62.5 gives 62. Only the leading number counts,
    // so " 1e2 " gives 1. An empty or numberless line keeps 123.
    for (const auto& c : cases) {
        ScoreModel m = markedScore();
        // The case's line follows the 26 track lines, and a 13-field track-instrument line comes
        // after it; the short layout is enough to reach the tempo.
        ReadScore(FileOf(trackLines() << c.line << Repeated("1", 13)), m, Layout::Short);
        EXPECT_EQ(m.Tempo, c.tempo) << '"' << c.line << '"';
    }
}

TEST(ScoreFileRead, ASampleSongWithNulBytesLoadsItsLinesAndKeepsTheEffects) {
    ScoreModel m = markedScore();
    // The 26 track lines, the tempo line and the track-instrument line make 28 lines, and the
    // three NULs form a 29th.
    QByteArray bytes = FileOf(trackLines() << " 80 " << "1,2,3,4,5,6,7,8,9,10,11,12,13");
    bytes.append(QByteArray(3, '\0'));
    const auto result = ReadScore(bytes, m, Layout::Full);
    // Track 5's lines are "5" and "6", as trackLines builds them.
    EXPECT_EQ(m.NoteArray.get(5, 0), 5);
    EXPECT_EQ(m.InstrumentArray.get(5, 0), 6);
    EXPECT_EQ(m.Tempo, 80);
    EXPECT_EQ(m.TrackInstrument.get(12), 13);
    // The NULs are the chord section's header; the file ends before its rows.
    EXPECT_EQ(result.linesRead, 29);
    EXPECT_EQ(result.sectionsRead, 0);
    // The chord mark in row 2 is cleared even though no chord row is read, while row 0's mark
    // survives.
    EXPECT_EQ(m.ChordArray.get(2, 3), 0);
    EXPECT_EQ(m.ChordArray.get(0, 3), 7);
    // No effect section is reached, so the marker values remain.
    EXPECT_EQ(m.VolumeArray.get(4, 1), 11);
    EXPECT_EQ(m.ChorusArray.get(12, 100), 55);
    EXPECT_EQ(result.currentInstrument, std::nullopt);
}

TEST(ScoreFileRead, TheShortReaderTakes28LinesSetsInstrument24AndMarksNoTrackUsed) {
    ScoreModel source = MakeScore();
    // Track 4 gets note 30 in columns 2..5 with instrument 17 and velocity 64, which later appears
    // as the volume in column 3.
    PutNote(source, 4, 30, 2, 5, 17, 64);
    source.ChordArray.set(5, 3, 1);
    source.Tempo = 88;
    // WriteScore produces the whole 108-line layout, which both readings below are given.
    const QByteArray full = WriteScore(source);

    ScoreModel shortRead = markedScore();
    // TrackUsed starts at 0 here, so any nonzero value afterwards comes from the reading.
    shortRead.TrackUsed.fill(0);
    // The short layout stops after 28 lines even though the bytes hold 108, so the chord and
    // effect sections are never read.
    const auto result = ReadScore(full, shortRead, Layout::Short);
    EXPECT_EQ(result.linesRead, 28);
    // Only the short layout sets the current instrument, and it sets it to 24.
    EXPECT_EQ(result.currentInstrument, 24);
    EXPECT_EQ(shortRead.NoteArray.get(4, 2), 30);
    EXPECT_EQ(shortRead.Tempo, 88);
    EXPECT_EQ(shortRead.ChordArray.get(5, 3), 0);
    EXPECT_EQ(shortRead.VolumeArray.get(4, 3), 11);
    // The short reader leaves TrackUsed untouched, while the full reader below marks track 4,
    // which has a note, with -1 and leaves track 3, which has none, at 0.
    EXPECT_EQ(shortRead.TrackUsed.get(4), 0);

    ScoreModel fullRead = markedScore();
    fullRead.TrackUsed.fill(0);
    const auto fullResult = ReadScore(full, fullRead, Layout::Full);
    EXPECT_EQ(fullResult.linesRead, 108);
    EXPECT_EQ(fullResult.currentInstrument, std::nullopt);
    EXPECT_EQ(fullRead.ChordArray.get(5, 3), 1);
    EXPECT_EQ(fullRead.VolumeArray.get(4, 3), 64);
    EXPECT_EQ(fullRead.TrackUsed.get(4), -1);
    EXPECT_EQ(fullRead.TrackUsed.get(3), 0);
}

TEST(ScoreFileRead, OnlyAPercussionTrackWithAnInstrumentWidensThePercussionBand) {
    const struct {
        int track;
        const char* instruments;
        bool band;
    } cases[] = {{8, "128", true}, {12, "0,0,1", true}, {9, "0", false}, {3, "128", false}, {10, "-5", false}};
    // The band is set for tracks 8 and 12 when one of their instrument cells is positive, even a
    // later column as in "0,0,1". Instrument 0, a negative instrument, or instrument 128 on
    // melodic track 3 leaves the band unset.
    for (const auto& c : cases) {
        QStringList lines;
        // Every track gets notes "-1" and instruments "0", except the case's track, which gets the
        // case's instrument line.
        for (int r = 0; r < 13; ++r) lines << "-1" << (r == c.track ? c.instruments : "0");
        lines << " 100 " << Repeated("0", 13);
        ScoreModel m = MakeScore();
        const auto result = ReadScore(FileOf(lines), m, Layout::Full);
        EXPECT_EQ(result.percussionBandHeight.has_value(), c.band) << c.track << " " << c.instruments;
    }
}

TEST(ScoreFileRead, FieldsAreConvertedByTheirLeadingNumberAndSkippedWhenTheyDoNotFit) {
    const struct {
        const char* field;
        int cell;  // -1: the cell keeps its cleared value
    } cases[] = {{"12", 12},     {"-7", -7},   {"abc", 0},    {"", 0},         {"12.5", 12},   {"13.5", 14},
                 {" 7", 7},      {"3x", 3},    {"32767", 32767}, {"-32768", -32768},
                 {"32768", -1},  {"-40000", -1}, {"999999999999", -1}, {"-", 0}, {"+5", 5},
                 // Sign, digits and decimal point only: no exponent, no blanks inside.
                 {"1e3", 1},     {"1d2", 1},   {"6 0", 6},    {"2.5e3", 2},    {"- 5", 0},  {"\t-3", -3}};
    // A field that does not fit in 16 bits is skipped, so the cell keeps -1. A field with no
    // number ("abc", "", "-") gives 0. Halves round to the even neighbour, so 12.5 gives 12 and
    // 13.5 gives 14.
    for (const auto& c : cases) {
        ScoreModel m = MakeScore();
        // The single line is track 0's notes. The 1 and the 2 on either side show that a skipped
        // field does not shift the columns after it.
        ReadScore(FileOf({QString("1,%1,2").arg(c.field)}), m, Layout::Short);
        EXPECT_EQ(RowCells(m.NoteArray, 0, 0, 2), (QList<int>{1, c.cell, 2})) << '"' << c.field << '"';
        // FieldValue applied to the bare field must agree with the cell, and value_or(-1) stands
        // for a rejected field.
        EXPECT_EQ(scorefile::FieldValue(c.field, c.field + strlen(c.field)).value_or(-1), c.cell) << c.field;
    }
}

TEST(ScoreFileRead, ValuesBeyondTheSongAreDroppedAndEmptyLinesChangeNothing) {
    ScoreModel m = markedScore();
    // n is the number of columns in each row, which is columns 0..SongLength.
    const int n = m.SongLength + 1;
    QStringList lines = trackLines();
    // Track 0's notes line has 40 more fields than the grid holds; the extra fields are dropped
    // and the last column still takes 5.
    lines[0] = Repeated("5", n + 40);
    lines << " 100 " << Repeated("0", 13) << "Polyphonics";
    for (int k = 0; k < 9; ++k) lines << "0";
    // Effect rows start at column 1, so row 0's n + 5 values fill columns 1..SongLength and the
    // last six are dropped.
    lines << "Volume" << Repeated("100", n + 5) << "";  // row 1 empty: keeps 11
    // Rows 2..12 hold one value each, and the file ends with the Volume section.
    for (int r = 2; r < 13; ++r) lines << "100";
    ReadScore(FileOf(lines), m, Layout::Full);
    EXPECT_EQ(m.NoteArray.get(0, m.SongLength), 5);
    EXPECT_EQ(m.VolumeArray.get(0, 1), 100);
    EXPECT_EQ(m.VolumeArray.get(0, m.SongLength), 100);
    EXPECT_EQ(m.VolumeArray.get(0, 0), 11);  // column 0 is never in the file
    EXPECT_EQ(m.VolumeArray.get(1, 1), 11);
    EXPECT_EQ(m.VolumeArray.get(2, 1), 100);
    EXPECT_EQ(m.ModulationArray.get(2, 1), 22);  // that section was never reached
}

TEST(ScoreFileRead, ASectionCutShortRepeatsItsLastRowAndSkipsTheSectionsAfterIt) {
    ScoreModel m = markedScore();
    QStringList lines = trackLines();
    lines << " 100 " << Repeated("0", 13) << "anything at all";
    // Chord row k reads "k,k", so row 8 holds 8 in column 1.
    for (int k = 0; k < 9; ++k) lines << QString("%1,%1").arg(k);
    // The Volume section has only two rows, and "80", as the file's last line, is repeated for
    // every volume row from 1 to 12.
    lines << "Volume" << "90,91" << "80";
    ReadScore(FileOf(lines), m, Layout::Full);
    EXPECT_EQ(m.ChordArray.get(8, 1), 8);  // a header of any text is taken
    EXPECT_EQ(RowCells(m.VolumeArray, 0, 1, 2), (QList<int>{90, 91}));
    for (int r = 1; r < 13; ++r) EXPECT_EQ(m.VolumeArray.get(r, 1), 80) << r;
    // Column 2 is absent from "80", so it keeps the marker.
    EXPECT_EQ(m.VolumeArray.get(5, 2), 11);
    EXPECT_EQ(m.ModulationArray.get(0, 1), 22);
}

TEST(ScoreFileRead, ATrackInstrumentLineWithFewFieldsKeepsTheRest) {
    ScoreModel m = markedScore();
    // Fields go to the tracks in order, and "abc" reads as 0 like any numberless field.
    ReadScore(FileOf(trackLines() << " 100 " << "7,8,abc,99999"), m, Layout::Short);
    EXPECT_EQ(m.TrackInstrument.get(0), 7);
    EXPECT_EQ(m.TrackInstrument.get(1), 8);
    EXPECT_EQ(m.TrackInstrument.get(2), 0);
    EXPECT_EQ(m.TrackInstrument.get(3), 99);   // did not fit
    EXPECT_EQ(m.TrackInstrument.get(4), 99);   // no field
}

TEST(ScoreFileRead, LfAndCrLineEndsReadLikeCrLf) {
    ScoreModel source = MakeScore();
    PutNote(source, 1, 64, 3, 6, 40, 70);
    source.ChordArray.set(2, 4, 3);
    QByteArray crlf = WriteScore(source);
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    QByteArray cr = crlf;
    cr.replace("\r\n", "\r");
    ScoreModel a = MakeScore(), b = MakeScore(), c = MakeScore();
    ReadScore(crlf, a, Layout::Full);
    ReadScore(lf, b, Layout::Full);
    ReadScore(cr, c, Layout::Full);
    // Reading the LF or CR bytes and writing them back gives the CRLF bytes exactly, so all three
    // endings load the same score.
    EXPECT_EQ(WriteScore(b), crlf);
    EXPECT_EQ(WriteScore(c), crlf);
    EXPECT_EQ(a.ChordArray, b.ChordArray);
}

TEST(ScoreFileRead, AFileThatCannotBeOpenedEmptiesTheScoreAndKeepsTempoAndInstruments) {
    for (const Layout layout : {Layout::Short, Layout::Full}) {
        ScoreModel m = markedScore();
        PutNote(m, 0, 10, 0, 3, 1);
        // ReadMissingScore is the reading used when the file cannot be opened.
        const auto result = scorefile::ReadMissingScore(m, layout);
        // The notes are cleared to -1, while the tempo and the track instruments keep their
        // markers.
        EXPECT_EQ(m.NoteArray.get(0, 0), -1);
        EXPECT_EQ(m.Tempo, 123);
        EXPECT_EQ(m.TrackInstrument.get(0), 99);
        EXPECT_EQ(result.currentInstrument, layout == Layout::Short ? std::optional<int16_t>(24) : std::nullopt);
    }
}

TEST(ScoreFileRead, HostileInputLoadsWithinTheGrids) {
    const QByteArray inputs[] = {
        QByteArray(5000, ','),
        QByteArray("\r\n\r\n\r\n"),
        QByteArray(100000, '9'),
        QByteArray("-,-,-\n") + QByteArray(70000, '\0'),
        QByteArray("1e99999,-1e99999,1.5e-99999,.,..,-.5\n").repeated(200),
    };
    for (const QByteArray& bytes : inputs) {
        for (const Layout layout : {Layout::Short, Layout::Full}) {
            ScoreModel m = MakeScore();
            ReadScore(bytes, m, layout);
            // Whatever the bytes and the layout, the note grid keeps SongLength + 1 columns.
            EXPECT_EQ(m.NoteArray.columns(), m.SongLength + 1);
        }
    }
}

// A file that ends early leaves its last line to every row it does not reach:
// that line is parsed once, so a file of any size opens in time linear in its
// bytes (one 50 MB number in the first line once took seconds per row).
TEST(ScoreFileRead, EachLineIsParsedOnceHoweverManyRowsTakeIt) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"one huge number", QByteArray(1 << 20, '9')},
        {"one huge number with a line end", QByteArray(1 << 20, '7') + "\r\n"},
        {"a long list", "5," + QByteArray(200000, ',') + "6"},
        {"three short lines", FileOf({"60,61", "24", "70"})},
        {"a section cut short", FileOf(trackLines() << " 100 " << Repeated("0", 13) << "Polyphonics" << "1,2")},
    };
    for (const Case& c : cases) {
        for (const Layout layout : {Layout::Short, Layout::Full}) {
            ScoreModel m = MakeScore();
            const auto result = ReadScore(c.bytes, m, layout);
            // linesParsed is at least 1 and never more than linesRead, because rows that take a
            // repeated line reuse its parsed fields.
            EXPECT_GE(result.linesParsed, 1) << c.name;
            EXPECT_LE(result.linesParsed, result.linesRead) << c.name;
        }
    }
    // What the rows hold is what parsing the line for each of them gave.
    ScoreModel m = MakeScore();
    // The line is "5,,,,6", whose empty fields read as 0; every row of both grids takes it, so
    // column 5 holds -1 for notes and 0 for instruments.
    ReadScore(QByteArray("5,") + QByteArray(3, ',') + "6", m, Layout::Full);
    for (int r = 0; r < 13; ++r) {
        EXPECT_EQ(RowCells(m.NoteArray, r, 0, 5), (QList<int>{5, 0, 0, 0, 6, -1})) << r;
        EXPECT_EQ(RowCells(m.InstrumentArray, r, 0, 5), (QList<int>{5, 0, 0, 0, 6, 0})) << r;
    }
    // The one huge number does not fit, so every track's column 0 is left cleared at -1 rather
    // than keeping the 5 from the reading before.
    ReadScore(QByteArray(100000, '9') + "\r\n", m, Layout::Full);
    for (int r = 0; r < 13; ++r) EXPECT_EQ(m.NoteArray.get(r, 0), -1) << r;
}
