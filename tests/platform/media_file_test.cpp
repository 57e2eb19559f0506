// The media player's WAV and MP3 files as the player opens them: any rate and
// channel count comes out as stereo at the bus's rate, decoded as it plays,
// so a file whose header claims one sample a second (its conversion once
// asked for hundreds of gigabytes and aborted the program) plays in the same
// small memory as any other; and only regular files open, without waiting.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_bus.h"
#include "platform/media/media_sample_decoder.h"
#include "platform/media/media_stream.h"
#include "platform/media/wav_header.h"
#include "support/fifo.h"
#include "support/media_files.h"
#include "tests/platform/midi_test_support.h"
#include "support/silent_audio.h"

namespace zl::audio {
namespace {

// A PCM WAV whose 16-bit samples count up from 0 (frame f, channel c holds
// 2 * f + c), so where a frame came from can be seen in its value.
QByteArray RampWav(int rate, int channels, int frames) {
    QByteArray bytes = wav::PcmHeader(rate, channels, 16, uint64_t(frames) * channels * 2);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            const int v = 2 * f + c;
            bytes.append(char(v & 0xFF)).append(char(v >> 8));
        }
    return bytes;
}

std::vector<float> ReadAll(SampleDecoder& d) {
    std::vector<float> out;
    std::vector<float> block(2 * 1000);
    int got = 0;
    while ((got = d.Read(block.data(), 1000)) > 0) out.insert(out.end(), block.begin(), block.begin() + 2 * got);
    return out;
}

using zl::testing::WaitUntil;

TEST(SampleDecoder, EveryRateAndChannelCountBecomesStereoAtTheBusRate) {
    const struct {
        int rate, channels, frames;
    } cases[] = {{kSampleRate, 2, 4410}, {22050, 1, 2205}, {8000, 1, 800}, {96000, 2, 9600}, {kSampleRate, 4, 441},
                 {1, 1, 3}, {48000, 6, 4800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rate << " Hz, " << c.channels << " channels");
        auto d = OpenSampleDecoder(RampWav(c.rate, c.channels, c.frames));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->LengthMs(), (int64_t(c.frames) * 1000 + c.rate / 2) / c.rate);
        const std::vector<float> out = ReadAll(*d);
        const int64_t expected = int64_t(c.frames) * kSampleRate / c.rate;
        EXPECT_NEAR(double(out.size() / 2), double(expected), 1.0);
        // Output frame o lies at o * rate / kSampleRate in the file: left from
        // channel 0, right from channel 1 (mono: channel 0 again). The ramp
        // is smooth, so a band-limited conversion gives its value there, away
        // from the ends, where the ramp leaps from silence and back and the
        // filter rings (at 1 Hz each output frame holds the file's frame).
        // (The filter's reach in frames of the file grows with their rate.)
        const double edge = c.rate == 1 ? 1 : 64.0 * std::max(1.0, double(c.rate) / kSampleRate);
        for (size_t o = 0; o < out.size() / 2; o += 7) {
            double src = double(o) * c.rate / kSampleRate;
            if (src < edge || src + edge > c.frames) continue;
            if (c.rate == 1) src = std::floor(src);
            const double left = 2 * src / 32768.0, right = (2 * src + (c.channels > 1 ? 1 : 0)) / 32768.0;
            EXPECT_NEAR(out[2 * o], left, 1e-5) << o;
            EXPECT_NEAR(out[2 * o + 1], right, 1e-5) << o;
        }
    }
}

// The level of `frequency` in the left channel of stereo frames, in dB
// below a full-scale sine: a Hann-windowed single-bin transform, so a strong
// tone elsewhere leaks nothing into the bin.
double LevelDb(const std::vector<float>& stereo, size_t first, size_t count, double frequency) {
    double re = 0, im = 0, windowSum = 0;
    for (size_t i = 0; i < count; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(count - 1));
        const double phase = 2 * M_PI * frequency * double(i) / kSampleRate;
        re += w * stereo[2 * (first + i)] * std::cos(phase);
        im -= w * stereo[2 * (first + i)] * std::sin(phase);
        windowSum += w;
    }
    return 20 * std::log10(2 * std::hypot(re, im) / windowSum + 1e-30);
}

