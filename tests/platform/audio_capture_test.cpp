// The capture device on the program's own output mix, with no sound card
// (the paced silent output): a tone played into the mix is recorded in each
// format, buffered in a file on disk, and saved as a PCM WAVE file with a
// 44-byte header that matches the format and the data.
#include "midi_test_support.h"

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_capture.h"
#include "platform/media/wav_header.h"
#include "support/silent_audio.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using zl::audio::AudioCapture;
using zl::audio::CaptureError;
using zl::audio::CaptureFormat;
using zl::testing::WaitUntil;

namespace {

using zl::testing::LeU16;
using zl::testing::LeU32;

// A 440 Hz tone at half scale on both channels.
struct Tone {
    double phase = 0;
    static void Render(void* user, int frames, float* left, float* right) {
        auto* t = static_cast<Tone*>(user);
        for (int i = 0; i < frames; ++i) {
            const float v = 0.5f * static_cast<float>(std::sin(t->phase));
            left[i] += v;
            right[i] += v;
            t->phase += 2 * M_PI * 440.0 / zl::audio::kSampleRate;
        }
    }
};

CaptureFormat Format(int rate, int channels, int bits) {
    const int align = channels * bits / 8;
    return {rate, channels, bits, align, align * rate};
}


// The largest sample's distance from silence, as a fraction of full scale.
double Peak(const QByteArray& data, int bits) {
    double peak = 0;
    if (bits == 8) {
        for (char c : data) peak = std::max(peak, std::fabs((static_cast<uint8_t>(c) - 128) / 128.0));
    } else {
        for (int i = 0; i + 1 < data.size(); i += 2) peak = std::max(peak, std::fabs(static_cast<int16_t>(LeU16(data, i)) / 32768.0));
    }
    return peak;
}

class Capture : public ::testing::Test {
protected:
    void SetUp() override {
        zl::testing::StartSilentAudio();
        toneId = zl::audio::AddSource(Tone::Render, &tone);
    }
    void TearDown() override {
        EXPECT_TRUE(zl::audio::RemoveSource(toneId));
        zl::testing::StopSilentAudio();
    }

