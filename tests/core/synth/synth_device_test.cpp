// The synthesizer's output opening with its fall-back, and its stored values.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "core/synth/synth_device.h"
#include "support/midi_log.h"

namespace zl::synth {
namespace {

class SynthDevice : public ::testing::Test {
protected:
    void use(const char* devices) {
        log_ = dir_.filePath("midi.log");
        zl::testing::UseMidiLog(log_, devices);
    }
    void TearDown() override {
        zl::testing::StopMidiLog();
    }
    QStringList calls() const { return testing::MidiLogCalls(log_); }

    QTemporaryDir dir_;
    QString log_;
    int32_t handle_ = 0, result_ = 0;
};

TEST_F(SynthDevice, StartupOpensTheMapperAndSendsThePercussionProgram) {
    use("2");
    EXPECT_TRUE(OpenAtStartup({handle_, result_}, DeviceIdFromSetting("")));
    EXPECT_EQ(calls(), (QStringList{"open -1", "short C9 00 00"}));
}

TEST_F(SynthDevice, AFailedOpenTriesTheNextDeviceOnce) {
    use("2");
    // -2 names no device; the one retry opens -1, the built-in synthesizer.
    // At start-up the percussion program follows whatever happened; from the
    // device list only after a first open that worked.
    EXPECT_FALSE(OpenAtStartup({handle_, result_}, -2));
    EXPECT_EQ(calls(), (QStringList{"open -1", "short C9 00 00"}));
    testing::ClearMidiLog(log_);
    EXPECT_FALSE(OpenChosenDevice({handle_, result_}, -2));
    EXPECT_EQ(calls(), (QStringList{"close", "open -1"}));
    testing::ClearMidiLog(log_);
    EXPECT_TRUE(OpenChosenDevice({handle_, result_}, 1));
    EXPECT_EQ(calls(), (QStringList{"close", "open 1", "short C9 00 00"}));
}

TEST(SynthSettings, StoredValuesAreValidatedWhenRead) {
    EXPECT_EQ(DeviceIdFromSetting(""), -1);
    EXPECT_EQ(DeviceIdFromSetting("x"), -1);
    EXPECT_EQ(DeviceIdFromSetting("2"), 2);
    EXPECT_EQ(VolumeFromSetting("90"), 90);
    EXPECT_EQ(VolumeFromSetting("128"), 127);
    EXPECT_EQ(VolumeFromSetting("-1"), 127);
    EXPECT_EQ(VolumeFromSetting("loud"), 127);
}

}  // namespace
}  // namespace zl::synth