// A 48 kHz file holding a 15 kHz tone: at the mix's 44.1 kHz the tone's
// image above 24 kHz would fold back to 44.1 - (48 - 15) = 11.1 kHz, loud
// under plain interpolation; the band-limited conversion keeps it below
// -60 dB of the tone, and the tone itself as loud as in the file.
TEST(SampleDecoder, ARateChangeFoldsNoImageIntoTheAudibleBand) {
    const int rate = 48000, frames = rate;
    QByteArray bytes = wav::PcmHeader(rate, 1, 16, uint64_t(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        const auto v = int16_t(std::lrint(0.5 * 32767 * std::sin(2 * M_PI * 15000.0 * f / rate)));
        bytes.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    }
    auto d = OpenSampleDecoder(bytes);
    ASSERT_TRUE(d);
    const std::vector<float> out = ReadAll(*d);
    ASSERT_GT(out.size() / 2, size_t(30000));
    const double tone = LevelDb(out, 4000, 16384, 15000.0);
    const double folded = LevelDb(out, 4000, 16384, 44100.0 - (48000.0 - 15000.0));
    EXPECT_NEAR(tone, 20 * std::log10(0.5), 0.5);
    EXPECT_LT(folded - tone, -60.0) << "tone " << tone << " dB, folded image " << folded << " dB";
}

TEST(SampleDecoder, SeekingGivesWhatReadingFromTheStartGives) {
    for (const int rate : {kSampleRate, 22050, 11025, 48000}) {
        SCOPED_TRACE(rate);
        auto whole = OpenSampleDecoder(RampWav(rate, 2, rate / 2));
        ASSERT_TRUE(whole);
        const std::vector<float> all = ReadAll(*whole);
        for (const int64_t at : {int64_t(0), int64_t(1), int64_t(1234), int64_t(all.size() / 2 - 1), int64_t(all.size() / 2)}) {
            ASSERT_TRUE(whole->Seek(at));
            std::vector<float> part(2 * 100);
            const int got = whole->Read(part.data(), 100);
            EXPECT_EQ(got, std::min<int64_t>(100, int64_t(all.size() / 2) - at)) << at;
            for (int i = 0; i < got; ++i) EXPECT_EQ(part[2 * i], all[2 * (at + i)]) << at << " + " << i;
        }
    }
}

TEST(SampleDecoder, WhatLibsndfileCannotReadGivesNothing) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("RIFF"), QByteArray(1000, 'x'),
                                    wav::PcmHeader(0, 1, 16, 100) + QByteArray(100, 0)})
        EXPECT_FALSE(OpenSampleDecoder(bytes));
}

class MediaFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { zl::testing::StartSilentAudio(50); }
    static void TearDownTestSuite() { zl::testing::StopSilentAudio(); }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }

    QTemporaryDir dir_;
};

// 1 MB of 8-bit samples said to be one a second: eleven days and a half,
// which converted whole would need 350 GB.
TEST_F(MediaFile, AFileClaimingOneSampleASecondPlaysInSmallMemory) {
    const int frames = 1 << 20;
    QByteArray bytes = wav::PcmHeader(1, 1, 8, frames);
    bytes.append(QByteArray(frames, char(0x90)));
    MediaOpenResult result = MediaOpenResult::NotFound;
    auto stream = OpenMediaFile(write("slow.wav", bytes), result);
    ASSERT_EQ(result, MediaOpenResult::Ok);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->LengthMs(), int64_t(frames) * 1000);
    // It plays, from its start and from deep inside.
    for (const int64_t from : {int64_t(0), int64_t(frames - 2) * 1000}) {
        ASSERT_TRUE(stream->Play(from, from + 300));
        EXPECT_TRUE(WaitUntil([&] { return !stream->Playing(); })) << from;
        EXPECT_EQ(stream->PositionMs(), from + 300);
    }
}

