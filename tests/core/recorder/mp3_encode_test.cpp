// The encoder's chunk loop: a WAV of each layout becomes constant-bitrate
// plain MP3 frames in the record's mode that decode (by mpg123, an
// independent decoder) at the right speed and length; a stop ends the MP3
// properly where it stopped; a failing chunk removes the partial MP3.
#include "mp3_test_support.h"

#include "core/base/message_box.h"
#include "core/recorder/mp3_encode.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <cstdio>
#include <sys/stat.h>

#include "platform/files/atomic_file.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"
#include "support/killed_child.h"

using namespace zl::recorder;
using zl::testing::DecodeWithMpg123;
using zl::testing::WalkMp3;
using zl::testing::WriteToneWav;

namespace {

constexpr int kStudio = 9;

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Encode : public ::testing::Test {
protected:
    EncodeRequest Request(const QString& wav, const QString& bitrate = "128") {
        return {wav, dir.filePath("out.mp3"), kStudio, bitrate};
    }
    EncodeIo Io() {
        EncodeIo io;
        io.showProgress = [this](const QString& t) { progress.push_back(t); };
        io.pump = [this] { ++pumps; };
        io.stopRequested = [this] { return stopAfter >= 0 && static_cast<int>(progress.size()) >= stopAfter; };
        return io;
    }

    // A plain 16-bit stereo tone encoded as it is: the MP3 every other
    // layout of the same samples must give, and the tone's format chunk and
    // samples to build those layouts from.
    struct PlainTone {
        QByteArray reference, fmt, samples;
    };
    PlainTone EncodePlainTone() {
        const QString tone = dir.filePath("tone16.wav");
        WriteToneWav(tone, 44100, 2, 16, 0.5, 441.0);
        EncodeIo plainIo = Io();
        EXPECT_EQ(EncodeWavFile(Request(tone), plainIo).end, EncodeEnd::Finished);
        const QByteArray plain = ReadAll(tone);
        return {ReadAll(dir.filePath("out.mp3")), plain.mid(12, 24), plain.mid(zl::wav::kPlainHeaderBytes)};
    }

    // `wav` encodes whole, ends as `end` (Finished: it may go), and gives
    // exactly `reference`.
    void ExpectEncodesTo(const QString& wav, const QByteArray& reference, EncodeEnd end = EncodeEnd::Finished) {
        QFile::remove(dir.filePath("out.mp3"));
        EncodeIo io = Io();
        const EncodeOutcome out = EncodeWavFile(Request(wav), io);
        EXPECT_EQ(out.end, end) << out.status.toStdString();
        EXPECT_EQ(out.SourceMayGo(), end == EncodeEnd::Finished);
        EXPECT_EQ(ReadAll(dir.filePath("out.mp3")), reference);
    }

    QTemporaryDir dir;
    std::vector<QString> progress;
    int pumps = 0;
    int stopAfter = -1;
    zl::ui::ScopedMessageBoxRecorder boxes;
};

TEST_F(Encode, EachLayoutEncodesAtItsOwnRateModeAndLength) {
    struct Case {
        const char* name;
        int rate, channels, bits;
        const char* bitrate;
        int mpegVersion, mode;
        double seconds;
    };
    const Case cases[] = {
        {"16-bit stereo 44.1 kHz, 10 s", 44100, 2, 16, "128", 1, 1, 10.0},
        {"16-bit mono 48 kHz", 48000, 1, 16, "96", 1, 3, 2.0},
        {"8-bit mono 22.05 kHz (widened)", 22050, 1, 8, "64", 2, 3, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.filePath("tone.wav");
        const double seconds = c.seconds;
        WriteToneWav(wav, c.rate, c.channels, c.bits, seconds, 441.0);
        const EncodeRequest req = Request(wav, c.bitrate);
        EncodeIo io = Io();
        progress.clear();
        const EncodeOutcome out = EncodeWavFile(req, io);
        ASSERT_EQ(out.end, EncodeEnd::Finished);
        EXPECT_TRUE(out.WroteThrough());
        EXPECT_TRUE(out.SourceMayGo());
        EXPECT_EQ(out.status, "Finished Encoding " + wav);
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), "100.00%");

        const auto frames = WalkMp3(ReadAll(req.mp3Path));
        ASSERT_TRUE(frames.has_value()) << "not plain MP3 frames from the first byte";
        EXPECT_EQ(frames->mpegVersion, c.mpegVersion);
        EXPECT_EQ(frames->sampleRate, c.rate);
        EXPECT_EQ(frames->bitrateKbps, QString(c.bitrate).toInt());
        EXPECT_EQ(frames->mode, c.mode);
        EXPECT_TRUE(frames->constantBitrate);
        EXPECT_TRUE(frames->endsOnFrame) << "bytes after the last frame (a tag?)";
        EXPECT_FALSE(frames->infoTag);

        if (!zl::testing::HaveMpg123()) continue;
        const auto decoded = DecodeWithMpg123(req.mp3Path, dir.filePath("decoded.wav"));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->rate, c.rate);
        EXPECT_EQ(decoded->channels, c.channels);
        // Without a gapless tag the decoder keeps the encoder's delay (1105
        // samples) and the last frame's padding.
        const int64_t samples = static_cast<int64_t>(c.rate * seconds);
        const int frameSamples = c.mpegVersion == 1 ? 1152 : 576;
        EXPECT_GE(decoded->frames, samples);
        EXPECT_LE(decoded->frames, samples + 1105 + frameSamples);
        // The tone's pitch proves the speed and that the samples were read
        // as what they are (noise has many more crossings).
        EXPECT_NEAR(static_cast<double>(decoded->crossings), 441.0 * seconds, 441.0 * seconds * 0.02);
    }
}

