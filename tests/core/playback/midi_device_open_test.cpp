/*
 * Tests how a MIDI output is opened and reopened against a device layer that logs its calls. Each
 * test names the devices present, makes the open calls, then compares the logged calls. A mapper
 * fall-back goes through a callback that reopens by the same function, so tests count its runs.
 * StoreDeviceId is checked separately on setting text.
 */
#include "core/playback/midi_device_open.h"
#include "support/midi_log.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
#include <limits>

using namespace zl::mididevice;

namespace {

// Runs the calls against `devices` logging devices and returns the logged
// calls without their time stamps.
class LoggedOutput : public ::testing::Test {
protected:
    // Must run before any open call: it sets logPath, which calls() reads, inside the temporary
    // directory that lives as long as the fixture.
    void useDevices(const char* devices) {
        logPath = dir.filePath("midi.log");
        zl::testing::UseMidiLog(logPath, devices);
    }
    void TearDown() override {
        zl::testing::StopMidiLog();
    }
    QStringList calls() const { return zl::testing::MidiLogCalls(logPath); }
    QTemporaryDir dir;
    QString logPath;
    // Passed together as the output of each open call: result stays 0 after an open that succeeds
    // and is nonzero when nothing opened.
    int32_t handle = 0;
    int32_t result = 0;
};

}  // namespace

TEST_F(LoggedOutput, ADeviceThatOpensGetsTheDrumProgramChange) {
    useDevices("2");
    OpenWithFallbacks({handle, result}, 1, {});
    EXPECT_EQ(calls(), (QStringList{"open 1", "short C9 00 00"}));
    EXPECT_EQ(result, 0);
}

TEST_F(LoggedOutput, AMissingDeviceFallsBackToTheMapperThroughTheDeviceList) {
    useDevices("2");
    int selections = 0;
    std::function<void()> selectMapper = [&] {
        ++selections;
        // The device list stores the mapper and opens it through the same path.
        OpenWithFallbacks({handle, result}, -1, selectMapper);
    };
    OpenWithFallbacks({handle, result}, 3, selectMapper);
    EXPECT_EQ(selections, 1);
    // The failed open of device 3 leaves no entry; the mapper is opened, reset and closed, then
    // the callback opens it again and sends the drum program change.
    EXPECT_EQ(calls(), (QStringList{"open -1", "reset", "close", "open -1", "short C9 00 00"}));
}

TEST_F(LoggedOutput, NoDeviceAtAllLeavesTheOutputClosedWithoutEndlessRetries) {
    useDevices("none");
    int selections = 0;
    std::function<void()> selectMapper = [&] {
        ++selections;
        OpenWithFallbacks({handle, result}, -1, selectMapper);
    };
    OpenWithFallbacks({handle, result}, 0, selectMapper);
    // One selection shows that the reopen inside the callback did not call the callback a second
    // time.
    EXPECT_EQ(selections, 1);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_NE(result, 0);
}

TEST_F(LoggedOutput, HighDeviceNumbersGiveUpAtOnce) {
    useDevices("2");
    OpenWithFallbacks({handle, result}, 12, [] { FAIL() << "no mapper fall-back for device 12"; });
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(LoggedOutput, ActivationReopensAndFallsBackToTheNextDeviceSilently) {
    useDevices("2");
    EXPECT_TRUE(ReopenOnActivate({handle, result}, 0));
    EXPECT_FALSE(ReopenOnActivate({handle, result}, -2));  // -2 fails, -1 opens
    // The fall-back open of -1 is logged without the program change that the first open sent.
    EXPECT_EQ(calls(), (QStringList{"open 0", "short C9 00 00", "close", "open -1"}));
}

TEST(DeviceSetting, OnlyNumbersWhoseListRowFits16BitsAreTaken) {
    const struct {
        const char* text;
        int32_t want;  // 99: the field kept its value
    } cases[] = {{"0", 0},          {"-1", -1},         {"12", 12},         {"-2", -2},
                 {"32766", 32766},  {"-32768", -32768}, {"32767", 99},      {"-32769", 99},
                 {"2147483647", 99}, {"-2147483648", 99}, {"9e9", 99},      {"abc", 99}, {"", 99}};
    for (const auto& c : cases) {
        // 99 is a value no accepted text gives, so an unchanged field marks a rejected text; for
        // example, 32766 is taken but 32767 is not.
        int32_t field = 99;
        EXPECT_EQ(StoreDeviceId(field, c.text), c.want != 99) << c.text;
        EXPECT_EQ(field, c.want) << c.text;
    }
}

TEST_F(LoggedOutput, ActivationWithTheLargestDeviceNumberTriesNoNextDevice) {
    useDevices("2");
    // The next number does not exist; computing it must not wrap around.
    EXPECT_FALSE(ReopenOnActivate({handle, result}, std::numeric_limits<int32_t>::max()));
    EXPECT_TRUE(calls().isEmpty());
}
