// An MP3's length as the media player takes it at open: counted from the
// frame headers, never by decoding the file (decoding a 20-minute file froze
// the window for a second and a half), and equal to what decoding gives for
// the shapes MP3 files come in: plain frames as the recorder's encoder
// writes them, an encoder's header frame with its exact count, tags before
// (with other bytes after the tag) and after, a cut-off last frame, other
// bytes between frames up to the decoder's limit of a resync.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

#include "platform/media/lame_stream.h"
#include "platform/media/media_sample_decoder.h"
#include "platform/media/mpeg_frame_scan.h"
#include "support/media_files.h"

namespace {

// Frames libsndfile decoded on this thread. The test program defines the
// library's read call itself, so every call of it reaches this one first,
// which counts and forwards to the library.
thread_local int64_t decodedFrames = 0;

}  // namespace

extern "C" sf_count_t sf_readf_float(SNDFILE* file, float* ptr, sf_count_t frames) {
    using Read = sf_count_t (*)(SNDFILE*, float*, sf_count_t);
    static const auto library = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "sf_readf_float"));
    const sf_count_t got = library(file, ptr, frames);
    if (got > 0) decodedFrames += got;
    return got;
}

namespace zl::audio {
namespace {

// A tone through the recorder's encoder: constant bitrate, plain frames, no
// header frame, no tags.
QByteArray PlainMp3(int rate, int channels, uint32_t kbps, int ms) {
    lame::BE_CONFIG c{};
    c.dwConfig = lame::BE_CONFIG_LAME;
    c.dwStructVersion = 1;
    c.dwStructSize = sizeof c;
    c.dwSampleRate = uint32_t(rate);
    c.nMode = channels == 1 ? lame::BE_MP3_MODE_MONO : lame::BE_MP3_MODE_JSTEREO;
    c.dwBitrate = kbps;
    c.dwMpegVersion = 1;
    c.nVbrMethod = -1;
    uint32_t chunk = 0, bufferSize = 0;
    lame::HBE_STREAM stream = 0;
    if (lame::beInitStream(&c, &chunk, &bufferSize, &stream) != 0) return {};
    std::vector<int16_t> pcm(chunk);
    std::vector<uint8_t> out(bufferSize);
    QByteArray mp3;
    const int64_t total = int64_t(rate) * ms / 1000 * channels;
    for (int64_t done = 0; done < total;) {
        const auto n = uint32_t(std::min<int64_t>(chunk, total - done));
        for (uint32_t i = 0; i < n; ++i)
            pcm[i] = int16_t(8000 * std::sin(2 * M_PI * 440.0 * double((done + i) / channels) / rate));
        uint32_t made = 0;
        lame::beEncodeChunk(stream, n, pcm.data(), out.data(), &made);
        mp3.append(reinterpret_cast<const char*>(out.data()), made);
        done += n;
    }
    uint32_t made = 0;
    lame::beDeinitStream(stream, out.data(), &made);
    mp3.append(reinterpret_cast<const char*>(out.data()), made);
    lame::beCloseStream(stream);
    return mp3;
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Mp3Length : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes) {
        const QString path = dir_.filePath(QString("%1.mp3").arg(++count_));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }
    // What decoding the whole file gives: its rate and frames.
    static bool Decode(const QString& path, int& rate, int64_t& frames) {
        SF_INFO info{};
        SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        if (!f) return false;
        std::vector<float> block(4096 * size_t(info.channels));
        frames = 0;
        for (sf_count_t got; (got = sf_readf_float(f, block.data(), 4096)) > 0;) frames += got;
        rate = info.samplerate;
        sf_close(f);
        return true;
    }

