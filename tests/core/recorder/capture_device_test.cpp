// The "waveaudio" device through the command texts the recorder sends, on
// the program's own output mix with the silent output: the format keywords
// reach the saved file, a refused format leaves the device usable, status
// and capability answers, and Close All, which removes the buffer of a saved
// or deleted take and keeps the buffer of a take never saved.
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include "core/recorder/capture_device.h"
#include "core/recorder/mci_interpreter.h"
#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_capture.h"
#include "support/silent_audio.h"
#include "tests/platform/midi_test_support.h"

namespace zl::mci {
namespace {

class WaveAudio : public ::testing::Test {
protected:
    // The silent output is started once before all tests in the suite and stopped once after them,
    // while each test gets its own temporary directory and interpreter.
    static void SetUpTestSuite() {
        zl::testing::StartSilentAudio(8);
    }
    static void TearDownTestSuite() {
        zl::testing::StopSilentAudio();
    }
    // Each test registers the waveaudio type with a factory whose buffer folder is "buffer" inside
    // that test's temporary directory.
    void SetUp() override { mci.RegisterType("waveaudio", MakeWaveAudioFactory({}, dir.path() + "/buffer")); }
    // Returns the command's error code, where 0 means success, and puts any reply in answer.
    int send(const QString& c) { return mci.Send(c, &answer); }

    QTemporaryDir dir;
    Interpreter mci;
    QString answer;
};

TEST_F(WaveAudio, TheSetKeywordsGiveTheSavedFilesFormat) {
    struct Case {
        const char* set;
        int rate, channels, bits;
    };
    const Case cases[] = {
        {"samplespersec 44100 channels 2 bitspersample 16 alignment 4 bytespersec 176400", 44100, 2, 16},
        {"samplespersec 44100 channels 1 bitspersample 8 alignment 1 bytespersec 44100", 44100, 1, 8},
        {"samplespersec 48000 channels 2 bitspersample 16 alignment 4 bytespersec 192000", 48000, 2, 16},
    };
    QDir().mkpath(dir.path() + "/buffer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Each case opens, records, saves, deletes and closes the same alias, so the alias is free
        // again for the next case.
        ASSERT_EQ(send("open new type waveaudio alias capture"), 0);
        ASSERT_EQ(send(QString("set capture ") + c.set), 0);
        ASSERT_EQ(send("record capture"), 0);
        ASSERT_EQ(send("status capture mode"), 0);
        EXPECT_EQ(answer, "recording");
        ASSERT_EQ(send("capability capture can save"), 0);
        EXPECT_EQ(answer, "true");
        ASSERT_EQ(send("stop capture"), 0);
        const QString path = dir.filePath("take one.wav");
        // The quotes keep the blank in "take one.wav" within a single argument.
        ASSERT_EQ(send("save capture \"" + path + "\""), 0);
        ASSERT_EQ(send("delete capture"), 0);
        ASSERT_EQ(send("close capture"), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The saved file starts with a 44-byte WAV header: channels at offset 22, sample rate at
        // 24, bits per sample at 34, and data size at 40.
        const QByteArray h = f.read(44);
        ASSERT_EQ(h.size(), 44);
        EXPECT_EQ(qFromLittleEndian<uint16_t>(h.constData() + 22), c.channels);
        EXPECT_EQ(qFromLittleEndian<uint32_t>(h.constData() + 24), uint32_t(c.rate));
        EXPECT_EQ(qFromLittleEndian<uint16_t>(h.constData() + 34), c.bits);
        // The data size must equal everything after the header.
        EXPECT_EQ(qFromLittleEndian<uint32_t>(h.constData() + 40), uint32_t(f.size() - 44));
    }
}

TEST_F(WaveAudio, RefusedCommandsLeaveTheDeviceUsableAndCloseAllKeepsOnlyAnUnsavedTake) {
    QDir().mkpath(dir.path() + "/buffer");
    ASSERT_EQ(send("open new type waveaudio alias capture"), 0);
    // An all-zero format is refused, a word where a number belongs is refused, and an unknown
    // keyword is refused, yet the next commands still work.
    EXPECT_EQ(send("set capture samplespersec 0 channels 0 bitspersample 0 alignment 0 bytespersec 0"), kErrBadFormat);
    EXPECT_EQ(send("set capture channels two"), kErrBadNumber);
    EXPECT_EQ(send("set capture loudness 3"), kErrUnrecognizedKeyword);
    EXPECT_EQ(send("set capture time format ms"), 0);
    EXPECT_EQ(send("capability capture can eject"), kErrUnrecognizedKeyword);
    // While the first device is open, the same alias cannot be opened again.
    EXPECT_EQ(send("open new type waveaudio alias capture"), kErrAliasInUse);
    EXPECT_EQ(send("record capture"), 0);
    EXPECT_EQ(send("pause capture"), 0);
    EXPECT_EQ(send("status capture mode"), 0);
    EXPECT_EQ(answer, "paused");
    EXPECT_EQ(send("resume capture"), 0);
    EXPECT_EQ(send("status capture mode"), 0);
    EXPECT_EQ(answer, "recording");
    // While the take is recording, the buffer folder holds its data.
    EXPECT_FALSE(QDir(dir.path() + "/buffer").isEmpty());
    EXPECT_EQ(send("stop capture"), 0);
    EXPECT_EQ(send("save capture \"" + dir.filePath("x.wav") + "\""), 0);
    EXPECT_EQ(send("close all"), 0);
    // After the take was saved, Close All removes its buffer files and the alias along with them.
    EXPECT_TRUE(QDir(dir.path() + "/buffer").isEmpty(QDir::Files));
    EXPECT_EQ(send("save capture \"" + dir.filePath("x.wav") + "\""), kErrNoSuchAlias);
    // A take closed before it was ever saved stays on disk for the next
    // start; a deleted one is gone with the device.
    ASSERT_EQ(send("open new type waveaudio alias capture"), 0);
    EXPECT_EQ(send("record capture"), 0);
    // The loop polls until the length is above 0, so the take holds data before Close All.
    ASSERT_TRUE(zl::testing::WaitUntil([&] {
        return send("status capture length") == 0 && answer.toLongLong() > 0;
    }));
    EXPECT_EQ(send("close all"), 0);
    // The unsaved take's buffer is left on disk.
    EXPECT_EQ(audio::LeftCaptureBuffers(dir.path() + "/buffer").size(), 1u);
    // The folder is emptied and made again, so the last check sees only the deleted take's files.
    QDir(dir.path() + "/buffer").removeRecursively();
    QDir().mkpath(dir.path() + "/buffer");
    ASSERT_EQ(send("open new type waveaudio alias capture"), 0);
    EXPECT_EQ(send("record capture"), 0);
    EXPECT_EQ(send("stop capture"), 0);
    EXPECT_EQ(send("delete capture"), 0);
    EXPECT_EQ(send("close capture"), 0);
    EXPECT_TRUE(QDir(dir.path() + "/buffer").isEmpty(QDir::Files));
}

}  // namespace
}  // namespace zl::mci