    Tone tone;
    int toneId = 0;
    QTemporaryDir dir;
};

TEST_F(Capture, SavedFileMatchesEachFormatAndHoldsTheTone) {
    const CaptureFormat formats[] = {Format(44100, 2, 16), Format(44100, 1, 8), Format(48000, 2, 16),
                                     Format(22050, 1, 16)};
    for (const CaptureFormat& f : formats) {
        SCOPED_TRACE(testing::Message() << f.samplesPerSec << " Hz, " << f.channels << " ch, " << f.bitsPerSample
                                        << " bit");
        AudioCapture cap(dir.path());
        ASSERT_EQ(cap.Open(), CaptureError::None);
        ASSERT_EQ(cap.SetFormat(f), CaptureError::None);
        ASSERT_EQ(cap.Record(), CaptureError::None);
        ASSERT_TRUE(WaitUntil([&] { return cap.LengthMs() >= 250; }));
        ASSERT_EQ(cap.Stop(), CaptureError::None);
        const QString path = dir.filePath("take.wav");
        ASSERT_EQ(cap.Save(path), CaptureError::None);
        const uint64_t frames = cap.LengthFrames();
        EXPECT_EQ(cap.Close(), CaptureError::None);

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GT(bytes.size(), 44);
        const uint32_t dataBytes = LeU32(bytes, 40);
        EXPECT_EQ(bytes.left(4), "RIFF");
        EXPECT_EQ(LeU32(bytes, 4), dataBytes + 36);
        EXPECT_EQ(LeU16(bytes, 20), 1);
        EXPECT_EQ(LeU16(bytes, 22), f.channels);
        EXPECT_EQ(LeU32(bytes, 24), static_cast<uint32_t>(f.samplesPerSec));
        EXPECT_EQ(LeU32(bytes, 28), static_cast<uint32_t>(f.bytesPerSec));
        EXPECT_EQ(LeU16(bytes, 32), f.alignment);
        EXPECT_EQ(LeU16(bytes, 34), f.bitsPerSample);
        EXPECT_EQ(bytes.mid(36, 4), "data");
        EXPECT_EQ(static_cast<int64_t>(dataBytes), bytes.size() - 44);
        EXPECT_EQ(dataBytes, frames * static_cast<uint64_t>(f.alignment));
        // Half scale: not silent, not clipped. A rate change rings where the
        // take cuts into the tone, so the first and last 10 ms are left out.
        const qsizetype edge = f.samplesPerSec / 100 * f.alignment;
        ASSERT_GT(dataBytes, 4 * edge);
        EXPECT_NEAR(Peak(bytes.mid(44 + edge, dataBytes - 2 * edge), f.bitsPerSample), 0.5, 0.05);
    }
}

TEST_F(Capture, BufferLivesOnDiskUntilClosed) {
    AudioCapture cap(dir.path());
    ASSERT_EQ(cap.Open(), CaptureError::None);
    const QString buffer = cap.BufferPath();
    ASSERT_TRUE(buffer.startsWith(dir.path()));
    ASSERT_EQ(cap.Record(), CaptureError::None);
    // The file grows while recording: the samples are on disk, not held,
    // behind a header that names their format.
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(buffer).size() >= 44100; }));
    ASSERT_EQ(cap.Stop(), CaptureError::None);
    EXPECT_EQ(static_cast<uint64_t>(QFileInfo(buffer).size()), 44 + cap.LengthFrames() * 4);
    const QByteArray head = zl::testing::ReadFileBytes(buffer).left(44);
    EXPECT_EQ(head.left(4), "RIFF");
    EXPECT_EQ(LeU32(head, 24), 44100u);
    EXPECT_EQ(LeU16(head, 22), 2);

    // Delete empties the buffer; a save then holds a header alone.
    ASSERT_EQ(cap.Delete(), CaptureError::None);
    EXPECT_EQ(QFileInfo(buffer).size(), 44);
    ASSERT_EQ(cap.Save(dir.filePath("empty.wav")), CaptureError::None);
    EXPECT_EQ(QFileInfo(dir.filePath("empty.wav")).size(), 44);

    ASSERT_EQ(cap.Close(), CaptureError::None);
    EXPECT_FALSE(QFileInfo::exists(buffer));
}

TEST_F(Capture, RefusesWhatTheDeviceCannotDo) {
    AudioCapture cap(dir.path());
    EXPECT_EQ(cap.Record(), CaptureError::NotOpen);
    EXPECT_EQ(cap.Save(dir.filePath("x.wav")), CaptureError::NotOpen);
    EXPECT_EQ(cap.Close(), CaptureError::NotOpen);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.wav")));

    ASSERT_EQ(cap.Open(), CaptureError::None);
    EXPECT_EQ(cap.Open(), CaptureError::AlreadyOpen);
    const CaptureFormat bad[] = {
        {0, 0, 0, 0, 0},  // what an unknown format row gives
        Format(44100, 2, 24),
        Format(44100, 3, 16),
        {44100, 2, 16, 2, 88200},  // alignment does not match
        {44100, 2, 16, 4, 100},    // byte rate does not match
    };
    for (const CaptureFormat& f : bad) EXPECT_EQ(cap.SetFormat(f), CaptureError::BadFormat);
    EXPECT_EQ(cap.Format().samplesPerSec, 44100);

    ASSERT_EQ(cap.Record(), CaptureError::None);
    EXPECT_EQ(cap.SetFormat(Format(48000, 2, 16)), CaptureError::Busy);
    // A file in a folder that does not exist cannot be saved.
    EXPECT_EQ(cap.Save(dir.filePath("no/such/folder.wav")), CaptureError::FileError);
    EXPECT_EQ(cap.Open("no such input"), CaptureError::AlreadyOpen);
    EXPECT_EQ(cap.Close(), CaptureError::None);
    EXPECT_EQ(cap.Open("no such input"), CaptureError::InputUnavailable);
    // The output mix is always offered, first.
    const auto inputs = zl::audio::CaptureInputs();
    ASSERT_FALSE(inputs.empty());
    EXPECT_TRUE(inputs.front().id.isEmpty());
}

