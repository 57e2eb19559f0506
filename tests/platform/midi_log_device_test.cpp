// The logging device and the "no devices" mode: the seams the program's own
// tests drive MIDI output through.
#include "midi_test_support.h"

#include "platform/system/clock.h"
#include "platform/midi/midi_builtin_synth.h"

#include <gtest/gtest.h>

#include <regex>

using namespace zl::winmm;
using zl::testing::LoggedCalls;
using zl::testing::ReadFile;
using zl::testing::ReadLines;
using zl::testing::ScopedMidiEnv;

namespace {

// Each test gets its own temporary folder, so the log starts absent unless a test writes one
// first, and the folder goes with the fixture.
class MidiLogDevice : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string LogPath() const { return dir.filePath("midi.log").toStdString(); }
};

}  // namespace

TEST_F(MidiLogDevice, ScriptedCallsGiveExactlyTheseLines) {
    // With a count, the list is that many logging devices named by index; the mapper also answers
    // the caps query but is not counted in the three.
    ScopedMidiEnv env({{"ZEMBRIO_MIDI_LOG", LogPath()}, {"ZEMBRIO_MIDI_DEVICES", "3"}});
    ASSERT_EQ(midiOutGetNumDevs(), 3u);
    std::string name;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(midiOutGetDevCapsA(i, name), MMSYSERR_NOERROR);
        EXPECT_EQ(name, "Logging device " + std::to_string(i));
    }
    EXPECT_EQ(midiOutGetDevCapsA(MIDI_MAPPER, name), MMSYSERR_NOERROR);
    EXPECT_EQ(name, "MIDI Mapper");

    // Every logged stamp must fall between this reading and the one after the calls, allowing a
    // microsecond either way for the six printed decimals.
    const double before = zl::clock::SecondsSinceStart();
    HMIDIOUT h1 = 0, h2 = 0;
    ASSERT_EQ(midiOutOpen(&h1, 1), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(h1, PackShortMsg(0x90, 60, 100)), MMSYSERR_NOERROR);
    // Each line is on disk as soon as the call returns.
    EXPECT_EQ(LoggedCalls(LogPath()), (std::vector<std::string>{"open 1", "short 90 3C 64"}));
    midiOutShortMsg(h1, PackShortMsg(0xB2, 10, 64));
    // A program change given as a bare status byte is still logged as three bytes, with the
    // missing data as 00.
    midiOutShortMsg(h1, 0xC9);
    EXPECT_EQ(midiOutReset(h1), MMSYSERR_NOERROR);
    // The mapper is logged as device -1, so this second handle reads "open -1".
    ASSERT_EQ(midiOutOpen(&h2, MIDI_MAPPER), MMSYSERR_NOERROR);
    midiOutShortMsg(h2, PackShortMsg(0x80, 60, 0));
    EXPECT_EQ(midiOutClose(h1), MMSYSERR_NOERROR);
    // A closed handle is refused and nothing is logged for it: the expected lines hold no key 61.
    EXPECT_EQ(midiOutShortMsg(h1, PackShortMsg(0x90, 61, 100)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(h2), MMSYSERR_NOERROR);
    const double after = zl::clock::SecondsSinceStart();

    // Reset and close are logged with no device number, so the two closes read the same.
    EXPECT_EQ(LoggedCalls(LogPath()), (std::vector<std::string>{
                                          "open 1", "short 90 3C 64", "short B2 0A 40", "short C9 00 00",
                                          "reset", "open -1", "short 80 3C 00", "close", "close"}));

    const std::string text = ReadFile(LogPath());
    EXPECT_EQ(text.find('\r'), std::string::npos);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    // Each line is a stamp in seconds with exactly six decimals, one space, and one call, with the
    // bytes as two uppercase hex digits.
    const std::regex line(R"(^([0-9]+\.[0-9]{6}) (open -?[0-9]+|close|reset|short [0-9A-F]{2} [0-9A-F]{2} [0-9A-F]{2})$)");
    double previous = 0;
    for (const std::string& l : ReadLines(LogPath())) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        const double stamp = std::stod(m[1]);
        // Stamps never go backwards from one line to the next.
        EXPECT_GE(stamp, previous) << l;
        EXPECT_GE(stamp, before - 1e-6) << l;
        EXPECT_LE(stamp, after + 1e-6) << l;
        previous = stamp;
    }
}

TEST_F(MidiLogDevice, LogAppendsToAnExistingFile) {
    { std::ofstream(LogPath()) << "earlier line\n"; }
    ScopedMidiEnv env({{"ZEMBRIO_MIDI_LOG", LogPath()}, {"ZEMBRIO_MIDI_DEVICES", "1"}});
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, 0), MMSYSERR_NOERROR);
    const auto lines = ReadLines(LogPath());
    // Two lines means the open was appended after the earlier line and the file was not cut short.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier line");
    EXPECT_EQ(zl::testing::WithoutStamp(lines[1]), "open 0");
    midiOutClose(h);
}

