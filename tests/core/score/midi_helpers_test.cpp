// The MIDI helpers on the logging device: the exact bytes of the controller
// messages, closing, device detection with its message, the synthesizer's
// chord-type names and the window placement rule.
#include "core/score/midi_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/midi/midi_out.h"
#include "core/score/shared_state.h"
#include "core/base/message_box.h"
#include "support/midi_log.h"

namespace zl {
namespace {

// Runs a test on `devices` logging devices (or "none") writing to a fresh log.
class MidiLog : public ::testing::Test {
protected:
    // Passes this test's log file and the device spec ("1", "3" or "none") to the logging device;
    // each test calls it before anything opens or counts devices.
    void useDevices(const char* devices) {
        zl::testing::UseMidiLog(logPath(), devices);
    }
    // Clears the handle and the count in the shared state as well as stopping the log, so the next
    // test starts with no open device and no count left from this one.
    void TearDown() override {
        zl::testing::StopMidiLog();
        Shared().MidiOutHandle = 0;
        Shared().MidiOutCount = 0;
    }
    QString logPath() const { return dir_.path() + "/midi.log"; }
    // The log's lines without their time stamps ("short B1 0A 40").
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        QFile f(logPath());
        // A log that was never written cannot be opened here and gives an empty list, which the
        // send-before-open test relies on.
        if (!f.open(QIODevice::ReadOnly)) return out;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QByteArray t = line.trimmed();
            if (t.isEmpty()) continue;
            // indexOf gives -1 for a line with no blank, and mid(0) then keeps the whole line.
            const int blank = t.indexOf(' ');
            out.push_back(t.mid(blank + 1).toStdString());
        }
        return out;
    }
    // Opens device 0, which writes "open 0" as the log's first line, and stores the handle where
    // the senders and CloseMidiOut look for it.
    void openDevice0() {
        winmm::HMIDIOUT h = 0;
        ASSERT_EQ(winmm::midiOutOpen(&h, 0), winmm::MMSYSERR_NOERROR);
        Shared().MidiOutHandle = h;
    }

    QTemporaryDir dir_;
};

TEST_F(MidiLog, ControllerSendersPackStatusControllerAndValue) {
    useDevices("1");
    openDevice0();
    struct Case {
        const char* name;
        std::function<void(int16_t, int16_t)> send;
        int16_t value, channel;
        std::string line;
    };
    // Each expected line is B0 plus the channel, then the controller number, then the value, in
    // hex: pan is controller 10 (0A), so 64 on channel 1 reads "B1 0A 40", and reverb 100 on
    // channel 15 reads "BF 5B 64".
    const std::vector<Case> cases{
        {"pan", SendPan, 64, 1, "short B1 0A 40"},
        {"pan", SendPan, 64, 2, "short B2 0A 40"},
        {"modulation", SendModulation, 0, 0, "short B0 01 00"},
        {"reverb", SendReverb, 100, 15, "short BF 5B 64"},
        {"chorus", SendChorus, 127, 9, "short B9 5D 7F"},
        {"pan right", SendPan, 127, 7, "short B7 0A 7F"},
    };
    for (const auto& c : cases) c.send(c.value, c.channel);
    const auto got = lines();
    ASSERT_EQ(got.size(), cases.size() + 1) << "open plus one line per send";
    EXPECT_EQ(got[0], "open 0");
    // Sends go out in call order, so line i + 1 belongs to case i.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i + 1], cases[i].line) << cases[i].name;
}

TEST(ControllerMessage, PacksTheValueUnchanged) {
    // The value sits in bits 16 and up, the controller in bits 8 to 15 and B0 plus the channel in
    // the low byte: 64 << 16 | 10 << 8 | 0xB2 is 0x400AB2.
    EXPECT_EQ(ControllerMessage(10, 64, 2), 0x400AB2u);
    EXPECT_EQ(ControllerMessage(93, 0, 0), 0x5DB0u);
    // Values outside 0..127 go in as they are; the device deals with them.
    EXPECT_EQ(ControllerMessage(10, 128, 0), 0x800AB0u);
    // -1 times 65536 wraps to 0xFFFF0000 in 32 bits, so the whole upper half is set and the
    // message is 0xFFFF01B0.
    EXPECT_EQ(ControllerMessage(1, -1, 0), static_cast<uint32_t>(-65536 + 256 + 0xB0));
    // 32767 spills past the three bytes of a short message into the top byte: 0x7FFF0000 + 0x5B00
    // + 0xBF.
    EXPECT_EQ(ControllerMessage(91, 32767, 15), static_cast<uint32_t>(32767) * 65536u + 91u * 256u + 0xBFu);
}

TEST_F(MidiLog, CloseMidiOutKeepsTheHandleAndLaterSendsAreLost) {
    useDevices("1");
    openDevice0();
    // Kept to show that closing does not reset the stored handle.
    const winmm::HMIDIOUT h = Shared().MidiOutHandle;
    CloseMidiOut();
    EXPECT_EQ(Shared().MidiOutHandle, h);
    SendPan(64, 0);   // lost without notice
    CloseMidiOut();   // a second close is ignored
    const auto got = lines();
    // Only the open and the first close reached the log: neither the send after closing nor the
    // second close wrote a line.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "open 0");
    EXPECT_EQ(got[1], "close");
}