TEST_F(Encode, StopBetweenChunksEndsTheMp3Properly) {
    const QString wav = dir.filePath("tone.wav");
    WriteToneWav(wav, 44100, 2, 16, 3.0, 441.0);
    stopAfter = 20;
    EncodeIo io = Io();
    const EncodeRequest req = Request(wav);
    const EncodeOutcome out = EncodeWavFile(req, io);
    EXPECT_EQ(out.end, EncodeEnd::Stopped);
    EXPECT_FALSE(out.WroteThrough());
    EXPECT_FALSE(out.SourceMayGo());
    // 20 chunks of 1152 stereo frames: 0.5 s of the tone.
    EXPECT_EQ(out.status, "Encoding stopped: 0.5 of 3.0 seconds of " + wav + " were encoded; the WAV file is kept.");
    EXPECT_EQ(progress.size(), 20u);
    EXPECT_EQ(pumps, 19);  // no pump after the chunk that saw the stop
    EXPECT_TRUE(QFileInfo::exists(wav));
    const auto frames = WalkMp3(ReadAll(req.mp3Path));
    ASSERT_TRUE(frames.has_value());
    EXPECT_TRUE(frames->endsOnFrame);
    EXPECT_GT(frames->count, 10);
    EXPECT_LT(frames->count, 40);
}

// A stream whose encode call fails on its fifth chunk, counting the calls
// that matter.
struct FailingStream {
    static inline int chunks = 0;
    static inline int closes = 0;
    static uint32_t Encode(zl::lame::HBE_STREAM s, uint32_t n, const int16_t* pcm, uint8_t* out, uint32_t* bytes) {
        if (++chunks == 5) return zl::lame::BE_ERR_BUFFER_TOO_SMALL;
        return zl::lame::beEncodeChunk(s, n, pcm, out, bytes);
    }
    static uint32_t Close(zl::lame::HBE_STREAM s) {
        ++closes;
        return zl::lame::beCloseStream(s);
    }
};