// 1 kHz and 15 kHz at equal level, on both channels.
struct HighAndLow {
    double low = 0, high = 0;
    static void Render(void* user, int frames, float* left, float* right) {
        auto* t = static_cast<HighAndLow*>(user);
        for (int i = 0; i < frames; ++i) {
            const float v = 0.4f * static_cast<float>(std::sin(t->low) + std::sin(t->high));
            left[i] += v;
            right[i] += v;
            t->low += 2 * M_PI * 1000.0 / zl::audio::kSampleRate;
            t->high += 2 * M_PI * 15000.0 / zl::audio::kSampleRate;
        }
    }
};

// The strongest power sox's spectrum (stat -freq) shows within 30 Hz of
// each frequency, after the first tenth of a second; empty when sox fails.
std::vector<double> SoxPowerNear(const QString& wav, const std::vector<double>& hz) {
    QProcess sox;
    sox.start("sox", {wav, "-n", "trim", "0.1", "stat", "-freq"});
    if (!sox.waitForFinished(60000) || sox.exitCode() != 0) return {};
    std::vector<double> power(hz.size(), 0.0);
    for (const QByteArray& line : sox.readAllStandardError().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        bool okF = false, okP = false;
        const double freq = f.size() == 2 ? f[0].toDouble(&okF) : 0;
        const double p = f.size() == 2 ? f[1].toDouble(&okP) : 0;
        if (!okF || !okP) continue;
        for (size_t i = 0; i < hz.size(); ++i)
            if (std::fabs(freq - hz[i]) <= 30) power[i] = std::max(power[i], p);
    }
    return power;
}

// A recording at 22.05 kHz keeps what lies below its half rate and lets
// nothing above it fold back: a 15 kHz tone must not come back as its mirror
// image at 22.05 - 15 = 7.05 kHz.
TEST(CaptureRateChange, NothingAboveHalfTheRateFoldsBack) {
    zl::testing::StartSilentAudio();
    HighAndLow mix;
    const int id = zl::audio::AddSource(HighAndLow::Render, &mix);
    QTemporaryDir dir;
    const QString path = dir.filePath("two tones.wav");
    {
        AudioCapture cap(dir.path());
        ASSERT_EQ(cap.Open(), CaptureError::None);
        ASSERT_EQ(cap.SetFormat(Format(22050, 1, 16)), CaptureError::None);
        ASSERT_EQ(cap.Record(), CaptureError::None);
        ASSERT_TRUE(WaitUntil([&] { return cap.LengthMs() >= 1000; }));
        ASSERT_EQ(cap.Save(path), CaptureError::None);
    }
    EXPECT_TRUE(zl::audio::RemoveSource(id));
    zl::testing::StopSilentAudio();

    const std::vector<double> p = SoxPowerNear(path, {1000, 7050});
    ASSERT_EQ(p.size(), 2u) << "sox could not read the recording";
    ASSERT_GT(p[0], 0);
    const double foldedDb = 10 * std::log10(std::max(p[1], 1e-30) / p[0]);
    EXPECT_LT(foldedDb, -60) << "the 15 kHz tone folds back to 7.05 kHz";
    // The 1 kHz tone itself is kept at its level.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A rate change rings where the take cuts into the tones, so the last
    // 10 ms are left out as the first tenth of a second is.
    const QByteArray whole = file.readAll();
    const qsizetype start = 44 + 22050 / 10 * 2, end = whole.size() - 22050 / 100 * 2;
    ASSERT_GT(end, start);
    EXPECT_NEAR(Peak(whole.mid(start, end - start), 16), 0.4, 0.04);
}

}  // namespace