TEST_F(MidiLog, SendsBeforeAnyOpeningGoNowhere) {
    useDevices("1");
    // With handle 0, neither a send nor a close reaches the log, so no line is read back.
    Shared().MidiOutHandle = 0;
    SendModulation(5, 0);
    CloseMidiOut();
    EXPECT_TRUE(lines().empty());
}

TEST_F(MidiLog, DetectMidiOutputsWithoutDevicesShowsTheMessageOnce) {
    useDevices("none");
    ui::ScopedMessageBoxRecorder boxes;
    // Preset to a non-zero count so the test shows detection overwrites it with 0 rather than
    // leaving it.
    Shared().MidiOutCount = 5;
    // Returns 0 when no device is found, against -1 when devices are found, so the return value is
    // not the count.
    EXPECT_EQ(DetectMidiOutputs(), 0);
    EXPECT_EQ(Shared().MidiOutCount, 0);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, QString("Unable to detect any midi output devices.\r\n\r\nTerminating..."));
    EXPECT_EQ(boxes.calls()[0].title, QString("Zembrio Lumo - Error"));
    EXPECT_EQ(boxes.calls()[0].style, ui::kMbOkOnly | ui::kMbCritical);
}

// With three logging devices the count goes to the shared state and no message box is shown; the
// return value is -1, not 3.
TEST_F(MidiLog, DetectMidiOutputsCountsTheDevices) {
    useDevices("3");
    ui::ScopedMessageBoxRecorder boxes;
    EXPECT_EQ(DetectMidiOutputs(), -1);
    EXPECT_EQ(Shared().MidiOutCount, 3);
    EXPECT_TRUE(boxes.calls().empty());
}

// Indexes 0 to 10 give these names in this order; every other int16 value, both extremes included,
// gives an empty string.
TEST(ChordTypeNames, ElevenNamesWithTheirLeadingBlank) {
    const std::vector<const char*> names{" Note",       " Major",        " Minor",     " Major 7th",
                                         " Minor 7th",  " Minor 7th-5",  " Diminished", " Dominant 7th",
                                         " Major 9th",  " Minor 9th",    " Octave"};
    for (int16_t i = 0; i < static_cast<int16_t>(names.size()); ++i)
        EXPECT_EQ(ChordTypeName(i), QString(names[static_cast<std::size_t>(i)])) << i;
    for (int16_t bad : {int16_t{11}, int16_t{-1}, int16_t{32767}, int16_t{-32768}})
        EXPECT_EQ(ChordTypeName(bad), QString()) << bad;
}

TEST(ChordTypeNames, SelectChordTypeSelectsTheOptionOnlyForAKnownType) {
    std::vector<int16_t> selected;
    // Before the synthesizer installs its selector, selecting only names.
    SetChordOptionSelector(nullptr);
    EXPECT_EQ(SelectChordType(3), QString(" Major 7th"));
    // From here each index the selector receives is recorded.
    SetChordOptionSelector([&](int16_t i) { selected.push_back(i); });
    EXPECT_EQ(SelectChordType(0), QString(" Note"));
    EXPECT_EQ(SelectChordType(10), QString(" Octave"));
    // Unknown indexes return an empty name without calling the selector, so only 0 and 10 are
    // recorded.
    EXPECT_EQ(SelectChordType(11), QString());
    EXPECT_EQ(SelectChordType(-1), QString());
    // Removes the selector before `selected` goes out of scope, so no later call reaches a lambda
    // holding a reference to it.
    SetChordOptionSelector(nullptr);
    EXPECT_EQ(selected, (std::vector<int16_t>{0, 10}));
}

// Left is the rounded free width (screen minus window) divided by 2 and top the rounded free
// height divided by 3, both by integer division: 28800 - 12000 = 16800 gives 8400, and 16200 -
// 9000 = 7200 gives 2400.
TEST(PlaceForm, CentresAcrossAndPutsAThirdOfTheFreeHeightAbove) {
    struct Case { double sw, sh, ww, wh; int64_t left, top; };
    const std::vector<Case> cases{
        {28800, 16200, 12000, 9000, 8400, 2400},
        {28800, 16200, 30000, 9000, -600, 2400},   // wider than the screen: negative left
        {1000, 1000, 989.5, 0, 5, 333},            // 10.5 rounds to 10 before \ 2
        {1000, 1000, 988.5, 1000, 6, 0},           // 11.5 rounds to 12
        {1000, 1000, 1007, 1010, -3, -3},          // -7 \ 2 and -10 \ 3 truncate toward 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceFormPosition(c.sw, c.sh, c.ww, c.wh), (TwipsPoint{c.left, c.top})) << c.ww;
}

}  // namespace
}  // namespace zl
