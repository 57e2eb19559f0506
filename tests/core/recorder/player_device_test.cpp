// The file player device on real files, playing into the mix bus on the
// silent output paced faster than real time: lengths in milliseconds, the
// position running with the output and standing at the length after a
// natural end until stop.
#include "core/recorder/mpeg_video_device.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "core/recorder/multimedia_commands.h"
#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_tap.h"
#include "platform/media/smf_timing.h"
#include "support/media_files.h"
#include "support/silent_audio.h"

namespace zl::mci {
namespace {

// Polls until `done` holds or `limit` has passed; true when it held.
bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class PlayerDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        zl::testing::StartSilentAudio(8);
    }
    static void TearDownTestSuite() {
        TheInterpreter().CloseAll();
        zl::testing::StopSilentAudio();
    }
    void SetUp() override { RegisterMpegVideoDevice(TheInterpreter()); }
    void TearDown() override { TheInterpreter().CloseAll(); }

    // Opens, checks the length, plays the whole file to its natural end and
    // checks that the position then stands at the length until stop.
    void PlaysToItsEnd(const QString& path, int expectedMs) {
        ASSERT_EQ(MciOpenDevice(0, "audiomp3", path, "MPEGVideo"), "Success") << path.toStdString();
        const int32_t length = MciLengthFrames("audiomp3");
        EXPECT_NEAR(length, expectedMs, 50) << path.toStdString();
        EXPECT_EQ(MciLengthMs("audiomp3"), length);  // one frame is one millisecond
        EXPECT_EQ(MciFrameRate("audiomp3"), 1000);
        EXPECT_EQ(MciPosition("audiomp3"), 0);
        audio::StartTap();
        ASSERT_EQ(MciPlayRange("audiomp3", "0", "0"), "Success");
        int32_t seen = 0;
        bool moved = false;
        ASSERT_TRUE(WaitUntil([&] {
            const int32_t p = MciPosition("audiomp3");
            moved = moved || (p > 0 && p < length);
            EXPECT_GE(p, seen);  // never runs backwards
            seen = p;
            return p == length;
        }));
        EXPECT_TRUE(moved);
        // It sounded in the mix that the recorder hears.
        audio::StopTap();
        std::vector<float> heard(audio::TapFramesAvailable() * 2);
        heard.resize(audio::ReadTap(heard.data(), heard.size() / 2) * 2);
        float peak = 0;
        for (float v : heard) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.01f) << path.toStdString();
        QString mode;
        SendString("status audiomp3 mode", &mode);
        EXPECT_EQ(mode, "stopped");
        EXPECT_EQ(MciPosition("audiomp3"), length);
        EXPECT_EQ(MciStop("audiomp3"), "Success");
        EXPECT_EQ(MciPosition("audiomp3"), 0);
        EXPECT_EQ(MciCloseDevice("audiomp3"), "Success");
    }

    QTemporaryDir dir;
};

TEST_F(PlayerDevice, AWavFilePlaysToItsEnd) {
    const QString path = dir.filePath("three seconds.wav");
    ASSERT_TRUE(testing::WriteWav(path, 3000));
    PlaysToItsEnd(path, 3000);
}

TEST_F(PlayerDevice, AWavFileAtAnotherRateKeepsItsLength) {
    const QString path = dir.filePath("low.wav");
    ASSERT_TRUE(testing::WriteWav(path, 1200, 22050));
    PlaysToItsEnd(path, 1200);
}

TEST_F(PlayerDevice, AnMp3FilePlaysToItsEnd) {
    const QString path = dir.filePath("tone.mp3");
    ASSERT_TRUE(testing::WriteMp3(path, 2000));
    PlaysToItsEnd(path, 2000);
}

TEST_F(PlayerDevice, AMidiFilePlaysToItsEndWithItsTempoChange) {
    const QString path = dir.filePath("tune.mid");
    ASSERT_TRUE(testing::WriteMidi(path));
    PlaysToItsEnd(path, 1500);
}

TEST_F(PlayerDevice, PauseHoldsThePositionAndResumeGoesOn) {
    const QString path = dir.filePath("long.wav");
    ASSERT_TRUE(testing::WriteWav(path, 20000));
    ASSERT_EQ(MciOpenDevice(0, "audiomp3", path, "MPEGVideo"), "Success");
    ASSERT_EQ(MciPlayRange("audiomp3", "0", "0"), "Success");
    ASSERT_TRUE(WaitUntil([] { return MciPosition("audiomp3") > 100; }));
    ASSERT_EQ(MciPause("audiomp3"), "Success");
    const int32_t held = MciPosition("audiomp3");
    // The output keeps running; the paused stream does not move with it.
    EXPECT_TRUE(WaitUntil([&] { return MciPosition("audiomp3") == held; }));
    ASSERT_EQ(MciResume("audiomp3"), "Success");
    EXPECT_TRUE(WaitUntil([&] { return MciPosition("audiomp3") > held; }));
    // A second play starts the file over.
    const int32_t before = MciPosition("audiomp3");
    ASSERT_EQ(MciPlayRange("audiomp3", "0", "0"), "Success");
    EXPECT_LT(MciPosition("audiomp3"), before);
}

TEST_F(PlayerDevice, FilesThatCannotPlayGiveTheirErrors) {
    const QString text = dir.filePath("notes.wav");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not audio at all");
    f.close();
    EXPECT_EQ(MciOpenDevice(0, "audiomp3", text, "MPEGVideo"), ErrorText(kErrUnsupportedFile));
    EXPECT_EQ(MciOpenDevice(0, "audiomp3", dir.filePath("absent.wav"), "MPEGVideo"), ErrorText(kErrFileNotFound));
    EXPECT_EQ(MciOpenDevice(0, "audiomp3", dir.path(), "MPEGVideo"), ErrorText(kErrFileNotFound));
    const QString badMidi = dir.filePath("bad.mid");
    QFile m(badMidi);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write("MThd\0\0\0\x06\0\0\0\x01\0\0", 14);  // division 0
    m.close();
    EXPECT_EQ(MciOpenDevice(0, "audiomp3", badMidi, "MPEGVideo"), ErrorText(kErrUnsupportedFile));
    EXPECT_FALSE(TheInterpreter().IsOpen("audiomp3"));
}

TEST(SmfTimingTest, TempoMapLengthsAndTruncatedFiles) {
    QByteArray bytes = testing::MidiFileBytes();
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const auto timing = audio::ReadSmfTiming(data, static_cast<size_t>(bytes.size()));
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->lastTick, 384);
    EXPECT_DOUBLE_EQ(timing->LengthMs(), 1500.0);
    EXPECT_EQ(timing->TickAtMs(1000), 192);
    EXPECT_EQ(timing->TickAtMs(1250), 288);
    // Every cut of the file reads without running past its end; the header
    // alone gives no file.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        const auto t = audio::ReadSmfTiming(data, static_cast<size_t>(cut));
        if (cut < 14) {
            EXPECT_FALSE(t) << cut;
        } else {
            ASSERT_TRUE(t) << cut;
            EXPECT_LE(t->lastTick, 384) << cut;
        }
    }
}

}  // namespace
}  // namespace zl::mci