TEST_F(MidiLogDevice, WithoutACountTheRealNamesAreListedAndNothingSounds) {
    std::vector<std::string> realNames;
    {
        // With both variables unset, the list shows the machine's real devices.
        ScopedMidiEnv real({{"ZEMBRIO_MIDI_LOG", std::nullopt}, {"ZEMBRIO_MIDI_DEVICES", std::nullopt}});
        for (uint32_t i = 0; i < midiOutGetNumDevs(); ++i) {
            std::string name;
            midiOutGetDevCapsA(int32_t(i), name);
            realNames.push_back(name);
        }
    }
    ScopedMidiEnv env({{"ZEMBRIO_MIDI_LOG", LogPath()}, {"ZEMBRIO_MIDI_DEVICES", std::nullopt}});
    const uint32_t count = midiOutGetNumDevs();
    ASSERT_GE(count, 1u);
    // With no real device, the logging mode still offers one logging device, so an empty real list
    // is compared as that one name.
    if (realNames.empty()) realNames.push_back("Logging device 0");
    ASSERT_EQ(count, realNames.size());
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        midiOutGetDevCapsA(int32_t(i), name);
        EXPECT_EQ(name, realNames[i]);
    }
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_NOERROR);
    midiOutShortMsg(h, PackShortMsg(0x90, 60, 100));
    // Real names are listed, but the calls still go only to the log.
    EXPECT_EQ(LoggedCalls(LogPath()), (std::vector<std::string>{"open -1", "short 90 3C 64"}));
    // A logging device never starts the synthesizer or the audio output.
    EXPECT_EQ(zl::audio::OutputDriverName(), "");
    midiOutClose(h);
}

TEST_F(MidiLogDevice, WithNoSoundfontAndNoPortsOneLoggingDeviceRemains) {
    // Sequencer ports would be listed, so the count of one could not hold.
    if (QFile::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has ALSA sequencer ports";
    QTemporaryDir emptyFolder;
    ScopedMidiEnv env({{"ZEMBRIO_MIDI_LOG", LogPath()},
                       {"ZEMBRIO_MIDI_DEVICES", std::nullopt},
                       {"ZEMBRIO_SF2_DIR", emptyFolder.path().toStdString()}});
    ASSERT_EQ(midiOutGetNumDevs(), 1u);
    std::string name;
    midiOutGetDevCapsA(0, name);
    EXPECT_EQ(name, "Logging device 0");
}

TEST_F(MidiLogDevice, NoneModeHasNoDevicesAndEveryOpenFails) {
    // An empty string stands for the log variable unset.
    for (const char* log : {"", "with log"}) {
        SCOPED_TRACE(log);
        ScopedMidiEnv env({{"ZEMBRIO_MIDI_LOG", *log ? std::optional<std::string>(LogPath()) : std::nullopt},
                           {"ZEMBRIO_MIDI_DEVICES", "none"}});
        EXPECT_EQ(midiOutGetNumDevs(), 0u);
        for (int32_t id : {0, 1, MIDI_MAPPER}) {
            // Preset so a failed open can be seen to leave the handle untouched.
            HMIDIOUT h = 1234;
            EXPECT_EQ(midiOutOpen(&h, id), MMSYSERR_BADDEVICEID) << id;
            EXPECT_EQ(h, 1234) << id;
            std::string name = "unchanged";
            EXPECT_EQ(midiOutGetDevCapsA(id, name), MMSYSERR_BADDEVICEID) << id;
            EXPECT_EQ(name, "unchanged");
        }
        // No call in "none" mode writes a line, not even a failed open.
        EXPECT_EQ(ReadFile(LogPath()), "");
    }
}

TEST(MidiNoSoundfont, TheBuiltInSynthesizerIsNotListed) {
    QTemporaryDir emptyFolder;
    ScopedMidiEnv env({{"ZEMBRIO_MIDI_LOG", std::nullopt},
                       {"ZEMBRIO_MIDI_DEVICES", std::nullopt},
                       {"ZEMBRIO_SF2_DIR", emptyFolder.path().toStdString()}});
    EXPECT_EQ(zl::midi::FindSoundFont(), "");
    const uint32_t count = midiOutGetNumDevs();
    for (uint32_t i = 0; i < count; ++i) {
        std::string name;
        midiOutGetDevCapsA(int32_t(i), name);
        EXPECT_NE(name, zl::midi::BuiltinSynthName());
    }
    // Only with nothing listed at all do opens of the mapper and of device 0 fail, and the handle
    // keeps its zero.
    if (count == 0) {
        HMIDIOUT h = 0;
        EXPECT_EQ(midiOutOpen(&h, MIDI_MAPPER), MMSYSERR_BADDEVICEID);
        EXPECT_EQ(midiOutOpen(&h, 0), MMSYSERR_BADDEVICEID);
        EXPECT_EQ(h, 0);
    }
}
