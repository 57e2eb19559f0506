// Calls the windows make with values they never check: unknown device ids,
// handles already closed, data bytes out of range.
#include "midi_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace zl::winmm;
using zl::testing::LoggedCalls;
using zl::testing::ScopedMidiEnv;

namespace {

// Each test gets its own log file and a MIDI layer set up with two devices, ids 0 and 1; members
// are initialized in declaration order, so dir must precede log and log must precede env.
class MidiOutBadInput : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string log = dir.filePath("midi.log").toStdString();
    // ScopedMidiEnv resets the MIDI layer when built and when destroyed, so each test starts with
    // no open handles and reads this log path afresh.
    ScopedMidiEnv env{{{"ZEMBRIO_MIDI_LOG", log}, {"ZEMBRIO_MIDI_DEVICES", "2"}}};
};

}  // namespace

TEST_F(MidiOutBadInput, UnknownDeviceIdsOpenNothing) {
    // The first id past the two devices, negatives and the int32 extremes must all be refused
    // without touching the out-parameters.
    for (int32_t id : {2, 3, 99, -2, INT_MIN, INT_MAX}) {
        HMIDIOUT h = 777;
        EXPECT_EQ(midiOutOpen(&h, id), MMSYSERR_BADDEVICEID) << id;
        EXPECT_EQ(h, 777) << id;
        std::string name = "unchanged";
        EXPECT_EQ(midiOutGetDevCapsA(id, name), MMSYSERR_BADDEVICEID) << id;
        EXPECT_EQ(name, "unchanged");
    }
    // A null handle pointer is refused with a different code, and none of the refused calls
    // reaches the log.
    EXPECT_EQ(midiOutOpen(nullptr, 0), MMSYSERR_INVALPARAM);
    EXPECT_TRUE(LoggedCalls(log).empty());
}

TEST_F(MidiOutBadInput, ClosedAndUnknownHandlesAreRefusedAndDoNothing) {
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, 0), MMSYSERR_NOERROR);
    EXPECT_NE(h, 0);
    ASSERT_EQ(midiOutClose(h), MMSYSERR_NOERROR);
    // The just-closed handle, zero, -1 and a value never issued must each be refused by every
    // call, so a second close of h changes nothing.
    for (HMIDIOUT bad : {h, HMIDIOUT(0), HMIDIOUT(-1), h + 1000}) {
        EXPECT_EQ(midiOutShortMsg(bad, PackShortMsg(0x90, 60, 100)), MMSYSERR_INVALHANDLE) << bad;
        EXPECT_EQ(midiOutReset(bad), MMSYSERR_INVALHANDLE) << bad;
        EXPECT_EQ(midiOutClose(bad), MMSYSERR_INVALHANDLE) << bad;
    }
    EXPECT_EQ(LoggedCalls(log), (std::vector<std::string>{"open 0", "close"}));
}

TEST_F(MidiOutBadInput, HandlesAreNeverZeroOrReusedAndDieWithAReset) {
    std::set<HMIDIOUT> seen;
    for (int round = 0; round < 5; ++round) {
        HMIDIOUT a = 0, b = 0;
        // The same device may be open twice at once.
        ASSERT_EQ(midiOutOpen(&a, 0), MMSYSERR_NOERROR);
        ASSERT_EQ(midiOutOpen(&b, 0), MMSYSERR_NOERROR);
        EXPECT_NE(a, 0);
        EXPECT_NE(a, b);
        // The set spans all five rounds, so a closed handle's value is never issued again.
        EXPECT_TRUE(seen.insert(a).second);
        EXPECT_TRUE(seen.insert(b).second);
        midiOutClose(a);
        midiOutClose(b);
    }
    HMIDIOUT open = 0;
    ASSERT_EQ(midiOutOpen(&open, 1), MMSYSERR_NOERROR);
    // A reset forgets handles still open, so one from before it is refused afterwards.
    ResetMidiOutForTesting();
    EXPECT_EQ(midiOutShortMsg(open, PackShortMsg(0x90, 60, 100)), MMSYSERR_INVALHANDLE);
}

TEST_F(MidiOutBadInput, OutOfRangeBytesAreClampedOrTheMessageDropped) {
    struct Case {
        const char* name;
        uint32_t message;
        MMRESULT result;
        const char* logged;  // nullptr: nothing reaches the device
    };
    // Value bytes are clamped and logged clamped (130 becomes 7F), while an out-of-range key,
    // controller number or program, or a missing status bit, fails with MMSYSERR_INVALPARAM and
    // logs nothing.
    const std::vector<Case> cases = {
        {"velocity above 127", PackShortMsg(0x90, 60, 130), MMSYSERR_NOERROR, "short 90 3C 7F"},
        {"velocity below 0", PackShortMsg(0x92, 64, -10), MMSYSERR_NOERROR, "short 92 40 00"},
        {"controller value above 127", PackShortMsg(0xB1, 7, 500), MMSYSERR_NOERROR, "short B1 07 7F"},
        {"controller value below 0", PackShortMsg(0xB1, 10, -1), MMSYSERR_NOERROR, "short B1 0A 00"},
        {"key above 127", PackShortMsg(0x90, 132, 100), MMSYSERR_INVALPARAM, nullptr},
        {"key below 0", PackShortMsg(0x80, -12, 0), MMSYSERR_INVALPARAM, nullptr},
        {"controller number above 127", PackShortMsg(0xB0, 128, 0), MMSYSERR_INVALPARAM, nullptr},
        {"program above 127", PackShortMsg(0xC0, 130, 0), MMSYSERR_INVALPARAM, nullptr},
        {"no status byte", PackShortMsg(0x3C, 100, 0), MMSYSERR_INVALPARAM, nullptr},
        {"in-range program change", PackShortMsg(0xC9, 0, 0), MMSYSERR_NOERROR, "short C9 00 00"},
    };
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, 1), MMSYSERR_NOERROR);
    std::vector<std::string> expected{"open 1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(midiOutShortMsg(h, c.message), c.result);
        if (c.logged) expected.push_back(c.logged);
        // The whole log is compared after every call, so an extra logged line fails at the case
        // that wrote it.
        EXPECT_EQ(LoggedCalls(log), expected);
    }
    midiOutClose(h);
}