TEST_F(Encode, FailingChunkStopsAndRemovesThePartialMp3) {
    const QString wav = dir.filePath("tone.wav");
    WriteToneWav(wav, 44100, 2, 16, 1.0, 441.0);
    EncodeIo io = Io();
    io.stream.encode = &FailingStream::Encode;
    io.stream.close = &FailingStream::Close;
    const EncodeRequest req = Request(wav);
    const EncodeOutcome out = EncodeWavFile(req, io);
    EXPECT_EQ(out.end, EncodeEnd::ChunkFailed);
    EXPECT_EQ(out.lameCode, zl::lame::BE_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(out.status, "Encoding failed: Buffer too small");
    EXPECT_EQ(FailingStream::closes, 1);
    EXPECT_EQ(progress.size(), 4u);
    EXPECT_FALSE(QFileInfo::exists(req.mp3Path));
    EXPECT_TRUE(QFileInfo::exists(wav));
}

// An MP3 that is there stays whole until the new one is complete: a full
// disk, a kill -9 mid-encode and a kill right before the new file takes its
// name all leave the old file, never a cut-off one under its name; the
// next encode into the folder clears what the killed one left.
TEST_F(Encode, AnOldMp3StaysWholeUntilTheNewOneIsComplete) {
    const QString wav = dir.filePath("tone.wav");
    WriteToneWav(wav, 44100, 2, 16, 3.0, 441.0);
    const EncodeRequest req = Request(wav);
    const QByteArray old(31000, 'm');
    const auto resetOld = [&] {
        QFile f(req.mp3Path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    };
    const QStringList wavAndMp3 = {"out.mp3", "tone.wav"};
    const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };

    resetOld();
    {
        zl::testing::FileSizeLimit limit(20000);
        EncodeIo io = Io();
        const EncodeOutcome out = EncodeWavFile(req, io);
        EXPECT_EQ(out.end, EncodeEnd::WriteFailed);
        EXPECT_EQ(out.status, "Encoding failed: the MP3 file " + req.mp3Path + " could not be written: " +
                                  QString::fromLocal8Bit(std::strerror(EFBIG)));
    }
    EXPECT_EQ(ReadAll(req.mp3Path), old);
    EXPECT_EQ(files(), wavAndMp3);

    struct Kill {
        const char* name;
        bool midEncode;  // else right before the new file takes the name
    };
    for (const Kill k : {Kill{"kill -9 mid-encode", true}, Kill{"kill -9 before the rename", false}}) {
        SCOPED_TRACE(k.name);
        resetOld();
        zl::fileio::SetSaveStepHookForTesting([&](zl::fileio::SaveStep step, const QString&) {
            if (!k.midEncode && step == zl::fileio::SaveStep::Written) zl::testing::KillSelf();
        });
        const auto end = zl::testing::RunUntilKilled([&] {
            EncodeIo io = Io();
            int chunks = 0;
            io.showProgress = [&](const QString&) {
                if (k.midEncode && ++chunks == 40) zl::testing::KillSelf();
            };
            EncodeWavFile(req, io);
        });
        zl::fileio::SetSaveStepHookForTesting(nullptr);
        ASSERT_TRUE(end.killed);
        EXPECT_EQ(ReadAll(req.mp3Path), old);
        EXPECT_EQ(files().size(), 3);

        EncodeIo io = Io();
        ASSERT_EQ(EncodeWavFile(req, io).end, EncodeEnd::Finished);
        EXPECT_EQ(files(), wavAndMp3);
        const auto frames = WalkMp3(ReadAll(req.mp3Path));
        ASSERT_TRUE(frames.has_value());
        EXPECT_TRUE(frames->endsOnFrame);
    }
}

TEST_F(Encode, NothingIsWrittenWhenTheRunCannotStart) {
    const QString wav = dir.filePath("tone.wav");
    WriteToneWav(wav, 44100, 2, 16, 0.2, 441.0);
    struct Case {
        const char* name;
        QString wav;
        int qualityRow;
        EncodeEnd end;
        QString status;
        int boxes;
    };
    const Case cases[] = {
        {"missing WAV", dir.filePath("none.wav"), kStudio, EncodeEnd::SourceMissing, "Source File not found...", 0},
        {"no quality row", wav, -1, EncodeEnd::NoQuality, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = boxes.calls().size();
        EncodeRequest req = Request(c.wav);
        req.qualityRow = c.qualityRow;
        EncodeIo io = Io();
        const EncodeOutcome out = EncodeWavFile(req, io);
        EXPECT_EQ(out.end, c.end);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(boxes.calls().size() - before, static_cast<size_t>(c.boxes));
        EXPECT_FALSE(QFileInfo::exists(req.mp3Path));
    }
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, "You didn't select quality...");
    EXPECT_EQ(boxes.calls().back().title, "Zembrio Lumo");
}

// Only PCM WAVE files are encoded: anything else is refused untouched, so
// "Delete WAV file" never removes it, and a WAVE file of a format, sample
// width or channel count the encoder does not take is named for what it
// holds, not called "not a Wave file". A WAVE file without samples encodes,
// but gives no frame that would let its source go.
TEST_F(Encode, OnlyPcmWaveFilesAreEncoded) {
    QByteArray elf("\x7f" "ELF\x02\x01\x01", 7);
    elf += QByteArray(4000, '\0');
    QByteArray noise(50000, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    QByteArray floatPlain = zl::wav::PcmHeader(44100, 2, 32, 800) + QByteArray(800, '\1');
    floatPlain[20] = 3;  // IEEE float
    QByteArray unknownGuid = zl::testing::ExtensibleHeader(44100, 2, 16, 400) + QByteArray(400, '\1');
    unknownGuid[44 + 2] = 0x55;  // a sub-format GUID of no standard kind
    const QString notPcm = "the MP3 encoder takes PCM samples only.";
    // A plain header with another format code, as other programs write for
    // compressed samples.
    const auto coded = [](uint16_t format, int bits) {
        QByteArray bytes = zl::wav::PcmHeader(8000, 1, bits, 400) + QByteArray(400, '\1');
        bytes[20] = static_cast<char>(format & 0xFF);
        bytes[21] = static_cast<char>(format >> 8);
        return bytes;
    };
    // A PCM header whose block align and byte rate are given.
    const auto framed = [](int channels, int bits, int align, uint32_t byteRate) {
        QByteArray bytes = zl::wav::PcmHeader(44100, channels, bits, 800) + QByteArray(800, '\1');
        bytes.replace(28, 4, zl::testing::LeBytes32(byteRate));
        bytes[32] = static_cast<char>(align);
        return bytes;
    };
    const struct Case {
        const char* name;
        QByteArray bytes;
        EncodeEnd end = EncodeEnd::NotWave;
        QString status = kNotWaveText;
    } refused[] = {
        {"empty", QByteArray()},
        {"random bytes", noise},
        {"an ELF binary", elf},
        {"a score file", QByteArray("-1\r\n0\r\n").repeated(13) + " 100 \r\n"},
        {"44 zero bytes and samples", QByteArray(44, '\0') + QByteArray(8000, '\x10')},
        {"RIFF WAVE without a data chunk", zl::wav::PcmHeader(44100, 2, 16, 0).left(36)},
        {"32-bit float", floatPlain, EncodeEnd::FormatNotSupported,
         "The Source file holds 32-bit floating-point samples: " + notPcm},
        {"32-bit float, extensible", zl::testing::ExtensibleHeader(48000, 1, 32, 400, 3) + QByteArray(400, '\1'),
         EncodeEnd::FormatNotSupported, "The Source file holds 32-bit floating-point samples: " + notPcm},
        {"extensible of an unknown kind", unknownGuid, EncodeEnd::FormatNotSupported,
         "The Source file holds samples of format 65534: " + notPcm},
        {"A-law", coded(6, 8), EncodeEnd::FormatNotSupported, "The Source file holds A-law samples: " + notPcm},
        {"mu-law", coded(7, 8), EncodeEnd::FormatNotSupported, "The Source file holds mu-law samples: " + notPcm},
        {"IMA ADPCM", coded(0x11, 4), EncodeEnd::FormatNotSupported,
         "The Source file holds IMA ADPCM samples: " + notPcm},
        {"Microsoft ADPCM", coded(2, 4), EncodeEnd::FormatNotSupported,
         "The Source file holds Microsoft ADPCM samples: " + notPcm},
        {"MPEG", coded(0x50, 0), EncodeEnd::FormatNotSupported, "The Source file holds MPEG audio: " + notPcm},
        {"MPEG Layer 3", coded(0x55, 0), EncodeEnd::FormatNotSupported,
         "The Source file holds MPEG Layer 3 (MP3) audio: " + notPcm},
        {"GSM 6.10", coded(0x31, 0), EncodeEnd::FormatNotSupported,
         "The Source file holds GSM 6.10 samples: " + notPcm},
        {"an uncommon code", coded(0x1234, 0), EncodeEnd::FormatNotSupported,
         "The Source file holds samples of format 4660: " + notPcm},
        {"12-bit PCM", zl::wav::PcmHeader(44100, 1, 12, 400) + QByteArray(400, '\1'), EncodeEnd::FormatNotSupported,
         "The Source file holds 12-bit samples: the MP3 encoder takes 8, 16, 24 or 32 bits."},
        {"16-bit PCM in 3 channels", zl::testing::ExtensibleHeader(44100, 3, 16, 600) + QByteArray(600, '\1'),
         EncodeEnd::FormatNotSupported, "The Source file holds 3 channels: the MP3 encoder takes one or two."},
        {"16-bit stereo in frames of 2 bytes", framed(2, 16, 2, 88200), EncodeEnd::FormatNotSupported,
         "The Source file's header contradicts itself: 2 channel(s) of 16 bits in frames of 2 bytes."},
        {"8-bit mono in frames of 2 bytes", framed(1, 8, 2, 88200), EncodeEnd::FormatNotSupported,
         "The Source file's header contradicts itself: 1 channel(s) of 8 bits in frames of 2 bytes."},
        {"16-bit stereo at another rate's bytes a second", framed(2, 16, 4, 192000), EncodeEnd::FormatNotSupported,
         "The Source file's header contradicts itself: 192000 bytes a second for frames of 4 bytes at 44100 Hz."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.filePath("source.wav");
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EncodeIo io = Io();
        const EncodeOutcome out = EncodeWavFile(Request(wav), io);
        EXPECT_EQ(out.end, c.end);
        EXPECT_EQ(out.status, c.status);
        EXPECT_FALSE(out.SourceMayGo());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.mp3")));
        EXPECT_EQ(ReadAll(wav), c.bytes);
    }

    const QString silent = dir.filePath("nothing.wav");
    WriteToneWav(silent, 44100, 2, 16, 0.0, 441.0);
    EncodeIo io = Io();
    const EncodeOutcome out = EncodeWavFile(Request(silent), io);
    // A data size of 0 is also what a take never finished says.
    EXPECT_EQ(out.end, EncodeEnd::Unsized);
    EXPECT_FALSE(out.SourceMayGo());
}

// PCM wider than 16 bits, plain or in the extensible format chunk sox
// writes for it, encodes: its top 16 bits are the sound, so a 24- or 32-bit
// copy of a 16-bit tone gives the 16-bit tone's MP3 byte for byte.
TEST_F(Encode, WiderPcmEncodesAsItsTop16Bits) {
    for (const int channels : {1, 2}) {
        const QString tone = dir.filePath("tone16.wav");
        WriteToneWav(tone, 44100, channels, 16, 0.5, 441.0);
        EncodeIo io = Io();
        ASSERT_EQ(EncodeWavFile(Request(tone), io).end, EncodeEnd::Finished);
        const QByteArray reference = ReadAll(dir.filePath("out.mp3"));
        ASSERT_FALSE(reference.isEmpty());
        const QByteArray samples = ReadAll(tone).mid(zl::wav::kPlainHeaderBytes);
        for (const int bits : {24, 32}) {
            const QByteArray wide = zl::testing::WidenSamples(samples, bits);
            const auto size = static_cast<uint32_t>(wide.size());
            for (const bool extensible : {false, true}) {
                SCOPED_TRACE(QString("%1 channel(s), %2 bits, %3").arg(channels).arg(bits).arg(extensible ? "extensible" : "plain").toStdString());
                const QString wav = dir.filePath("wide.wav");
                QFile f(wav);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(extensible ? zl::testing::ExtensibleHeader(44100, channels, bits, size)
                                   : zl::wav::PcmHeader(44100, channels, bits, size));
                f.write(wide);
                f.close();
                QFile::remove(dir.filePath("out.mp3"));
                EncodeIo wideIo = Io();
                const EncodeOutcome out = EncodeWavFile(Request(wav), wideIo);
                EXPECT_EQ(out.end, EncodeEnd::Finished);
                EXPECT_TRUE(out.SourceMayGo());
                EXPECT_EQ(ReadAll(dir.filePath("out.mp3")), reference);
            }
        }
    }
}

// Recorders and editors put metadata chunks (LIST/INFO, bext, iXML, JUNK)
// of many kilobytes before the samples, and some after them: the encoder
// walks to the data chunk wherever it lies and encodes its samples only, so
// the MP3 is the plain file's byte for byte.
TEST_F(Encode, MetadataChunksAroundTheDataLeaveTheSoundAsItIs) {
    const auto [reference, fmt, samples] = EncodePlainTone();
    ASSERT_FALSE(reference.isEmpty());
    const auto chunk = [](const char* tag, int size) {
        QByteArray body(size, 'm');
        if (size % 2) body.append('\0');  // the pad byte of an odd size
        return QByteArray(tag, 4) + zl::testing::LeBytes32(static_cast<uint32_t>(size)) + body;
    };
    const QByteArray data = "data" + zl::testing::LeBytes32(static_cast<uint32_t>(samples.size())) + samples;
    const struct Case {
        const char* name;
        QByteArray chunks;  // after "WAVE"
    } cases[] = {
        {"a 9 KB LIST chunk before the data", fmt + chunk("LIST", 9 * 1024) + data},
        {"a 4.1 KB LIST chunk before the data", fmt + chunk("LIST", 4200) + data},
        {"a 64 KB JUNK chunk before the format", chunk("JUNK", 64 * 1024) + fmt + data},
        {"a 64 KB bext chunk before the data, cue and LIST after it",
         fmt + chunk("bext", 64 * 1024) + data + chunk("cue ", 28) + chunk("LIST", 9 * 1024)},
        {"an odd-sized chunk of 9 KB and one byte before the data", fmt + chunk("iXML", 9 * 1024 + 1) + data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.filePath("tagged.wav");
        ASSERT_TRUE(zl::testing::WriteFileBytes(
            wav, "RIFF" + zl::testing::LeBytes32(static_cast<uint32_t>(4 + c.chunks.size())) + "WAVE" + c.chunks));
        ExpectEncodesTo(wav, reference);
    }
}

// Files past 4 GiB come as RF64 or BW64 (the sizes in a ds64 chunk) or as
// RIFF with the 32-bit data size marked "too long": each encodes as the
// plain file does, byte for byte. The mark gives no size, so that file is
// kept.
TEST_F(Encode, Rf64Bw64AndOverlongRiffFilesEncodeLikeThePlainFile) {
    const auto [reference, fmt, samples] = EncodePlainTone();
    ASSERT_FALSE(reference.isEmpty());
    const auto size = static_cast<uint64_t>(samples.size());
    const auto ds64 = [&](uint64_t data) {
        return "ds64" + zl::testing::LeBytes32(28) + zl::testing::LeBytes64(72 + size) +
               zl::testing::LeBytes64(data) + zl::testing::LeBytes64(data / 4) + zl::testing::LeBytes32(0);
    };
    const QByteArray unknown = zl::testing::LeBytes32(0xFFFFFFFFu);
    const QByteArray list = "LIST" + zl::testing::LeBytes32(6) + "INFOab";
    const struct Case {
        const char* name;
        QByteArray bytes;
        EncodeEnd end = EncodeEnd::Finished;
    } cases[] = {
        {"RF64", "RF64" + unknown + "WAVE" + ds64(size) + fmt + "data" + unknown + samples},
        {"BW64 with a LIST chunk after the data", "BW64" + unknown + "WAVE" + ds64(size) + fmt + "data" + unknown +
                                                      samples + list},
        {"RF64 whose ds64 claims too much", "RF64" + unknown + "WAVE" + ds64(size * 1000) + fmt + "data" + unknown +
                                                samples},
        {"RIFF whose data size is 0xFFFFFFFF", "RIFF" + unknown + "WAVE" + fmt + "data" + unknown + samples,
         EncodeEnd::Unsized},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.filePath("long.wav");
        ASSERT_TRUE(zl::testing::WriteFileBytes(wav, c.bytes));
        ExpectEncodesTo(wav, reference, c.end);
        EXPECT_EQ(ReadAll(wav), c.bytes);
    }
}

// The flags of this process's descriptors open on `path` ("flags:" of
// /proc/self/fdinfo, octal).
std::vector<int> OpenFlagsOf(const QString& path) {
    std::vector<int> flags;
    const QString target = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() != target) continue;
        QFile info("/proc/self/fdinfo/" + fd.fileName());
        if (!info.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("flags:")) flags.push_back(line.mid(6).trimmed().toInt(nullptr, 8));
    }
    return flags;
}

// The encoder compares the samples it encoded with the length of the data:
// a WAV that ends early (cut short while it was read) is no finished
// encoding. The status line says what happened, and "Delete WAV file" keeps
// the source. The source is only ever opened for reading.
TEST_F(Encode, AnEncodeThatFallsShortIsNotFinishedAndKeepsTheSource) {
    const struct Case {
        const char* name;
        int64_t cutTo;  // file length after the fifth chunk; -1: not cut
        QString said;   // what the status line says of the WAV
    } cases[] = {
        {"cut to one second", 44 + 176400, "only 1.0 of 3.0 seconds of %1 could be read (the file ended early)"},
        {"cut to its header", 44, "only 0.1 of 3.0 seconds of %1 could be read (the file ended early)"},
        {"cut inside a sample", 44 + 176400 + 3, "only 1.0 of 3.0 seconds of %1 could be read (the file ended early)"},
        {"left whole", -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.filePath("tone.wav");
        WriteToneWav(wav, 44100, 2, 16, 3.0, 441.0);
        QFile::remove(dir.filePath("out.mp3"));
        EncodeIo io = Io();
        int chunks = 0;
        std::vector<int> flags;
        io.showProgress = [&](const QString&) {
            if (++chunks != 5) return;
            flags = OpenFlagsOf(wav);
            if (c.cutTo >= 0) QFile::resize(wav, c.cutTo);
        };
        const EncodeOutcome out = EncodeWavFile(Request(wav), io);
        ASSERT_EQ(flags.size(), 1u) << "the WAV is open once while it is encoded";
        EXPECT_EQ(flags[0] & O_ACCMODE, O_RDONLY);
        EXPECT_EQ(flags[0] & O_CREAT, 0);
        if (c.cutTo < 0) {
            EXPECT_EQ(out.end, EncodeEnd::Finished);
            EXPECT_TRUE(out.SourceMayGo());
            continue;
        }
        EXPECT_EQ(out.end, EncodeEnd::Incomplete);
        EXPECT_FALSE(out.WroteThrough());
        EXPECT_FALSE(out.SourceMayGo());
        EXPECT_EQ(out.status, "Encoding incomplete: " + c.said.arg(wav) + "; the WAV file is kept.");
        EXPECT_TRUE(QFileInfo::exists(wav));
        // What was read is in the MP3, properly ended.
        const auto frames = WalkMp3(ReadAll(dir.filePath("out.mp3")));
        ASSERT_TRUE(frames.has_value());
        EXPECT_TRUE(frames->endsOnFrame);
    }
}

// "Delete WAV file" may take a source only when every byte of it was read:
// a part of a sample after the last whole one is no sound (the encode is
// finished and the source may go); an empty data chunk before a LIST chunk
// encodes nothing of the LIST; bytes past the last chunk that are no chunk
// are not sound anyone can vouch for, and neither are a second take joined
// on, a second data chunk or a chunk larger than metadata: the data encodes
// as its header says, the status line says how much was not read, and the
// source stays.
TEST_F(Encode, ASourceMayGoOnlyWhenEveryByteOfItWasRead) {
    const auto [reference, fmt, samples] = EncodePlainTone();
    ASSERT_FALSE(reference.isEmpty());
    const QString empty = dir.filePath("empty.wav");
    WriteToneWav(empty, 44100, 2, 16, 0.0, 441.0);
    EncodeIo emptyIo = Io();
    const EncodeOutcome emptyOut = EncodeWavFile(Request(empty), emptyIo);
    ASSERT_EQ(emptyOut.end, EncodeEnd::Unsized);
    const QByteArray nothing = ReadAll(dir.filePath("out.mp3"));

    const auto riff = [](const QByteArray& chunks) {
        return "RIFF" + zl::testing::LeBytes32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
    };
    const auto data = [](uint32_t size) { return "data" + zl::testing::LeBytes32(size); };
    const auto size = static_cast<uint32_t>(samples.size());
    QByteArray noise(9000, '\0');
    for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const QByteArray list = "LIST" + zl::testing::LeBytes32(9004) + "INFO" + noise;
    const QByteArray stray(88200, '\x80');
    const QByteArray tone = riff(fmt + data(size) + samples);
    const QString finished = "Finished Encoding %1";
    const QString unsized = "Finished Encoding %1, but its header gives no length (a take never finished); the WAV "
                            "file is kept.";
    const auto notRead = [](const QString& what) {
        return "Finished Encoding %1, but its last " + what + ") were not read; the WAV file is kept.";
    };
    const struct Case {
        const char* name;
        QByteArray bytes;
        const QByteArray& mp3;
        EncodeEnd end;
        QString status;  // %1: the WAV
        bool mayGo;
    } cases[] = {
        {"an odd data size: a byte after the last whole sample", riff(fmt + data(size + 1) + samples + "\x7f"),
         reference, EncodeEnd::Finished, finished, true},
        {"an odd data size, padded, and a LIST after it", riff(fmt + data(size + 1) + samples + QByteArray("\x7f\0", 2) + list),
         reference, EncodeEnd::Finished, finished, true},
        {"a data size of 0 in a file of odd length", riff(fmt + data(0) + samples + "\x7f"), reference,
         EncodeEnd::Unsized, unsized, false},
        {"stereo ending on one channel's sample", riff(fmt + data(size + 2) + samples + "\x7f\x7f"), reference,
         EncodeEnd::Finished, finished, true},
        {"an empty data chunk before a LIST", riff(fmt + data(0) + list), nothing, EncodeEnd::Unsized, unsized,
         false},
        {"half a second's bytes past the data that are no chunk", riff(fmt + data(size) + samples + stray), reference,
         EncodeEnd::StrayBytes, notRead("88200 bytes (0.5 seconds"), false},
        {"a LIST and half a second's bytes that are no chunk", riff(fmt + data(size) + samples + list + stray), reference,
         EncodeEnd::StrayBytes, notRead("88200 bytes (0.5 seconds"), false},
        {"3000 bytes that are no chunk", riff(fmt + data(size) + samples + stray.left(3000)), reference,
         EncodeEnd::StrayBytes, notRead("3000 bytes (17 milliseconds"), false},
        {"two takes joined", tone + tone, reference, EncodeEnd::StrayBytes,
         notRead(QString::number(tone.size()) + " bytes (0.5 seconds"), false},
        {"a second data chunk", riff(fmt + data(size) + samples + data(size) + samples), reference,
         EncodeEnd::StrayBytes, notRead(QString::number(size + 8) + " bytes (0.5 seconds"), false},
        {"a JUNK chunk holding more of the take", riff(fmt + data(size) + samples + "JUNK" + zl::testing::LeBytes32(size) +
         samples), reference, EncodeEnd::StrayBytes,
         notRead(QString::number(size + 8) + " bytes (0.5 seconds"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString wav = dir.filePath("take.wav");
        ASSERT_TRUE(zl::testing::WriteFileBytes(wav, c.bytes));
        QFile::remove(dir.filePath("out.mp3"));
        EncodeIo io = Io();
        const EncodeOutcome out = EncodeWavFile(Request(wav), io);
        EXPECT_EQ(out.end, c.end);
        EXPECT_EQ(out.status, c.status.arg(wav));
        EXPECT_EQ(out.SourceMayGo(), c.mayGo);
        EXPECT_EQ(ReadAll(dir.filePath("out.mp3")), c.mp3);
        EXPECT_EQ(ReadAll(wav), c.bytes);
    }
}

// "Delete WAV file" removes the very file that was read and nothing else:
// the file at the WAV's name when the encoding ends must be the one opened,
// holding the bytes that were read, whatever its times say. A take saved
// over the name, a take that grew or was written to where it had been read,
// and a name left empty are kept as they are (nothing is made to be
// deleted), each with its reason on the status line.
TEST_F(Encode, OnlyTheFileThatWasReadUnchangedIsDeleted) {
    const QString wav = dir.filePath("take.wav");
    const QString other = dir.filePath("other.wav");
    const struct Case {
        const char* name;
        std::function<void()> change;  // while the encoding reads the WAV
        bool deleted;
        QString status;  // %1: the WAV
        bool replaced = false;
    } cases[] = {
        {"left alone", [] {}, true, "Finished Encoding %1"},
        {"another take saved over its name",
         [&] { ASSERT_EQ(::rename(QFile::encodeName(other), QFile::encodeName(wav)), 0); },
         false, "Finished Encoding %1, but another file took its name meanwhile; that file is kept.", true},
        {"a second of sound appended",
         [&] {
             QFile f(wav);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(176400, '\x11'));
         },
         false, "Finished Encoding %1, but it grew by 176400 bytes (1.0 seconds) that were not read; the WAV file is "
                "kept."},
        {"written to in place where it was read, its time put back",
         [&] {
             struct stat st {};
             ASSERT_EQ(::stat(QFile::encodeName(wav).constData(), &st), 0);
             QFile f(wav);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(1000);
             f.write(QByteArray(4000, '\x22'));
             f.close();
             const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(wav).constData(), times, 0), 0);
         },
         false, "Finished Encoding %1, but it was written to meanwhile; the WAV file is kept."},
        {"written to in place ahead of the reading: the MP3 holds what it wrote",
         [&] {
             QFile f(wav);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.seek(150000);
             f.write(QByteArray(4000, '\x22'));
         },
         true, "Finished Encoding %1"},
        {"moved away", [&] { ASSERT_TRUE(QFile::rename(wav, dir.filePath("moved.wav"))); }, false,
         "Finished Encoding %1, but the WAV file was moved away meanwhile; nothing was deleted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteToneWav(wav, 44100, 2, 16, 1.0, 441.0);
        WriteToneWav(other, 44100, 2, 16, 0.5, 882.0);
        const QByteArray otherBytes = ReadAll(other);
        QFile::remove(dir.filePath("moved.wav"));
        EncodeIo io = Io();
        int chunks = 0;
        io.showProgress = [&](const QString&) {
            if (++chunks == 5) c.change();
        };
        const EncodeOutcome out = EncodeWavFile(Request(wav), io);
        ASSERT_EQ(out.end, EncodeEnd::Finished);
        ASSERT_TRUE(out.SourceMayGo());
        const QByteArray before = ReadAll(wav);
        const SourceDeletion deletion = DeleteEncodedSource(out);
        EXPECT_EQ(deletion.deleted, c.deleted);
        EXPECT_EQ(deletion.status.isEmpty() ? out.status : deletion.status, c.status.arg(wav));
        // Whatever the name held stays as it was; a name left empty stays
        // empty.
        EXPECT_EQ(QFileInfo::exists(wav), !c.deleted && !before.isEmpty());
        EXPECT_EQ(ReadAll(wav), c.deleted ? QByteArray() : before);
        if (c.replaced) {
            EXPECT_EQ(before, otherBytes);
        }
    }
}

// An MP3 name whose file the WAV is moved onto while it is read: the new
// MP3 is dropped rather than renamed over the source, which stays whole.
TEST_F(Encode, AnMp3NameThatCameToLeadToTheWavIsNotWritten) {
    const QString wav = dir.filePath("take.wav"), mp3 = dir.filePath("take.mp3"), kept = dir.filePath("kept.mp3");
    WriteToneWav(wav, 44100, 2, 16, 1.0, 441.0);
    const QByteArray wavBytes = ReadAll(wav);
    ASSERT_TRUE(zl::testing::WriteFileBytes(kept, "an old MP3"));
    ASSERT_TRUE(QFile::link("kept.mp3", mp3));
    EncodeIo io = Io();
    int chunks = 0;
    io.showProgress = [&](const QString&) {
        if (++chunks == 5) {
            ASSERT_EQ(::rename(QFile::encodeName(wav), QFile::encodeName(kept)), 0);
        }
    };
    EncodeRequest req = Request(wav);
    req.mp3Path = mp3;
    const EncodeOutcome out = EncodeWavFile(req, io);
    EXPECT_EQ(out.end, EncodeEnd::Refused);
    EXPECT_FALSE(out.SourceMayGo());
    EXPECT_EQ(out.status,
              "Encoding Cancelled: " + mp3 + " now leads to the WAV file itself; the MP3 was dropped, the WAV file kept.");
    EXPECT_EQ(ReadAll(kept), wavBytes);
    EXPECT_EQ(QFileInfo(mp3).symLinkTarget(), kept);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"kept.mp3", "take.mp3"}));
}

