// The MIDI file export, byte for byte: header, tempo track, the events of
// the score tracks with their delta times, hidden tracks, and what a score
// the fixed fields cannot hold is written as.
#include <gtest/gtest.h>

#include "support/midi_export_test_support.h"
#include "core/playback/midi_export.h"
#include "support/score_file_test_support.h"

using namespace zl;
using namespace zl::testing;
using zl::midiexport::ExportMidi;

namespace {

const TrackHideFlags kNoneHidden{};

QByteArray exportOf(ScoreModel& m, const TrackHideFlags& hidden = kNoneHidden) {
    return ExportMidi(m, hidden).bytes;
}

// The events of score track t (chunk t + 1) as bytes.
QByteArray trackEvents(const QByteArray& file, int t) {
    const MidiFileParts parts = SplitChunks(file);
    EXPECT_TRUE(parts.ok);
    if (!parts.ok || static_cast<int>(parts.tracks.size()) <= t + 1) return {};
    return parts.tracks[static_cast<std::size_t>(t + 1)];
}

}  // namespace

TEST(MidiExportBytes, AnEmptyScoreIs197BytesOfHeaderTempoTrackAndEmptyChunks) {
    ScoreModel m = MakeScore();
    const QByteArray file = exportOf(m);
    ASSERT_EQ(file.size(), 197);
    EXPECT_EQ(file.left(41), QByteArray("MThd") + Hex("00000006 0001 000E 0030") + "MTrk" +
                                 Hex("00000013 00FF5103 0927C0 00FF5804 04021808 00FF2F00"));
    for (int t = 0; t < 13; ++t)
        EXPECT_EQ(file.mid(41 + 12 * t, 12), QByteArray("MTrk") + Hex("00000004 0CFF2F00")) << t;
}

TEST(MidiExportBytes, AHeldNoteOnTrack0IsTheWhole208ByteFile) {
    ScoreModel m = MakeScore();
    PutNote(m, 0, 60, 0, 1, 24, 100);
    const auto result = ExportMidi(m, kNoneHidden);
    EXPECT_EQ(result.usedColumns, 2);
    QByteArray expected = QByteArray("MThd") + Hex("00000006 0001 000E 0030") + "MTrk" +
                          Hex("00000013 00FF5103 0927C0 00FF5804 04021808 00FF2F00") + "MTrk" +
                          Hex("0000000F 00C018 00904364 18804300 0CFF2F00");
    for (int t = 1; t < 13; ++t) expected += QByteArray("MTrk") + Hex("00000004 24FF2F00");
    EXPECT_EQ(result.bytes, expected);
    EXPECT_EQ(result.bytes.size(), 208);
}

TEST(MidiExportBytes, TrackEventsFollowTheScoreCells) {
    struct Case {
        const char* name;
        void (*build)(ScoreModel&);
        int track;
        const char* events;
    };
    const Case cases[] = {
        {"first note", [](ScoreModel& m) { PutNote(m, 0, 60, 0, 0, 24, 100); }, 0, "00C018 00904364 0C804300 0CFF2F00"},
        {"percussion note: no program change, channel 10, key 35",
         [](ScoreModel& m) { PutNote(m, 8, 0, 0, 0, 128, 90); }, 8, "0099235A 0C892300 0CFF2F00"},
        {"adjacent notes: note-off, zero delta, note-on",
         [](ScoreModel& m) {
             PutNote(m, 2, 60, 0, 0, 1, 100);
             PutNote(m, 2, 62, 1, 1, 1, 80);
         },
         2, "00C201 00924364 0C824300 00924150 0C824100 0CFF2F00"},
        {"held from column 4 through 7", [](ScoreModel& m) { PutNote(m, 0, 60, 4, 7, 0, 127); }, 0,
         "30C000 0090437F 30804300 0CFF2F00"},
        {"a program change comes before that column's note-off",
         [](ScoreModel& m) {
             PutNote(m, 1, 60, 0, 1, 10, 100);
             PutNote(m, 1, 60, 2, 2, 11, 100);
         },
         1, "00C10A 00914364 18C10B 00814300 00914364 0C814300 0CFF2F00"},
        {"same instrument again: no second program change",
         [](ScoreModel& m) {
             PutNote(m, 1, 60, 0, 0, 10, 100);
             PutNote(m, 1, 60, 3, 3, 10, 100);
         },
         1, "00C10A 00914364 0C814300 18914364 0C814300 0CFF2F00"},
        // As the play sounds it: the program change on the track's channel,
        // the note a drum of the key the track was given last (after Undo).
        {"a melodic instrument on a percussion track: its program, and the track's drum on channel 10",
         [](ScoreModel& m) {
             m.TrackDrumKey.set(10, 42);
             PutNote(m, 10, 67, 0, 0, 5, 60);
         },
         10, "00CA05 00992A3C 0C892A00 0CFF2F00"},
        {"held cells after an empty cell start nothing and end nothing",
         [](ScoreModel& m) {
             m.NoteArray.set(3, 1, HeldValue(60));
             m.NoteArray.set(3, 2, HeldValue(60));
         },
         3, "30FF2F00"},
    };
    for (const Case& c : cases) {
        ScoreModel m = MakeScore();
        c.build(m);
        EXPECT_EQ(trackEvents(exportOf(m), c.track).toHex(' '), Hex(c.events).toHex(' ')) << c.name;
    }
}

