#pragma once
// Test WAV files with a tone, and the independent look at an MP3: its frame
// headers walked one by one, and its sound decoded by the mpg123 program.
#include "platform/media/wav_header.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <cmath>
#include <optional>
#include <vector>

namespace zl::testing {

// A WAV file holding a tone of `hz` at half scale; `header` false leaves
// the 44 header bytes zero (a file without a PCM header).
inline void WriteToneWav(const QString& path, int rate, int channels, int bits, double seconds, double hz,
                         bool header = true) {
    const auto frames = static_cast<int64_t>(rate * seconds);
    QByteArray data;
    data.reserve(static_cast<int>(frames * channels * bits / 8));
    for (int64_t i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                data.append(static_cast<char>(std::lrint(v * 127) + 128));
            } else {
                const auto s = static_cast<int16_t>(std::lrint(v * 32767));
                data.append(static_cast<char>(s & 0xFF));
                data.append(static_cast<char>((s >> 8) & 0xFF));
            }
        }
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(header ? wav::PcmHeader(rate, channels, bits, static_cast<uint64_t>(data.size())) : QByteArray(44, '\0'));
    f.write(data);
}

// The header of a WAVE file with an extensible format chunk, as sox writes
// it for samples wider than 16 bits: `format` is its sub-format (1 PCM,
// 3 floating point).
inline QByteArray ExtensibleHeader(int rate, int channels, int bits, uint32_t dataBytes, uint16_t format = 1) {
    QByteArray h;
    const auto u16 = [&h](uint32_t v) { h.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF)); };
    const auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    const auto align = static_cast<uint32_t>(channels * bits / 8);
    h.append("RIFF");
    u32(4 + 8 + 40 + 8 + dataBytes);
    h.append("WAVEfmt ");
    u32(40);
    u16(0xFFFE);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * align);
    u16(align);
    u16(static_cast<uint32_t>(bits));
    u16(22);                               // the extension's size
    u16(static_cast<uint32_t>(bits));      // valid bits
    u32(channels == 1 ? 0x4u : 0x3u);      // speaker positions
    u16(format);
    h.append(QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14));
    h.append("data");
    u32(dataBytes);
    return h;
}

// 16-bit little-endian samples widened to `bits` (24 or 32): each value in
// the top 16 bits, the bits below it zero.
inline QByteArray WidenSamples(const QByteArray& samples16, int bits) {
    QByteArray out;
    for (qsizetype i = 0; i + 1 < samples16.size(); i += 2)
        out.append(QByteArray(bits / 8 - 2, '\0')).append(samples16.mid(i, 2));
    return out;
}

struct Mp3Frames {
    int count = 0;
    int mpegVersion = 0;  // 1, 2
    int bitrateKbps = 0;  // of the first frame
    int sampleRate = 0;
    int mode = 0;         // 0 stereo, 1 joint stereo, 2 dual, 3 mono
    bool constantBitrate = true;
    bool endsOnFrame = false;  // the last frame ends at the file's end: no tag after it
    bool infoTag = false;      // the first frame is an Info/VBR header frame
};

// Walks the frames from the first byte (a leading tag is a failure: the
// first frame must start the file).
inline std::optional<Mp3Frames> WalkMp3(const QByteArray& b) {
    static const int kRatesV1[] = {44100, 48000, 32000};
    static const int kKbpsV1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kKbpsV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    Mp3Frames f;
    qsizetype at = 0;
    while (at + 4 <= b.size()) {
        const auto b1 = static_cast<uint8_t>(b[at + 1]), b2 = static_cast<uint8_t>(b[at + 2]),
                   b3 = static_cast<uint8_t>(b[at + 3]);
        if (static_cast<uint8_t>(b[at]) != 0xFF || (b1 & 0xE6) != 0xE2) return std::nullopt;  // sync, layer III
        const int version = (b1 & 0x18) == 0x18 ? 1 : 2;
        const int kbpsIndex = b2 >> 4, rateIndex = (b2 >> 2) & 3;
        if (kbpsIndex == 0 || kbpsIndex == 15 || rateIndex == 3) return std::nullopt;
        const int kbps = version == 1 ? kKbpsV1[kbpsIndex] : kKbpsV2[kbpsIndex];
        const int rate = kRatesV1[rateIndex] / version;
        const int length = (version == 1 ? 144 : 72) * kbps * 1000 / rate + ((b2 >> 1) & 1);
        if (f.count == 0) {
            f.mpegVersion = version;
            f.bitrateKbps = kbps;
            f.sampleRate = rate;
            f.mode = b3 >> 6;
            // An Info/VBR header frame carries its tag right after the side
            // information.
            const bool mono = f.mode == 3;
            const int side = version == 1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
            const QByteArray tag = b.mid(at + 4 + side, 4);
            f.infoTag = tag == "Xing" || tag == "Info";
        } else if (kbps != f.bitrateKbps) {
            f.constantBitrate = false;
        }
        ++f.count;
        at += length;
    }
    f.endsOnFrame = at == b.size();
    return f;
}

struct Decoded {
    int rate = 0, channels = 0;
    int64_t frames = 0;
    int64_t crossings = 0;  // upward swings of the first channel through a band around zero
};

inline bool HaveMpg123() { return !QStandardPaths::findExecutable("mpg123").isEmpty(); }

// Decodes with mpg123 into a WAV file and reads it back.
inline std::optional<Decoded> DecodeWithMpg123(const QString& mp3, const QString& wavOut) {
    QProcess p;
    p.start("mpg123", {"-q", "-w", wavOut, mp3});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return std::nullopt;
    QFile f(wavOut);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray all = f.readAll();
    const auto layout = wav::ReadPcmLayout(all, all.size());
    if (!layout || layout->bitsPerSample != 16) return std::nullopt;
    Decoded d;
    d.rate = layout->sampleRate;
    d.channels = layout->channels;
    d.frames = layout->dataBytes / (2 * layout->channels);
    // A band of a tenth of full scale keeps the coding noise around zero
    // from counting as crossings.
    bool low = false;
    for (int64_t i = 0; i < d.frames; ++i) {
        const auto at = static_cast<qsizetype>(layout->dataOffset + i * 2 * layout->channels);
        const auto s = static_cast<int16_t>(static_cast<uint8_t>(all[at]) | (static_cast<uint8_t>(all[at + 1]) << 8));
        if (s < -3277) low = true;
        if (low && s > 3277) {
            ++d.crossings;
            low = false;
        }
    }
    return d;
}

}  // namespace zl::testing
