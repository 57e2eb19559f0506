// The on-screen keyboard's notes: the repeat guard of held keys, the mouse's
// press and release, and the octave shift's clamp.
#include <gtest/gtest.h>

#include <vector>

#include "core/synth/keyboard_notes.h"

namespace zl::synth {
namespace {

struct Rig {
    std::vector<uint32_t> sent;
    std::vector<int> red, rest;
    KeyboardIo io{{[this](uint32_t m) { sent.push_back(m); }, {}},
                  [this](int k) { red.push_back(k); },
                  [this](int k) { rest.push_back(k); },
                  {}};
};

bool down(SynthKeyState& s, int key) {
    int row = 0;
    return AcceptKeyDown(s, key, row);
}
void up(SynthKeyState& s, int key) { RecordKeyUp(s, key); }

TEST(RepeatGuard, HeldKeySoundsOnceUntilReleased) {
    SynthKeyState s;
    EXPECT_TRUE(down(s, 5));
    EXPECT_FALSE(down(s, 5));  // auto-repeat
    EXPECT_FALSE(down(s, 5));
    up(s, 5);
    EXPECT_TRUE(down(s, 5));
    EXPECT_FALSE(down(s, kNoKey));
}

TEST(RepeatGuard, SequencesOfKeys) {
    // Key 5 held, key 7 pressed, key 5 released: 7 still counts as held.
    SynthKeyState s;
    EXPECT_TRUE(down(s, 5));
    EXPECT_TRUE(down(s, 7));
    up(s, 5);
    EXPECT_FALSE(down(s, 7));
    up(s, 7);
    EXPECT_TRUE(down(s, 7));
}

TEST(RepeatGuard, ReleaseAboveTheKeysStandsForTheTypedKey) {
    SynthKeyState s;
    s.TypedKeyIndex = 12;
    int key = 99;
    EXPECT_EQ(RecordKeyUp(s, key), 12);
    EXPECT_EQ(key, 12);
    EXPECT_EQ(s.ReleasedKeyIndex, "12");
    EXPECT_EQ(s.ReleasedKeyMark, "12a");
    int row = 0;
    AcceptKeyDown(s, 43, row);
    EXPECT_EQ(row, 48);  // 91 - k, without transposition
}

TEST(MouseKeys, OneNoteOnPerLeftPressOneNoteOffPerRelease) {
    Rig r;
    SynthKeyState s;
    MouseKeyDown(s, 0, 1, 2, 0, r.io);
    MouseKeyUp(s, 0, r.io);
    MouseKeyDown(s, 43, 2, 2, 0, r.io);  // right button: no sound
    MouseKeyUp(s, 43, r.io);             // still releases the last root
    EXPECT_EQ(r.sent, (std::vector<uint32_t>{Pack(0x92, 36, 100), Pack(0x82, 36, 0), Pack(0x82, 36, 0)}));
    EXPECT_EQ(r.red, std::vector<int>{0});
    // A release repaints the key and the 14 after it, those that exist.
    EXPECT_EQ(std::vector<int>(r.rest.begin() + 15, r.rest.end()), (std::vector<int>{43}));
    EXPECT_EQ(r.rest.size(), 16u);
}

// A press handles pending input before it sounds, so a release that came
// with it (a tap, a quick click) runs first: it still ends the note its own
// press starts, and leaves its key at rest. Pending input may hold a whole
// second click as well.
TEST(MouseKeys, AReleaseHandledBeforeItsPressSoundsEndsThatPressesNote) {
    struct Case {
        const char* what;
        std::vector<uint32_t> sent;
    };
    const Case cases[] = {
        {"one quick click on key 4 after key 0 was played", {Pack(0x92, 40, 100), Pack(0x82, 40, 0)}},
        {"two quick clicks, key 4 then key 7, handled together",
         {Pack(0x92, 43, 100), Pack(0x82, 43, 0), Pack(0x92, 40, 100), Pack(0x82, 40, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        SynthKeyState s;
        MouseKeyDown(s, 0, 1, 2, 0, r.io);
        MouseKeyUp(s, 0, r.io);
        r.sent.clear();
        r.rest.clear();
        const bool twoClicks = c.sent.size() == 4;
        int pumps = 0;
        r.io.PumpIfInput = [&] {
            if (pumps++ != 0) {
                if (pumps == 2) MouseKeyUp(s, 7, r.io);
                return;
            }
            MouseKeyUp(s, 4, r.io);
            if (twoClicks) MouseKeyDown(s, 7, 1, 2, 0, r.io);
        };
        MouseKeyDown(s, 4, 1, 2, 0, r.io);
        EXPECT_EQ(r.sent, c.sent);
        ASSERT_FALSE(r.rest.empty());
        EXPECT_EQ(r.red.back(), 4);
        EXPECT_EQ(r.rest.front(), twoClicks ? 7 : 4) << "repainted after it turned red";
        if (!twoClicks) {
            EXPECT_EQ(s.HeldKeyIndex, "4");
        }
    }
}

TEST(MouseKeys, KeysOutsideTheMidiRangeAreNeverSent) {
    Rig r;
    SynthKeyState s;
    MouseKeyDown(s, 43, 1, 0, 60, r.io);  // 139: beyond 127
    MouseKeyUp(s, 43, r.io);
    EXPECT_TRUE(r.sent.empty());
}

TEST(Octave, WholeOctavesClampedSoEveryKeyAndChordToneStaysInRange) {
    EXPECT_EQ(MinOctave(), -3);
    EXPECT_EQ(MaxOctave(), 2);
    struct Case { double f; int octave; } cases[] = {
        {0.0, -3}, {0.2, -3}, {0.25, -3}, {0.45, -1}, {0.5, 0}, {0.6, 1}, {0.75, 2}, {1.0, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(OctaveFromFraction(c.f), c.octave) << c.f;
    for (int v = 0; v <= kOctaveStops; ++v) {
        const int t = TransposeOfOctave(OctaveFromStop(v));
        EXPECT_EQ(t % 12, 0);
        EXPECT_GE(KeyNote(0, t), 0) << v;
        EXPECT_LE(KeyNote(kKeyCount - 1, t) + kWidestChordSpan, 127) << v;
    }
}

}  // namespace
}  // namespace zl::synth