// A failed encode removes its unfinished MP3 from the folder it was begun
// in, also when that folder was moved meanwhile: nothing is left hidden.
TEST_F(Encode, AFailedEncodeLeavesNoScratchMp3) {
    const QString wav = dir.filePath("take.wav"), folder = dir.filePath("mp3s"), moved = dir.filePath("moved");
    WriteToneWav(wav, 44100, 2, 16, 1.0, 441.0);
    ASSERT_TRUE(QDir().mkpath(folder));
    EncodeIo io = Io();
    int chunks = 0;
    io.showProgress = [&](const QString&) {
        if (++chunks == 5) {
            ASSERT_TRUE(QDir().rename(folder, moved));
        }
    };
    EncodeRequest req = Request(wav);
    req.mp3Path = folder + "/take.mp3";
    const EncodeOutcome out = EncodeWavFile(req, io);
    EXPECT_EQ(out.end, EncodeEnd::WriteFailed);
    EXPECT_EQ(out.status, "Encoding failed: the MP3 file " + req.mp3Path + " could not be written: " +
                              QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(QDir(moved).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
    EXPECT_TRUE(QFileInfo::exists(wav));
}

// A stream that encodes nothing: it counts the samples handed to it (44.1
// kHz stereo) and gives frames of the smallest kind (MPEG-2.5 Layer III, 8
// kbit/s, 8 kHz: 72 bytes for 72 ms) for as long a sound, so a run over
// gigabytes costs little more than their reading.
struct CountingStream {
    static inline int64_t samples = 0;
    static inline int64_t frames = 0;
    static uint32_t Init(const zl::lame::BE_CONFIG*, uint32_t* chunk, uint32_t* outSize, zl::lame::HBE_STREAM* s) {
        samples = 0;
        frames = 0;
        *chunk = 1u << 18;
        *outSize = 1u << 14;
        *s = 1;
        return 0;
    }
    static uint32_t Give(uint8_t* out, uint32_t* bytes, bool last) {
        *bytes = 0;
        const double seconds = static_cast<double>(samples) / 2 / 44100;
        while (frames * 0.072 < seconds - (last ? 0.0 : 0.072)) {
            uint8_t frame[72] = {0xFF, 0xE3, 0x18, 0xC0};
            std::memcpy(out + *bytes, frame, sizeof frame);
            *bytes += sizeof frame;
            ++frames;
        }
        return 0;
    }
    static uint32_t Encode(zl::lame::HBE_STREAM, uint32_t n, const int16_t*, uint8_t* out, uint32_t* bytes) {
        samples += n;
        return Give(out, bytes, false);
    }
    static uint32_t Deinit(zl::lame::HBE_STREAM, uint8_t* out, uint32_t* bytes) { return Give(out, bytes, true); }
    static uint32_t Close(zl::lame::HBE_STREAM) { return 0; }
};

// A 32-bit writer's take past 4 GiB: its data size wrapped to a few
// seconds, the data chunk last, the file running on exactly 4 GiB past
// where the size says the data ends. Every sample is read (a sparse file
// stands in for the hours of sound), the encode is finished and the source
// may go.
TEST_F(Encode, AWrappedLongTakeIsReadToItsEnd) {
    constexpr int64_t k4GiB = int64_t{1} << 32;
    const QString wav = dir.filePath("long take.wav");
    WriteToneWav(wav, 44100, 2, 16, 3.0, 441.0);
    const int64_t shortSize = QFileInfo(wav).size();
    ASSERT_TRUE(QFile::resize(wav, shortSize + k4GiB));
    EncodeIo io = Io();
    io.stream = {&CountingStream::Init, &CountingStream::Encode, &CountingStream::Deinit, &CountingStream::Close};
    const EncodeOutcome out = EncodeWavFile(Request(wav), io);
    EXPECT_EQ(out.end, EncodeEnd::Finished);
    EXPECT_EQ(out.status, "Finished Encoding " + wav);
    EXPECT_TRUE(out.SourceMayGo());
    EXPECT_EQ(CountingStream::samples, (shortSize - 44 + k4GiB) / 2);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), "100.00%");
    EXPECT_EQ(QFileInfo(wav).size(), shortSize + k4GiB);
}

TEST_F(Encode, EmptyBitrateAsksThenEncodesAtTheDefault) {
    const QString wav = dir.filePath("tone.wav");
    WriteToneWav(wav, 44100, 2, 16, 0.5, 441.0);
    EncodeIo io = Io();
    const EncodeOutcome out = EncodeWavFile(Request(wav, ""), io);
    EXPECT_EQ(out.end, EncodeEnd::Finished);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, "You didn't select Bitrate...");
}

TEST(EncodeProgressText, TwoDigitsBeforeThePointAndTwoAfter) {
    EXPECT_EQ(EncodeProgressText(29, 400), "07.25%");
    EXPECT_EQ(EncodeProgressText(0, 400), "00.00%");
    EXPECT_EQ(EncodeProgressText(400, 400), "100.00%");
    EXPECT_EQ(EncodeProgressText(0, 0), "100.00%");
}

}  // namespace
