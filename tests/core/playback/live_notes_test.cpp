// Live note output over a model of the test's own: which messages go out, in
// which order, with which bytes, for which cell values and switches.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "core/playback/live_notes.h"

namespace zl {
namespace {

using Calls = std::vector<std::string>;

std::string Hex(uint32_t message) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X %02X %02X", message & 0xFF, (message >> 8) & 0xFF, (message >> 16) & 0xFF);
    return text;
}

// The four effect controllers of an untouched column on channel 0.
constexpr const char* kControllersCh0 = "B0 01 00|B0 0A 40|B0 5B 00|B0 5D 00";

class LiveNotes : public ::testing::Test {
protected:
    void SetUp() override {
        AllocateScore(model);
        io.Send = [this](uint32_t m) { calls.push_back(Hex(m)); };
        io.StrumWait = [this](int ms) { calls.push_back("wait " + std::to_string(ms)); };
        io.PumpIfInput = [this] { calls.push_back("pump"); };
        io.SelectChord = [this](int16_t type) {
            calls.push_back("chord " + std::to_string(type));
            if (const auto o = ChordTypeOffsets(type)) run.ChordIntervals = {(*o)[0], (*o)[1], (*o)[2]};
        };
        io.ChordTicked = [this](int t) { return chordBoxes.count(t) != 0; };
        io.StrumTicked = [this](int t) { return strumBoxes.count(t) != 0; };
        io.TrackHidden = [this](int t) { return hidden.count(t) != 0; };
    }

    live::LiveNoteEnv env() { return {model, run, main, io}; }

    // The calls from `from` on, joined with "|".
    std::string joined(size_t from = 0) const {
        std::string out;
        for (size_t i = from; i < calls.size(); ++i) out += (out.empty() ? "" : "|") + calls[i];
        return out;
    }

