// The synthesizer's chord and release stages through a recording output:
// which notes go out for each mode and chord type, the strum's waits on a
// fake clock, and when a release resets the output.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/synth/synth_chords.h"

namespace zl::synthchords {
namespace {

using namespace std::chrono_literals;

// setMode turns these into the panel's two flags. kSingle clears both flags.
enum Mode { kSingle, kOnSpaceBar, kAlways };

// Every output call goes into one '|'-joined string, and time moves only when the strum naps.
class SynthChords : public ::testing::Test {
protected:
    void SetUp() override {
        io.Send = [this](uint32_t m) {
            // The status sits in the high nibble of byte 0, the channel in its low nibble, the
            // note in bits 8–15 and the velocity in bits 16–23. A note-on must carry velocity 100,
            // a note-off 0, and both must use the fixture's channel.
            const int status = m & 0xF0, note = (m >> 8) & 0xFF, velocity = (m >> 16) & 0xFF;
            EXPECT_EQ(m & 0x0F, uint32_t(channel));
            EXPECT_EQ(velocity, status == 0x90 ? 100 : 0);
            record((status == 0x90 ? "on " : "off ") + std::to_string(note));
            // The send times let the strum tests measure the gap between tones.
            sendTimes.push_back(now);
        };
        io.ResetOutput = [this] { record("reset"); };
        io.PaintSounding = [this](int k) { record("paint " + std::to_string(k)); };
        io.Repaint = [this](int k) { record("repaint " + std::to_string(k)); };
        // A clock that only moves while the strum idles, and then overshoots:
        // every nap sleeps 7 ms whatever it was asked for.
        io.wait.Now = [this] { return now; };
        // Each nap overshoots to 7 ms, so a wait ends at most 7 ms past its delay. The strum test
        // checks the gap against delay + 7 ms.
        io.wait.Nap = [this](std::chrono::nanoseconds) { now += 7ms; };
        io.wait.PumpIfInput = [this] { ++pumps; };
        // -1 turns quitting off. Otherwise Quitting answers true once the pump count passes
        // quitAfterPumps.
        io.wait.Quitting = [this] { return quitAfterPumps >= 0 && pumps > quitAfterPumps; };
    }

    void setMode(Mode m) {
        panel.spaceBarChords = m == kOnSpaceBar;
        panel.alwaysChords = m == kAlways;
    }
    // Built on each call from the fixture's current fields, so changes a test makes before a stage
    // are seen by it.
    ChordEnv env() { return {panel, keyboard, transpose, channel, words, io}; }
    // A key press: the root's word, as the key's own note-on leaves it, then
    // the chord stage.
    void press(int key) {
        // The root's entry in words must be set before ChordStage reads it, as the key's own
        // note-on would leave it.
        words[0] = NoteWord(key, transpose, 0);
        ChordStage(env(), key);
    }
    void record(const std::string& call) {
        if (!calls.empty()) calls += '|';
        calls += call;
    }
    // Hands back and clears the record, so each check sees only the calls since the last take.
    std::string take() { return std::exchange(calls, std::string()); }