TEST(MidiExportBytes, AHiddenTrackHoldsOnlyItsEndOfTrack) {
    ScoreModel m = MakeScore();
    PutNote(m, 0, 60, 0, 3, 24, 100);
    PutNote(m, 5, 60, 8, 9, 24, 100);
    TrackHideFlags hidden{};
    hidden[5] = true;
    const QByteArray file = exportOf(m, hidden);
    // The hidden track's notes do not count for the song's length either.
    EXPECT_EQ(trackEvents(file, 5), Hex("3CFF2F00"));
    EXPECT_EQ(trackEvents(file, 0), Hex("00C018 00904364 30804300 0CFF2F00"));
}

TEST(MidiExportBytes, TheTempoBytesAreMicrosecondsPerQuarterAndSlowTemposAreHeldAt4) {
    const struct {
        int tempo;
        const char* bytes;
    } cases[] = {{100, "0927C0"}, {60, "0F4240"}, {400, "0249F0"}, {4, "E4E1C0"},
                 {3, "E4E1C0"}, {0, "E4E1C0"}, {-50, "E4E1C0"}, {32767, "000727"}};
    for (const auto& c : cases) {
        ScoreModel m = MakeScore();
        m.Tempo = static_cast<int16_t>(c.tempo);
        EXPECT_EQ(exportOf(m).mid(26, 3).toHex(), Hex(c.bytes).toHex()) << c.tempo;
    }
}

TEST(MidiExportBytes, TheTimeSignatureDenominatorFollowsTheBeatsPerMeasure) {
    const struct {
        int beats;
        int power;
    } cases[] = {{4, 2}, {7, 2}, {8, 3}, {15, 3}, {16, 4}, {20, 4}, {3, 2}, {0, 2}, {-8, 2}, {21, 4}, {999, 4}};
    for (const auto& c : cases) {
        ScoreModel m = MakeScore();
        m.MeasureBeats = static_cast<int16_t>(c.beats);
        const QByteArray file = exportOf(m);
        EXPECT_EQ(file.mid(29, 8), Hex("00FF5804 04") + char(c.power) + Hex("1808")) << c.beats;
    }
}

// Values only a file from elsewhere holds are written as the play sounds
// them, and the file stays valid.
TEST(MidiExportBytes, CellsAndInstrumentsNamingNoKeyAreWrittenAsThePlaySoundsThem) {
    ScoreModel m = MakeScore();
    m.NoteArray.set(0, 0, 500);            // row 500: an onset of no key (its program still goes out)
    m.NoteArray.set(0, 1, -7);
    m.NoteArray.set(0, 2, 10);
    m.InstrumentArray.set(0, 2, 9999);     // a drum key far past 127: silent
    PutNote(m, 1, 10, 0, 0, 24, 300);      // velocity clamped to 127
    PutNote(m, 9, 0, 0, 0, 221, -4);       // drum key 128: silent
    PutNote(m, 11, 0, 0, 0, -3, 50);       // no program: the drum key the track has (none given: 0)
    const QByteArray file = exportOf(m);
    const MidiFileParts parts = SplitChunks(file);
    ASSERT_TRUE(parts.ok);
    for (const QByteArray& chunk : parts.tracks) EXPECT_EQ(HangingNotes(ParseEvents(chunk)), 0);
    EXPECT_EQ(parts.tracks[1], Hex("00C000 30FF2F00"));
    EXPECT_EQ(parts.tracks[2], Hex("00C118 0091757F 0C817500 24FF2F00"));
    EXPECT_EQ(parts.tracks[10], Hex("30FF2F00"));
    EXPECT_EQ(parts.tracks[12], Hex("00990032 0C890000 24FF2F00"));
}