    QTemporaryDir dir_;
    int count_ = 0;
};

TEST_F(Mp3Length, ComesFromTheFrameHeadersAndIsWhatDecodingGives) {
    const QByteArray plain = PlainMp3(44100, 2, 128, 10000);
    const QString tagged = dir_.filePath("tagged.mp3");
    ASSERT_TRUE(mci::testing::WriteMp3(tagged, 10000));  // with the encoder's header frame
    const QByteArray id3v2 = QByteArray("ID3\x03\0\0\0\0\x02\0", 10) + QByteArray(256, '\0');
    const QByteArray id3v1 = "TAG" + QByteArray(125, 'x');
    const auto between = [&](int junk) { return plain.left(40000) + QByteArray(junk, '\x11') + plain.mid(40000); };
    // What a tagger may leave between its tag and the first frame.
    const auto afterTag = [&](int junk) { return id3v2 + QByteArray(junk, '\x11') + FileBytes(tagged); };
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"plain frames, 44.1 kHz stereo", plain},
        {"plain frames, 48 kHz stereo 192 kbit/s", PlainMp3(48000, 2, 192, 7000)},
        {"plain frames, MPEG-2 22.05 kHz mono", PlainMp3(22050, 1, 64, 5000)},
        {"plain frames, MPEG-2.5 8 kHz mono", PlainMp3(8000, 1, 32, 5000)},
        {"an encoder's header frame", FileBytes(tagged)},
        {"an ID3v2 tag before", id3v2 + plain},
        {"an ID3v2 tag, then 500 other bytes", afterTag(500)},
        {"an ID3v2 tag, then 5000 other bytes", afterTag(5000)},
        {"an ID3v1 tag after", plain + id3v1},
        {"the last frame cut off", plain.left(plain.size() - 200)},
        {"1023 other bytes between frames: passed over", between(1023)},
        {"1024 other bytes between frames: the end", between(1024)},
        {"sync bytes between frames", plain.left(40000) + QByteArray(500, '\xFF') + plain.mid(40000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), 1000);
        const QString path = write(c.bytes);
        int rate = 0;
        int64_t frames = 0;
        ASSERT_TRUE(Decode(path, rate, frames));
        const int64_t expectedMs = (frames * 1000 + rate / 2) / rate;

        decodedFrames = 0;
        auto fromMemory = OpenSampleDecoder(c.bytes);
        ASSERT_TRUE(fromMemory);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        auto fromFile = OpenSampleDecoder(fd);
        ASSERT_TRUE(fromFile);
        EXPECT_EQ(decodedFrames, 0) << "opening decoded the file";
        EXPECT_EQ(fromMemory->LengthMs(), expectedMs);
        EXPECT_EQ(fromFile->LengthMs(), expectedMs);
    }
}

// What holds no frame of a size its header gives is no stream to count.
TEST(MpegFrameScan, FindsNothingWhereNoFrameIs) {
    QByteArray freeFormat;
    for (int i = 0; i < 50; ++i) freeFormat += QByteArray("\xFF\xFB\x04\x64", 4) + QByteArray(400, '\0');
    const QByteArray loneSync = QByteArray(3000, '\x20') + QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(3000, '\x20');
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"nothing", QByteArray()},
        {"a header cut short", QByteArray("\xFF\xFB", 2)},
        {"an ID3v2 tag alone", QByteArray("ID3\x03\0\0\0\0\x02\0", 10) + QByteArray(256, '\0')},
        {"an ID3v2 tag claiming more than the file", QByteArray("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10) + QByteArray(256, '\0')},
        {"free-format frames", freeFormat},
        {"a lone sync pattern among other bytes", loneSync},
    };
    for (const auto& c : cases) {
        const ByteSource read = [&](int64_t offset, char* into, int64_t n) {
            const int64_t got = std::clamp<int64_t>(c.bytes.size() - offset, 0, n);
            std::copy_n(c.bytes.constData() + offset, got, into);
            return got;
        };
        EXPECT_FALSE(ScanMpegFrames(read, c.bytes.size())) << c.name;
    }
}

}  // namespace
}  // namespace zl::audio