    ChordPanel panel;
    KeyboardChordState keyboard;
    int16_t transpose = 0;
    int16_t channel = 3;
    NoteWords words{};
    ChordIo io;
    std::string calls;
    std::chrono::nanoseconds now{};
    std::vector<std::chrono::nanoseconds> sendTimes;
    int pumps = 0;
    int quitAfterPumps = -1;
};

// Inclusive range. Repaints(0, 14) lists 15 keys, while Repaints(40, 43) stops at the last key,
// 43.
std::string Repaints(int from, int to) {
    std::string out;
    for (int k = from; k <= to; ++k) {
        if (!out.empty()) out += '|';
        out.append("repaint ").append(std::to_string(k));
    }
    return out;
}

TEST_F(SynthChords, ModesAndChordTypesNoteByNote) {
    struct Case {
        const char* name;
        Mode mode;
        const char* chord;
        int key;
        int16_t transpose;
        std::string press, release;
    };
    // Key 0 sounds 36, and Major adds 40, 43 and 48, painting keys 4, 7 and 12. Key 40 sounds 76,
    // so its octave, 88, would need key 52 and gets no paint. At transpose 40 the root is 116, and
    // the top tone, 128, is dropped. At transpose -40 the root is -4, and its tones -1, 3 and 8
    // lose -1. The root -4 gets no note-off on release either.
    const Case cases[] = {
        {"single notes: the root alone, nothing repainted", kSingle, "1", 0, 0, "", ""},
        {"mode 2 with the space bar up: the root alone", kOnSpaceBar, "1", 0, 0, "", Repaints(0, 14)},
        {"chord index 0: the root alone", kAlways, "0", 0, 0, "", Repaints(0, 14)},
        {"Major on key 0", kAlways, "1", 0, 0, "paint 4|paint 7|paint 12|on 40|on 43|on 48",
         "off 36|repaint 0|off 40|off 43|off 48|" + Repaints(0, 14)},
        {"Major 9th sends its root again first", kAlways, "8", 0, 0,
         "paint 4|paint 7|paint 11|paint 14|on 36|on 40|on 43|on 47|on 50",
         "off 36|repaint 0|off 40|off 43|off 47|off 50|" + Repaints(0, 14)},
        {"Octave on key 40: key 52 does not exist", kAlways, "10", 40, 0, "on 88",
         "off 76|repaint 40|off 88|" + Repaints(40, 43)},
        {"tones above 127 are not sent", kAlways, "1", 40, 40, "on 120|on 123",
         "off 116|repaint 40|off 120|off 123|" + Repaints(40, 43)},
        {"tones below 0 are not sent", kAlways, "2", 0, -40, "paint 3|paint 7|paint 12|on 3|on 8",
         "repaint 0|off 3|off 8|" + Repaints(0, 14)},
    };
    // The fixture is shared by all rows, and press resets words[0] each time.
    for (const Case& c : cases) {
        setMode(c.mode);
        panel.chordIndex = QString::fromLatin1(c.chord);
        transpose = c.transpose;
        press(c.key);
        EXPECT_EQ(take(), c.press) << c.name << ": press";
        ChordReleaseStage(env(), c.key);
        EXPECT_EQ(take(), c.release) << c.name << ": release";
    }
}

TEST_F(SynthChords, StrumGoesDownToTheRootWithWaitsNoShorterThanTheDelay) {
    struct Case {
        const char* name;
        Mode mode;
        const char* chord;
        bool strumBox;
        const char* strumValue;
        int delayMs;
        std::string notes;
    };
    const Case cases[] = {
        {"Major, strum box, 30 ms", kAlways, "1", true, "3", 30, "on 48|on 43|on 40|on 36"},
        {"Minor 9th, 110 ms", kAlways, "9", true, "11", 110, "on 50|on 46|on 43|on 39|on 36"},
        {"Octave strummed by the held space bar", kOnSpaceBar, "10", false, "1", 10, "on 48|on 36"},
    };
    for (const Case& c : cases) {
        setMode(c.mode);
        panel.chordIndex = QString::fromLatin1(c.chord);
        panel.strum = c.strumBox;
        panel.strumValue = QString::fromLatin1(c.strumValue);
        // Held space bar state "32" stands in for the strum box in the third row. The other rows
        // start from a default keyboard state.
        keyboard = c.strumBox ? KeyboardChordState{} : KeyboardChordState{QStringLiteral("32"), 32};
        // Cleared so the record holds only notes.
        io.PaintSounding = nullptr;
        sendTimes.clear();
        pumps = 0;
        press(0);
        EXPECT_EQ(take(), c.notes) << c.name;
        EXPECT_GT(pumps, 0) << c.name << ": the waits handle input";
        for (size_t i = 1; i < sendTimes.size(); ++i) {
            const auto gap = sendTimes[i] - sendTimes[i - 1];
            EXPECT_GE(gap, std::chrono::milliseconds(c.delayMs)) << c.name << ", tone " << i;
            EXPECT_LT(gap, std::chrono::milliseconds(c.delayMs) + 7ms) << c.name << ", tone " << i;
        }
    }
}

// The nested press rewrites words[1] during the first wait, after 48 and before 43 is sent. The
// third tone then goes out as 45 instead of 40, so the strum reads each word only when it sends
// it.
TEST_F(SynthChords, AStrumSendsWhatANestedPressLeftInTheWords) {
    setMode(kAlways);
    panel.chordIndex = QStringLiteral("1");
    panel.strum = true;
    io.PaintSounding = nullptr;
    io.wait.PumpIfInput = [this] {
        if (pumps++ == 0) words[1] = NoteWord(5, 0, 4);  // a press of key 5 ran inside the wait
    };
    press(0);
    EXPECT_EQ(take(), "on 48|on 43|on 45|on 36");
}

TEST_F(SynthChords, QuittingEndsTheStrum) {
    setMode(kAlways);
    panel.chordIndex = QStringLiteral("1");
    panel.strum = true;
    io.PaintSounding = nullptr;
    // Quitting answers true from the second pump on, so only the top tone, 48, is sent.
    quitAfterPumps = 1;
    press(0);
    EXPECT_EQ(take(), "on 48");
}

TEST_F(SynthChords, AReleaseResetsTheOutputOnlyForAStrumWithTheKnobMoved) {
    struct Case {
        const char* name;
        Mode mode;
        bool strumBox;
        double knobLeft;
        const char* spaceState;
        int resets;
    };
    // Only a knob away from rest (300 rather than 15) with the strum active resets: the strum box
    // in mode 3, or mode 2 with space state "32".
    const Case cases[] = {
        {"knob at rest", kAlways, true, 15, "", 0},
        {"no strum box", kAlways, false, 300, "", 0},
        {"mode 3", kAlways, true, 300, "", 1},
        {"mode 2 with the space bar held", kOnSpaceBar, true, 300, "32", 1},
        {"mode 2 with the space bar up", kOnSpaceBar, true, 300, "0", 0},
        {"single notes", kSingle, true, 300, "32", 0},
    };
    // Cleared so repaints do not crowd the record. The loop below counts only "reset" entries.
    io.Repaint = nullptr;
    for (const Case& c : cases) {
        setMode(c.mode);
        panel.chordIndex = QStringLiteral("1");
        panel.strum = c.strumBox;
        panel.strumKnobLeft = c.knobLeft;
        keyboard.spaceChordState = QString::fromLatin1(c.spaceState);
        ChordReleaseStage(env(), 0);
        const std::string sent = take();
        int resets = 0;
        for (size_t at = sent.find("reset"); at != std::string::npos; at = sent.find("reset", at + 1)) ++resets;
        EXPECT_EQ(resets, c.resets) << c.name;
    }
}

}  // namespace
}  // namespace zl::synthchords