    ScoreModel model;
    RunState run;
    MainWindowFields main;
    live::LiveNoteIo io;
    Calls calls;
    std::set<int> chordBoxes, strumBoxes, hidden;
};

TEST_F(LiveNotes, PlainNoteSoundsWithTheVelocityAndEffectsStoredAfterItsColumn) {
    main.PlayColumn = 10;
    model.VolumeArray.set(2, 11, 90);
    model.ModulationArray.set(2, 11, 5);
    model.PanArray.set(2, 11, 100);
    model.ReverbArray.set(2, 11, 30);
    model.ChorusArray.set(2, 11, 40);
    live::StartNote(env(), 67, 2);
    EXPECT_EQ(joined(), "B2 01 05|B2 0A 64|B2 5B 1E|B2 5D 28|92 3C 5A");
    EXPECT_EQ(model.TrackVolume.get(2), 90);

    // The chord box alone scales the root and adds no tones.
    calls.clear();
    chordBoxes = {2};
    live::StartNote(env(), 67, 2);
    EXPECT_EQ(joined(4), "92 3C 48");  // 90 x 0.8 = 72
    EXPECT_EQ(model.TrackVolume.get(2), 72);
}

TEST_F(LiveNotes, MajorChordNoteSoundsRootThenTonesAtEightyPercentEach) {
    main.PlayColumn = 4;
    model.ChordArray.set(1, 4, 1);  // track 0, Major
    live::StartNote(env(), 67, 0);
    EXPECT_EQ(joined(), std::string(kControllersCh0) + "|90 3C 66|chord 1|90 40 52|90 43 52|90 48 52");
    EXPECT_EQ(model.TrackVolume.get(0), 127);

    calls.clear();
    strumBoxes = {0};
    live::StartNote(env(), 67, 0);
    EXPECT_EQ(joined(4), "90 3C 66|chord 1|wait 45|90 40 52|wait 35|90 43 52|wait 35|90 48 52");
}

TEST_F(LiveNotes, EachChordTypeSendsItsTonesAndDropsKeysOutOfRange) {
    struct Case {
        const char* name;
        int16_t type;
        int16_t row;
        std::string notes;  // after the controllers and the chord choice
    };
    const Case cases[] = {
        {"minor", 2, 67, "90 3C 66|90 3F 52|90 43 52|90 48 52"},
        {"minor 7th -5", 5, 67, "90 3C 66|90 3F 52|90 42 52|90 46 52"},
        {"2 octave combo: only the octave below", 6, 67, "90 3C 66|90 30 52"},
        {"3 octave combo: below and above", 7, 67, "90 3C 66|90 30 52|90 48 52"},
        {"root 120 + major: 132 is not sent", 1, 7, "90 78 66|90 7C 52|90 7F 52"},
        {"root 5 + octave below: -7 is not sent", 6, 122, "90 05 66"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        model.ChordArray.set(1, 0, c.type);
        model.TrackVolume.set(0, 127);
        live::StartNote(env(), c.row, 0);
        ASSERT_GE(calls.size(), 5u);
        std::string notes;
        for (size_t i = 4; i < calls.size(); ++i)
            if (calls[i].rfind("chord", 0) != 0) notes += (notes.empty() ? "" : "|") + calls[i];
        EXPECT_EQ(notes, c.notes);
    }
}

TEST_F(LiveNotes, PercussionGoesToChannelTenWithTheDrumKeyAndRowNineEffects) {
    live::ChangeInstrument(env(), 128, 8);
    EXPECT_TRUE(calls.empty());  // a percussion sound sends no program
    EXPECT_TRUE(model.TrackIsPercussion.get(8));
    EXPECT_EQ(model.TrackDrumKey.get(8), 35);

    model.ModulationArray.set(9, 1, 7);  // row 9, not row 8, carries the effects
    model.ModulationArray.set(8, 1, 99);
    model.VolumeArray.set(8, 1, 100);
    model.ChordArray.set(9, 0, 1);  // a mark never adds tones on channel 10
    live::StartNote(env(), 42, 8);
    EXPECT_EQ(joined(), "B9 01 07|B9 0A 40|B9 5B 00|B9 5D 00|99 23 64");

    // Tracks 8 to 12 become percussion by playing, even without a sound.
    calls.clear();
    model.TrackDrumKey.set(11, 40);
    live::StartNote(env(), 42, 11);
    EXPECT_TRUE(model.TrackIsPercussion.get(11));
    EXPECT_EQ(calls.back(), "99 28 7F");
}

TEST_F(LiveNotes, ChangeInstrumentSendsBankSelectAndProgramInOrder) {
    model.TrackIsPercussion.set(3, true);
    live::ChangeInstrument(env(), 24, 3);
    EXPECT_EQ(joined(), "B3 00 00|B3 20 00|C3 18 00");
    EXPECT_FALSE(model.TrackIsPercussion.get(3));

    calls.clear();
    live::ChangeInstrument(env(), 174, 3);  // key 81
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(model.TrackDrumKey.get(3), 81);
    // A track that has no channel and a program below 0 send nothing of their own.
    live::ChangeInstrument(env(), 5, 16);
    live::ChangeInstrument(env(), -3, 2);
    EXPECT_EQ(joined(), "B2 00 00|B2 20 00");
}

TEST_F(LiveNotes, StopNoteReleasesTheToneOffsWhenAMarkOrTheChordBoxCallsForThem) {
    struct Case {
        const char* name;
        int markColumn;  // -1 for none
        bool chordBox;
        ChordOffsets intervals;
        std::string expected;
    };
    const Case cases[] = {
        {"plain note", -1, false, {4, 7, 12}, "84 3C 00"},
        {"mark in the stop column", 10, false, {4, 7, 12}, "84 3C 00|84 40 00|84 43 00|84 48 00|pump"},
        {"mark in the note's last column", 9, false, {4, 7, 12}, "84 3C 00|84 40 00|84 43 00|84 48 00|pump"},
        {"chord box, zero and negative offsets", -1, true, {-12, 0, -1}, "84 3C 00|84 30 00|84 3C 00|84 3B 00|pump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        model.ChordArray.fillRow(5, 0);
        if (c.markColumn >= 0) model.ChordArray.set(5, c.markColumn, 3);
        chordBoxes.clear();
        if (c.chordBox) chordBoxes = {4};
        run.ChordIntervals = {c.intervals[0], c.intervals[1], c.intervals[2]};
        main.PlayColumn = 10;
        main.NoteTrackArgument = 4;
        live::StopNote(env(), 67);
        EXPECT_EQ(joined(), c.expected);
    }
}

TEST_F(LiveNotes, PreviewUsesThePressedColumnAndTheIntervalsInForce) {
    main.FirstVisibleColumn = 20;
    main.MouseColumn = 3;  // pressed column 23, effects in 24
    main.NoteTrackArgument = 1;
    model.TrackVolume.set(1, 100);
    model.PanArray.set(1, 24, 10);
    model.ChordArray.set(2, 23, 2);
    run.ChordIntervals = {4, 7, -1};  // chosen earlier; the mark's type is not looked up
    live::StartNoteBtnDn(env(), 67);
    // 100 x 0.85 = 85 for the root, 85 x 0.65 = 55.25 -> 55 for the tones.
    EXPECT_EQ(joined(), "B1 01 00|B1 0A 0A|B1 5B 00|B1 5D 00|91 3C 55|91 40 37|91 43 37");
    EXPECT_EQ(model.TrackVolume.get(1), 127);

    // The release looks only one column left of the released cell.
    calls.clear();
    main.MouseColumn = 4;  // released on 24: the mark at 23 counts
    live::StopNoteBtnUp(env(), 67);
    EXPECT_EQ(joined(), "81 3C 00|81 40 00|81 43 00|81 3B 00");
    calls.clear();
    main.MouseColumn = 3;  // released on 23: the mark at 22 is none
    live::StopNoteBtnUp(env(), 67);
    EXPECT_EQ(joined(), "81 3C 00");
}

TEST_F(LiveNotes, StopShownTracksReleasesEveryShownTracksNoteInThePressedColumn) {
    main.FirstVisibleColumn = 10;
    main.PreviewColumn = 2;  // column 12
    for (int t : {0, 1, 2, 3, 8}) model.TrackUsed.set(t, -1);
    model.NoteArray.set(0, 12, 1060);  // held: row 60, instrument of this cell
    model.InstrumentArray.set(0, 12, 5);
    model.NoteArray.set(1, 12, 0);  // row 0 is passed over
    model.NoteArray.set(2, 12, 70);  // hidden
    hidden = {2};
    model.NoteArray.set(4, 12, 70);  // not in use
    model.NoteArray.set(8, 12, 43);
    model.InstrumentArray.set(8, 12, 130);
    live::StopShownTracks(env());
    EXPECT_EQ(joined(), "B0 00 00|B0 20 00|C0 05 00|80 43 00|89 25 00");
    EXPECT_EQ(main.NoteTrackArgument, 8);
}

TEST_F(LiveNotes, ValuesFromDamagedFilesNeverReachTheOutputOutOfRange) {
    // A track without a channel sends nothing at all.
    live::StartNote(env(), 60, 16);
    main.NoteTrackArgument = -1;
    live::StartNoteBtnDn(env(), 60);
    live::StopNote(env(), 60);
    EXPECT_TRUE(calls.empty());

    // A row without a key sends the controllers only; an odd velocity and
    // controller value are brought into range; columns past the score are
    // read as nothing and skipped.
    model.VolumeArray.set(0, 1, 500);
    model.PanArray.set(0, 1, -20);
    live::StartNote(env(), 200, 0);
    EXPECT_EQ(joined(), "B0 01 00|B0 0A 00|B0 5B 00|B0 5D 00");
    calls.clear();
    live::StartNote(env(), 60, 0);
    EXPECT_EQ(calls.back(), "90 43 7F");
    calls.clear();
    main.PlayColumn = static_cast<int16_t>(model.SongLength);
    live::StartNote(env(), 60, 0);
    EXPECT_EQ(joined(), "90 43 7F");  // no effect cells after the last column
}

// A strum wait ends at the first reading of the high-resolution counter that
// is its full length after the start, whatever part of a millisecond it
// starts in.
TEST(LiveStrumWait, LastsItsFullLengthOnTheHighResolutionCounter) {
    const struct {
        int ms;
        int64_t startNs, stepNs;  // the counter's first reading and its advance per reading
    } cases[] = {
        {live::kFirstStrumMs, 10'900'000, 700'000},  // started late in a millisecond
        {live::kNextStrumMs, 10'100'000, 250'000},
        {live::kNextStrumMs, 0, 5'000'000},
    };
    ASSERT_EQ(clock::CounterFrequency(), 1'000'000'000);
    for (const auto& c : cases) {
        int64_t next = c.startNs, last = -1;
        clock::SetFakeCounter([&] {
            last = next;
            next += c.stepNs;
            return last;
        });
        live::StrumWait(c.ms);
        clock::SetFakeCounter(nullptr);
        const int64_t waitedNs = last - c.startNs;
        EXPECT_GE(waitedNs, c.ms * 1'000'000LL) << c.ms << " ms from " << c.startNs;
        EXPECT_LT(waitedNs, c.ms * 1'000'000LL + c.stepNs) << c.ms << " ms from " << c.startNs;
    }
    // On the real clock, too, never shorter.
    for (int ms : {live::kFirstStrumMs, live::kNextStrumMs}) {
        const auto start = std::chrono::steady_clock::now();
        live::StrumWait(ms);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms));
    }
    live::StrumWait(-5);  // nothing to wait for
}

}  // namespace
}  // namespace zl
