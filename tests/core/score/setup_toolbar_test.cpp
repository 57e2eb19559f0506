// The Setup toolbar's rules: slider values from the knob's place, the tempo
// that follows the beats per measure, the song length's bounds, the stored
// values it reads back, its chord rows, and what its channel reset and
// effect sync send and write.
#include <gtest/gtest.h>

#include <vector>

#include "core/score/setup_toolbar.h"
#include "platform/midi/midi_message.h"

namespace zl {
namespace {

using namespace setupbar;

// Each case gives a knob place as a fraction of the slider's travel, 0 at one end and 1 at the
// other.
TEST(SetupToolbarSliders, KnobFractionsGiveTheSliderValues) {
    const struct {
        const char* name;
        int (*value)(double);
        double f;
        int expected;
    } cases[] = {
        {"tempo far left", TempoFromFraction, 0.0, 0},
        {"tempo far right", TempoFromFraction, 1.0, 500},
        {"tempo start place", TempoFromFraction, 0.2, 100},
        {"tempo half rounds 62.5 to even", TempoFromFraction, 0.5, 248},
        {"tempo 1.5 rounds up to even", TempoFromFraction, 0.012, 8},
        {"tempo 0.5 rounds down to even", TempoFromFraction, 0.004, 0},
        {"beats top", BeatsFromFraction, 0.0, 4},
        {"beats bottom", BeatsFromFraction, 1.0, 16},
        {"beats just above bottom", BeatsFromFraction, 0.99, 15},
        {"beats middle", BeatsFromFraction, 0.5, 10},
        {"effect top", ZeroTo127FromFraction, 0.0, 0},
        {"effect bottom", ZeroTo127FromFraction, 1.0, 127},
        {"effect rounds down", ZeroTo127FromFraction, 0.5, 63},
        {"pan top", PanFromFraction, 0.0, -64},
        {"pan middle", PanFromFraction, 0.5, 0},
        {"pan bottom shows +64", PanFromFraction, 1.0, 64},
        {"a place outside the travel stays on the track", TempoFromFraction, 1.5, 500},
    };
    // Tempo is a whole number of fours: 0.5 × 125 = 62.5 rounds to the even 62, times 4 is 248;
    // 0.012 gives 1.5, then 2, then 8. Beats run 4 to 16 and are not rounded to nearest (0.99
    // gives 15, not 16); effects run 0 to 127 with 0.5 giving 63; pan runs -64 to 64; a place past
    // 1 is held at the end.
    for (const auto& c : cases) EXPECT_EQ(c.value(c.f), c.expected) << c.name;
    // Every one of 1001 evenly spaced places gives a multiple of 4.
    for (int step = 0; step <= 1000; ++step) EXPECT_EQ(TempoFromFraction(step / 1000.0) % 4, 0) << step;
    // The knob placed for a number of beats gives that number back.
    for (int beats = 4; beats <= 16; ++beats) EXPECT_EQ(BeatsFromFraction(FractionFromBeats(beats)), beats) << beats;
    // Beat counts outside 4 to 16 give the ends of the travel.
    EXPECT_EQ(FractionFromBeats(2), 0.0);
    EXPECT_EQ(FractionFromBeats(40), 1.0);
}

TEST(SetupToolbarTempo, BeatsPerMeasureRescaleTheTempo) {
    const struct {
        const char* name;
        int16_t tempo, oldBeats;
        double newBeats;
        std::optional<int16_t> expected;
    } cases[] = {
        {"4 to 8 doubles", 100, 4, 8, 200},
        {"8 to 4 halves", 200, 8, 4, 100},
        {"rounded half to even", 10, 4, 5, 12},  // 12.5
        {"rounded up", 99, 4, 7, 173},           // 173.25
        {"tempo 0 stays", 0, 4, 8, std::nullopt},
        {"no old beats stays", 100, 0, 8, std::nullopt},
        {"a tempo past 16 bits stays", 30000, 4, 16, std::nullopt},
    };
    // The new tempo is tempo × newBeats ÷ oldBeats, rounded half to even: 10 × 5 ÷ 4 = 12.5 gives
    // 12 and 99 × 7 ÷ 4 = 173.25 gives 173. A tempo of 0, old beats of 0 or a result past int16
    // (30000 × 16 ÷ 4 = 120000) give no value.
    for (const auto& c : cases) EXPECT_EQ(RescaledTempo(c.tempo, c.oldBeats, c.newBeats), c.expected) << c.name;
}

TEST(SetupToolbarSongLength, AddAndSubtStayWithinTheViewsAndSixteenBitColumns) {
    const struct {
        const char* name;
        double total, step;
        int sign;
        int32_t expected;
    } cases[] = {
        {"add", 1000, 100, +1, 1100},
        {"subtract", 1000, 100, -1, 900},
        {"rounded half to even", 1000, 0.5, +1, 1000},
        {"below the views", 200, 100, -1, kMinSongLength},
        {"below zero", 100, 5000, -1, kMinSongLength},
        {"past 16-bit columns", 32700, 100, +1, kMaxSongLength},
        {"far past", 1e12, 1e12, +1, kMaxSongLength},
    };
    // The new length is total plus sign × step, rounded half to even (1000.5 gives 1000), then
    // clamped: 200 - 100 = 100 and 100 - 5000 give the minimum, 32700 + 100 = 32800 and 2e12 the
    // maximum.
    for (const auto& c : cases) EXPECT_EQ(SongLengthAfter(c.total, c.step, c.sign), c.expected) << c.name;
}

TEST(SetupToolbarSettings, StoredValuesOutsideTheirRangeReadAsDefaults) {
    const struct {
        const char* text;
        int16_t beats, rowHeight, guides;
    } cases[] = {
        {"8", 8, 8, 1},     {"4", 4, 4, 1},       {"16", 16, 16, 1},  {"3", 4, 3, 1},  {"17", 4, 8, 1},
        {"2", 4, 2, 1},     {"1", 4, 8, 1},       {"0", 4, 8, 0},     {"-5", 4, 8, 1}, {"", 4, 8, 1},
        {"abc", 4, 8, 1},   {"99999999", 4, 8, 1}, {"12.4", 12, 12, 1},
    };
    // Beats accept 4 to 16, else 4; row heights accept 2 to 16, else 8, so "1", "0" and "17" give
    // 8; of these texts only "0" gives 0 guides. "12.4" reads as 12, and text that does not parse
    // gives the defaults.
    for (const auto& c : cases) {
        EXPECT_EQ(BeatsFromSetting(c.text), c.beats) << c.text;
        EXPECT_EQ(RowHeightFromSetting(c.text), c.rowHeight) << c.text;
        EXPECT_EQ(GuidesFromSetting(c.text), c.guides) << c.text;
    }
}

TEST(SetupToolbarChords, RowsNameTheScoreModelsChordTypes) {
    for (int row = 0; row < static_cast<int>(kChordRows.size()); ++row) {
        // The chord mark written for row r is r + 1.
        EXPECT_EQ(ChordRowMark(row), row + 1);
        // Row r is chord type r + 1 of the score model, with the same tones.
        EXPECT_EQ(ChordRowOffsets(row), ChordTypeOffsets(row + 1)) << row;
    }
    // Rows -1, 7 and 100 lie outside the toolbar's chord rows: mark 0 and no offsets.
    for (int row : {-1, 7, 100}) {
        EXPECT_EQ(ChordRowMark(row), 0) << row;
        EXPECT_FALSE(ChordRowOffsets(row)) << row;
    }
}

// A small score, with a grid one column longer than the song and a cell
// there that no toolbar write may reach.
ScoreModel smallScore() {
    ScoreModel m;
    m.SongLength = 20;
    AllocateScore(m);
    // AllocateScore gives columns 0 to 20; growing these grids to 22 columns adds only column 21,
    // filled with 99, which lies past the song and must survive every write below.
    for (Grid* g : {&m.ChordArray, &m.VolumeArray, &m.ModulationArray, &m.PanArray}) g->resize(m.SongLength + 2, 99);
    return m;
}

TEST(SetupToolbarScoreRows, ChordMarksAndVelocitiesFillTheSongOfOneTrack) {
    ScoreModel m = smallScore();
    // Mark 5 for track 2 goes to chord row 3 in every column 0 to SongLength.
    WriteChordMarks(m, 2, 5);
    FillTrackVelocity(m, 4, 90);
    for (int c = 0; c <= m.SongLength; ++c) {
        EXPECT_EQ(m.ChordArray.get(3, c), 5) << c;  // track 2's marks in row 3
        EXPECT_EQ(m.ChordArray.get(2, c), 0) << c;
        EXPECT_EQ(m.VolumeArray.get(4, c), 90) << c;
        // Other rows keep the allocation's empty values: 0 for chord marks, kDefaultVelocity for
        // velocity.
        EXPECT_EQ(m.VolumeArray.get(3, c), kDefaultVelocity) << c;
    }
    EXPECT_EQ(m.ChordArray.get(3, m.SongLength + 1), 99) << "past the song";
    EXPECT_EQ(m.VolumeArray.get(4, m.SongLength + 1), 99) << "past the song";

    // Tracks without chord rows or out of the table are skipped.
    const ScoreModel before = m;
    // Tracks 8 and 12 have no chord row, so they are skipped along with -1 and 40; for velocity,
    // 13 and up and -1 are skipped.
    for (int t : {-1, 8, 12, 40}) WriteChordMarks(m, t, 3);
    for (int t : {-1, 13, 40}) FillTrackVelocity(m, t, 3);
    EXPECT_EQ(m.ChordArray, before.ChordArray);
    EXPECT_EQ(m.VolumeArray, before.VolumeArray);
}

std::vector<std::string> decoded(const std::vector<uint32_t>& sent) {
    std::vector<std::string> out;
    // Turns each packed message into the log's text form ("short B3 0A 40"); a message
    // DecodeShortMsg cannot read is left out.
    for (uint32_t m : sent)
        if (const auto d = midi::DecodeShortMsg(m)) out.push_back(midi::LogShort(*d));
    return out;
}

TEST(SetupToolbarChannels, ResetSetsEveryTrackChannelAndSendsItsMessagesInOrder) {
    CheckedArray<ChannelRecord, kTableSize> table;
    // Every entry starts with 9s and 1s so the reset's writes stand out, and entries 13 up show
    // what it leaves alone.
    for (int c = 0; c < kTableSize; ++c) table.set(c, ChannelRecord{"keep", 9, 9, 9, 9, 9, 9, 1, 1});
    std::vector<uint32_t> sent;
    // Program 24 for tracks 0 to 7 and 130 for tracks 8 to 12, as the records checked below show;
    // the lambda collects the messages in the order they are sent.
    ResetChannels(table, 24, 130, [&](uint32_t m) { sent.push_back(m); });

    std::vector<std::string> expected;
    // For each track 0 to 12, on its own channel: a program change carrying 0x18 (24), then pan
    // 64, reverb 0, chorus 0 and modulation 0; channels 10 to 12 print as A to C.
    for (int t = 0; t <= 12; ++t) {
        const QString ch = QString::number(t, 16).toUpper();
        for (const QString& line : {QString("short C%1 18 00").arg(ch), QString("short B%1 0A 40").arg(ch),
                                    QString("short B%1 5B 00").arg(ch), QString("short B%1 5D 00").arg(ch),
                                    QString("short B%1 01 00").arg(ch)})
            expected.push_back(line.toStdString());
        // After the reset the record keeps its name and holds the program, 100, pan 64 and zeros
        // in the rest.
        const ChannelRecord want{"keep", static_cast<int16_t>(t < 8 ? 24 : 130), 100, 64, 0, 0, 0, 0, 0};
        EXPECT_EQ(table.get(t), want) << t;
    }
    EXPECT_EQ(decoded(sent), expected);
    // Channels 13 to 15 are the synthesizer's alone.
    for (int c = 13; c < kTableSize; ++c) EXPECT_EQ(table.get(c).Program, 9) << c;
}

TEST(SetupToolbarChannels, EffectsAreStoredAsShownPlusPanOffsetAndSentClampedByTheOutput) {
    const struct {
        const char* name;
        int controller, shown;
        int16_t ChannelRecord::*field;
        int16_t stored;
        const char* sent;
    } cases[] = {
        {"modulation", kModulation, 100, &ChannelRecord::Modulation, 100, "short B3 01 64"},
        {"reverb", kReverb, 127, &ChannelRecord::Reverb, 127, "short B3 5B 7F"},
        {"chorus", kChorus, 0, &ChannelRecord::Chorus, 0, "short B3 5D 00"},
        {"pan centre", kPan, 0, &ChannelRecord::Pan, 64, "short B3 0A 40"},
        {"pan top", kPan, -64, &ChannelRecord::Pan, 0, "short B3 0A 00"},
        // The pan track's bottom stores 128; the output sends 127.
        {"pan bottom", kPan, 64, &ChannelRecord::Pan, 128, "short B3 0A 7F"},
    };
    for (const auto& c : cases) {
        ChannelRecord r;
        std::vector<uint32_t> sent;
        // On channel 3, modulation, reverb and chorus store the shown value; pan stores shown + 64
        // (0 → 64, -64 → 0, 64 → 128), and the sent message carries at most 127.
        ApplyEffect(r, 3, c.controller, c.shown, [&](uint32_t m) { sent.push_back(m); });
        EXPECT_EQ(r.*c.field, c.stored) << c.name;
        EXPECT_EQ(decoded(sent), std::vector<std::string>{c.sent}) << c.name;
    }
    ChannelRecord r;
    std::vector<uint32_t> sent;
    // Controller 7 is none of the four: the record stays default and nothing is sent.
    ApplyEffect(r, 3, 7, 100, [&](uint32_t m) { sent.push_back(m); });
    EXPECT_EQ(r, ChannelRecord{});
    EXPECT_TRUE(sent.empty());
}

TEST(SetupToolbarChannels, ChannelEffectsReplaceTheTracksPerNoteEffects) {
    ScoreModel m = smallScore();
    // A per-note modulation value that the copy must overwrite.
    m.ModulationArray.set(5, 3, 77);
    const ChannelRecord r{"", 0, 100, 100, 20, 30, 40, 0, 0};
    // Writes the record's modulation 40, pan 100, reverb 20 and chorus 30 into track 5's rows in
    // columns 0 to SongLength.
    CopyChannelEffects(m, 5, r);
    for (int c = 0; c <= m.SongLength; ++c) {
        EXPECT_EQ(m.ModulationArray.get(5, c), 40) << c;
        EXPECT_EQ(m.PanArray.get(5, c), 100) << c;
        EXPECT_EQ(m.ReverbArray.get(5, c), 20) << c;
        EXPECT_EQ(m.ChorusArray.get(5, c), 30) << c;
        // Track 4's row keeps the allocation's default.
        EXPECT_EQ(m.ModulationArray.get(4, c), kDefaultModulation) << c;
    }
    EXPECT_EQ(m.PanArray.get(5, m.SongLength + 1), 99) << "past the song";
    const ScoreModel before = m;
    // Channels -1, 13 and 99 have no track row to write and are skipped.
    for (int channel : {-1, 13, 99}) CopyChannelEffects(m, channel, r);
    EXPECT_EQ(m.ModulationArray, before.ModulationArray);
}

}  // namespace
}  // namespace zl