// Rates far above any sound card's: such a file lasts a fraction of a
// second at most and plays as such, or it is refused as unplayable.
TEST_F(MediaFile, AFileClaimingAHugeRateIsShortOrRefused) {
    for (const int rate : {0x7FFFFFFF, 10000000, 655350}) {
        QByteArray bytes = wav::PcmHeader(rate, 2, 16, 1 << 20);
        bytes.append(QByteArray(1 << 20, char(1)));
        MediaOpenResult result = MediaOpenResult::NotFound;
        auto stream = OpenMediaFile(write("fast.wav", bytes), result);
        if (!stream) {
            EXPECT_EQ(result, MediaOpenResult::Unsupported) << rate;
            continue;
        }
        EXPECT_EQ(stream->LengthMs(), ((1 << 18) * 1000ll + rate / 2) / rate) << rate;
        ASSERT_TRUE(stream->Play(0, stream->LengthMs()));
        EXPECT_TRUE(WaitUntil([&] { return !stream->Playing(); })) << rate;
    }
}

TEST_F(MediaFile, OnlyRegularFilesOpenAndNothingWaitsForAWriter) {
    for (const char* name : {"pipe.wav", "pipe.mp3", "pipe.mid"}) {
        zl::testing::Fifo fifo(name);
        ASSERT_TRUE(fifo.made());
        MediaOpenResult result = MediaOpenResult::Ok;
        std::unique_ptr<MediaStream> stream;
        EXPECT_TRUE(fifo.ReturnsWithoutAWriter([&] { stream = OpenMediaFile(fifo.path(), result); })) << name;
        EXPECT_FALSE(stream);
        EXPECT_EQ(result, MediaOpenResult::NotFound) << name;
    }
    for (const QString& other : {dir_.path(), QStringLiteral("/dev/null"), dir_.filePath("missing.wav")}) {
        MediaOpenResult result = MediaOpenResult::Ok;
        EXPECT_FALSE(OpenMediaFile(other, result)) << other.toStdString();
        EXPECT_EQ(result, MediaOpenResult::NotFound) << other.toStdString();
    }
}

// The synthesizer's file player loops for good on a file whose tracks are
// preceded by another chunk (here "MTri" of a length that sends its reader
// back and forth): the player refuses such a file instead of hanging the
// audio thread.
TEST_F(MediaFile, AMidiFileWithAnotherChunkAmongItsTracksIsRefused) {
    QByteArray bytes("MThd\0\0\0\x06\0\0\0\x01\0\x60MTri\0\0\0\x27\0\xFF\x51\x03Trk\xF7", 29);
    bytes.append(QByteArray(200, char(0xFF)));
    MediaOpenResult result = MediaOpenResult::Ok;
    EXPECT_FALSE(OpenMediaFile(write("loops.mid", bytes), result));
    EXPECT_EQ(result, MediaOpenResult::Unsupported);
}

// A file that begins like a MIDI file but is longer than any real one (a
// sparse file of 40 GB read whole aborted the program) is refused without
// being read.
TEST_F(MediaFile, AMidiFileOverTheSizeLimitIsRefusedUnread) {
    for (const int64_t size : {kMaxMidiFileBytes + 1, int64_t(40) << 30}) {
        SCOPED_TRACE(size);
        const QString path = write("long.mid", zl::mci::testing::MidiFileBytes());
        QFile f(path);
        if (!f.resize(size)) GTEST_SKIP() << "no sparse file of " << size << " bytes here";
        MediaOpenResult result = MediaOpenResult::NotFound;
        EXPECT_FALSE(OpenMediaFile(path, result));
        EXPECT_EQ(result, MediaOpenResult::Unsupported);
    }
}

}  // namespace
}  // namespace zl::audio
