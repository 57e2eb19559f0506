#include "platform/media/wav_header.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace zl::wav {
namespace {

void PutU32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(QByteArray& out, uint16_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}
uint32_t GetU32(const QByteArray& b, qsizetype at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}
uint16_t GetU16(const QByteArray& b, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
bool TagAt(const QByteArray& b, int64_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.constData() + at, tag, 4) == 0;
}

}  // namespace

QByteArray PlainHeader(int sampleRate, int channels, int bitsPerSample, uint64_t dataBytes) {
    const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(dataBytes, 0xFFFFFFFFull - 36));
    const uint16_t align = static_cast<uint16_t>(channels * bitsPerSample / 8);
    QByteArray out;
    out.reserve(kPlainHeaderBytes);
    out.append("RIFF", 4);
    PutU32(out, data + 36);
    out.append("WAVEfmt ", 8);
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate) * align);
    PutU16(out, align);
    PutU16(out, static_cast<uint16_t>(bitsPerSample));
    out.append("data", 4);
    PutU32(out, data);
    return out;
}

std::optional<PcmLayout> ReadWaveLayout(const ReadBytesAt& read, int64_t fileSize) {
    if (fileSize < 12) return std::nullopt;
    const QByteArray riff = read(0, 12);
    if (riff.size() < 12 || !TagAt(riff, 0, "RIFF") || !TagAt(riff, 8, "WAVE")) return std::nullopt;
    PcmLayout layout;
    bool haveFormat = false;
    int64_t at = 12;
    // Real files hold a handful of chunks before their data; a file of
    // thousands of empty ones is no recording, and walking it one small read
    // at a time would hold the window for long.
    constexpr int kMostChunks = 10000;
    for (int chunk = 0; chunk < kMostChunks && at + 8 <= fileSize; ++chunk) {
        const QByteArray header = read(at, 8);
        if (header.size() < 8) return std::nullopt;
        const int64_t size = GetU32(header, 4);
        const int64_t body = at + 8;
        if (TagAt(header, 0, "fmt ")) {
            const QByteArray fmt = read(body, static_cast<int>(std::min<int64_t>(size, 40)));
            if (size < 16 || fmt.size() < 16) return std::nullopt;
            layout.format = GetU16(fmt, 0);
            layout.channels = GetU16(fmt, 2);
            layout.sampleRate = static_cast<int>(std::min<uint32_t>(GetU32(fmt, 4), 0x7FFFFFFF));
            layout.bitsPerSample = GetU16(fmt, 14);
            // The extensible chunk names its format in the first two bytes of
            // a GUID whose other bytes are fixed.
            static const char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
            if (layout.format == kFormatExtensible && fmt.size() >= 40 &&
                std::memcmp(fmt.constData() + 26, kGuidTail, 14) == 0)
                layout.format = GetU16(fmt, 24);
            haveFormat = true;
        } else if (TagAt(header, 0, "data")) {
            if (!haveFormat || body > fileSize) return std::nullopt;
            layout.dataOffset = body;
            const int64_t rest = fileSize - body;
            layout.dataBytes = (size == 0 || size > rest) ? rest : size;
            return layout;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<PcmLayout> ReadWaveLayout(QIODevice& file) {
    const auto read = [&file](int64_t offset, int count) {
        return file.seek(offset) ? file.read(count) : QByteArray();
    };
    return ReadWaveLayout(read, file.size());
}

std::optional<PcmLayout> ReadWaveLayout(const QByteArray& head, int64_t fileSize) {
    const auto read = [&head](int64_t offset, int count) {
        return offset < head.size() ? head.mid(static_cast<qsizetype>(offset), count) : QByteArray();
    };
    return ReadWaveLayout(read, fileSize);
}

std::optional<PcmLayout> ReadPcmLayout(const QByteArray& head, int64_t fileSize) {
    const std::optional<PcmLayout> layout = ReadWaveLayout(head, fileSize);
    if (!layout || layout->format != kFormatPcm || (layout->channels != 1 && layout->channels != 2) ||
        (layout->bitsPerSample != 8 && layout->bitsPerSample != 16) || layout->sampleRate <= 0)
        return std::nullopt;
    return layout;
}

}  // namespace zl::wav