TEST(MidiExportBytes, ALargeScoreIsWrittenWholeWithConsistentChunkLengths) {
    ScoreModel m = MakeScore(kMaxSongLength);
    for (int t = 0; t < 13; ++t)
        for (int c = 0; c + 1 <= kMaxSongLength; c += 2) PutNote(m, t, 40 + t, c, c, t < 8 ? 3 : 130, 100);
    const auto result = ExportMidi(m, kNoneHidden, 10000);
    ASSERT_GT(result.bytes.size(), 32767 * 10);
    const MidiFileParts parts = SplitChunks(result.bytes);
    ASSERT_TRUE(parts.ok);
    ASSERT_EQ(parts.tracks.size(), 14u);
    EXPECT_EQ(parts.declaredTracks, 14);
    const auto events = ParseEvents(parts.tracks[13]);
    EXPECT_EQ(HangingNotes(events), 0);
    EXPECT_EQ(events.back().tick, (result.usedColumns + 1) * 12);
    // The buffer setting grows to hold the song next time.
    EXPECT_TRUE(result.numBytesGrew);
    EXPECT_GT(result.numBytes, result.bytes.size());
}

TEST(MidiExportBytes, TheExportLeavesTheScoreUnchangedAndNumBytesOnlyGrows) {
    ScoreModel m = MakeScore();
    PutNote(m, 0, 60, 0, 1, 24, 100);
    m.ChordArray.set(1, 1, 1);
    const ScoreModel before = m;
    const auto small = ExportMidi(m, kNoneHidden, 10000);
    EXPECT_EQ(m.NoteArray, before.NoteArray);
    EXPECT_EQ(m.ChordArray, before.ChordArray);
    EXPECT_FALSE(small.numBytesGrew);
    EXPECT_EQ(small.numBytes, 10000);
    const auto grown = ExportMidi(m, kNoneHidden, 50);
    EXPECT_EQ(grown.bytes, small.bytes);
    EXPECT_TRUE(grown.numBytesGrew);
    // It is raised after the first chunk that ends beyond it (track 0's)
    // and then holds the rest.
    const qsizetype afterTrack0 = 41 + 8 + SplitChunks(grown.bytes).tracks[1].size();
    EXPECT_EQ(grown.numBytes, afterTrack0 + 1000);
}

TEST(MidiExportBytes, NumBytesSettingTextIsValidated) {
    using zl::midiexport::NumBytesFromSetting;
    EXPECT_EQ(NumBytesFromSetting("10000"), 10000);
    EXPECT_EQ(NumBytesFromSetting(" 250000 "), 250000);
    EXPECT_EQ(NumBytesFromSetting("abc"), 10000);
    EXPECT_EQ(NumBytesFromSetting("-5"), 10000);
    EXPECT_EQ(NumBytesFromSetting("0"), 10000);
    EXPECT_EQ(NumBytesFromSetting("99999999999"), 10000);
}

TEST(MidiExportBytes, DeltaTimesAreStandardVariableLengthQuantities) {
    const struct {
        uint32_t value;
        const char* bytes;
    } cases[] = {{0, "00"}, {12, "0C"}, {127, "7F"}, {128, "8100"}, {8191, "BF7F"},
                 {16384, "818000"}, {32767 * 12, "97FF74"}, {0x0FFFFFFF, "FFFFFF7F"}};
    for (const auto& c : cases) {
        QByteArray out;
        zl::midiexport::AppendVarLen(out, c.value);
        EXPECT_EQ(out.toHex(), Hex(c.bytes).toHex()) << c.value;
    }
    // A note far into a long song: its delta time takes three bytes.
    ScoreModel m = MakeScore(kMaxSongLength);
    PutNote(m, 0, 60, 30000, 30000, 24, 100);
    EXPECT_EQ(trackEvents(exportOf(m), 0).left(7), Hex("95FC40 C018 0090"));
}
