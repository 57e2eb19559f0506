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

TEST(SynthSettings, PlacementDefaultsAndTheRescueOfANarrowWindow) {
    const SynthPlacement d = PlacementFromSettings({}, 28800, 18000, 1350);
    EXPECT_EQ(d.left, 100);
    EXPECT_EQ(d.top, 200);
    EXPECT_EQ(d.width, 28600);
    EXPECT_EQ(d.height, 17600);
    EXPECT_FALSE(d.rescued);
    const SynthPlacement n = PlacementFromSettings({"10", "20", "3000", "4000"}, 28800, 18000, 1350);
    EXPECT_TRUE(n.rescued);
    EXPECT_EQ(n.left, 500);
    EXPECT_EQ(n.width, 27800);
    EXPECT_EQ(n.height, 17000);
    const SynthPlacement bad = PlacementFromSettings({"x", "20", "20000", "y"}, 28800, 18000, 1350);
    EXPECT_EQ(bad.left, 100);  // unreadable: the default stays
    EXPECT_EQ(bad.top, 20);
    EXPECT_EQ(bad.height, 17600);
}

// A height too small to use (a window without its title strip and the
// Composer button that brings the hidden main window back) is rescued like
// a narrow window, at once; the least usable height itself is kept.
TEST(SynthSettings, AStoredHeightTooSmallToUseIsRescued) {
    for (const char* height : {"0", "15", "300", "1349", "-5"}) {
        const SynthPlacement p = PlacementFromSettings({"10", "20", "20000", height}, 28800, 18000, 1350);
        EXPECT_TRUE(p.rescued) << height;
        EXPECT_EQ(p.top, 500) << height;
        EXPECT_EQ(p.height, 17000) << height;
    }
    const SynthPlacement kept = PlacementFromSettings({"10", "20", "20000", "1350"}, 28800, 18000, 1350);
    EXPECT_FALSE(kept.rescued);
    EXPECT_EQ(kept.height, 1350);
}

}  // namespace
}  // namespace zl::synth
