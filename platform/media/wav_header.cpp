#include "platform/media/wav_header.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace zl::wav {
namespace {

void PutU32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(QByteArray& out, uint64_t v) {
    PutU32(out, static_cast<uint32_t>(v));
    PutU32(out, static_cast<uint32_t>(v >> 32));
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
uint64_t GetU64(const QByteArray& b, qsizetype at) {
    return static_cast<uint64_t>(GetU32(b, at)) | (static_cast<uint64_t>(GetU32(b, at + 4)) << 32);
}
uint16_t GetU16(const QByteArray& b, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
bool TagAt(const QByteArray& b, int64_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.constData() + at, tag, 4) == 0;
}

// Real files hold a handful of chunks; a file of thousands of empty ones is
// no recording, and walking it one small read at a time would hold the
// window for long.
constexpr int kMostChunks = 10000;

// What a 32-bit size field wraps at.
constexpr int64_t k4GiB = int64_t{1} << 32;

// The end of the chunk whose header is at `at` (its pad byte included),
// when a chunk may be there: a tag of four printable characters and a body
// that the file holds (only the pad byte of a last chunk may be missing).
// Loud samples pass this test now and then, so it never decides alone where
// sound ends.
std::optional<int64_t> ChunkEnd(const ReadBytesAt& read, int64_t at, int64_t fileSize, QByteArray* tag = nullptr) {
    if (at < 0 || at + 8 > fileSize) return std::nullopt;
    const QByteArray header = read(at, 8);
    if (header.size() < 8) return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (header[i] < 0x20 || header[i] > 0x7E) return std::nullopt;
    const int64_t size = GetU32(header, 4);
    if (at + 8 + size > fileSize) return std::nullopt;
    if (tag) *tag = header.left(4);
    return at + 8 + size + (size & 1);
}

// Where a walk of the chunks from `at` ends: after the last one found, at
// most `budget` of them.
int64_t WalkChunks(const ReadBytesAt& read, int64_t at, int64_t fileSize, int budget) {
    for (; budget > 0; --budget) {
        const std::optional<int64_t> end = ChunkEnd(read, at, fileSize);
        if (!end) break;
        at = *end;
    }
    return std::min(at, fileSize);
}

// The tags WAVE writers put beside the format and the data. Four samples
// spell one of them at an even offset about once in a billion starts.
bool KnownTag(const QByteArray& tag) {
    static const char* const kTags[] = {"LIST", "JUNK", "junk", "PAD ", "FLLR", "fact", "cue ", "plst", "smpl",
                                        "inst", "bext", "iXML", "axml", "cart", "umid", "acid", "DISP", "id3 ",
                                        "ID3 ", "_PMX", "levl", "labl", "note", "ltxt", "data", "fmt ", "ds64"};
    for (const char* known : kTags)
        if (tag == QByteArray::fromRawData(known, 4)) return true;
    return false;
}

// A walk that vouches for a chunk need go no further than the few chunks
// real files put after their sound.
constexpr int kMostChunksVouched = 64;

// Whether a chunk really starts at `at`, not samples that look like one: a
// known tag at an even offset, or chunks from there that end exactly where
// the file ends.
bool RealChunkAt(const ReadBytesAt& read, int64_t at, int64_t fileSize) {
    QByteArray tag;
    const std::optional<int64_t> end = ChunkEnd(read, at, fileSize, &tag);
    if (!end) return false;
    if (at % 2 == 0 && KnownTag(tag)) return true;
    return WalkChunks(read, at, fileSize, kMostChunksVouched) == fileSize;
}

// The most a chunk after the sound may hold and still be taken for
// metadata (names, markers, a description, padding); tags with pictures may
// hold more. Anything larger may be sound.
constexpr int64_t kMostMetadataBytes = 64 * 1024;
constexpr int64_t kMostPictureTagBytes = 16 * 1024 * 1024;

// The end of the chunk at `at` when it holds no sound: a chunk by
// ChunkEnd, no second data chunk, no WAVE file of its own (two files joined
// into one), and no larger than metadata is.
std::optional<int64_t> MetadataChunkEnd(const ReadBytesAt& read, int64_t at, int64_t fileSize) {
    QByteArray tag;
    const std::optional<int64_t> end = ChunkEnd(read, at, fileSize, &tag);
    if (!end) return std::nullopt;
    for (const char* sound : {"data", "RIFF", "RF64", "BW64"})
        if (tag == QByteArray::fromRawData(sound, 4)) return std::nullopt;
    const bool picture = tag == "id3 " || tag == "ID3 ";
    if (*end - at - 8 > (picture ? kMostPictureTagBytes : kMostMetadataBytes) + 1) return std::nullopt;
    return end;
}

// The bytes from `at` to the file's end that the metadata chunks there do
// not hold: from the first byte that is no such chunk on, everything.
int64_t BytesNotRead(const ReadBytesAt& read, int64_t at, int64_t fileSize, int budget) {
    for (; budget > 0 && at < fileSize; --budget) {
        const std::optional<int64_t> end = MetadataChunkEnd(read, at, fileSize);
        if (!end) break;
        at = *end;
    }
    return fileSize - std::min(at, fileSize);
}

// The extent of a data chunk's samples, and whether its header gave it.
struct DataExtent {
    int64_t bytes = 0;
    bool sizeGiven = true;
};

// The bytes of samples of a data chunk whose first sample is at `body` and
// whose 32-bit size is `size32`, in a file of `fileSize` bytes. A size that
// cannot be true runs to the end of the file: one past the end (a file cut
// short), and 0 (a recording never finished) or in a RIFF file the "too
// long" mark or the largest size older recorders clamped to, written for
// files past 4 GiB. Those marks give no size at all (sizeGiven false), and
// the data runs to the end unless a real chunk (RealChunkAt) follows where
// the mark says the data ends; for 0, that chunk would be the samples' own
// first bytes, so it counts only when the RIFF size gives the file's length
// too (`riffGivesLength`): a recorder killed mid-take wrote neither size.
// RF64's mark takes the size from ds64, which may claim anything: never more
// than the file holds. A RIFF file whose data chunk is its last and that
// runs on past it by whole multiples of 4 GiB is a 32-bit writer's long
// take: the size wrapped, and the data runs to the end.
DataExtent DataBytes(const ReadBytesAt& read, int64_t fileSize, int64_t body, uint32_t size32, bool rf64,
                     std::optional<uint64_t> ds64Data, bool riffGivesLength) {
    const int64_t rest = fileSize - body;
    const uint64_t size = rf64 && size32 == kUnknownSize32 ? ds64Data.value_or(0) : size32;
    const bool mark = size == 0 || (!rf64 && (size32 == kUnknownSize32 || size32 == kUnknownSize32 - 36));
    if (size > static_cast<uint64_t>(rest)) return {rest, !mark};
    const auto bytes = static_cast<int64_t>(size);
    const bool followed =
        (bytes > 0 || riffGivesLength) && RealChunkAt(read, body + bytes + (bytes & 1), fileSize);
    if (mark) return {followed ? bytes : rest, false};
    if (rf64 || followed) return {bytes, true};
    // The pad byte of an odd size, when the writer put one after the data.
    const int64_t past = rest - bytes;
    const int64_t wrapped = past % k4GiB == (bytes & 1) ? past - (bytes & 1) : past;
    return {wrapped >= k4GiB && wrapped % k4GiB == 0 ? bytes + wrapped : bytes, true};
}

}  // namespace

QByteArray PcmHeader(int sampleRate, int channels, int bitsPerSample, uint64_t dataBytes) {
    const uint16_t align = static_cast<uint16_t>(channels * bitsPerSample / 8);
    // Past what the 32-bit sizes hold the file becomes RF64: the 32-bit
    // fields say "see ds64" and the ds64 chunk, first after the RIFF header,
    // holds the true sizes. Below that it stays the plain 44 bytes every
    // reader knows.
    const bool rf64 = dataBytes + 36 >= kUnknownSize32;
    QByteArray out;
    out.reserve(rf64 ? kRf64HeaderBytes : kPlainHeaderBytes);
    out.append(rf64 ? "RF64" : "RIFF", 4);
    PutU32(out, rf64 ? kUnknownSize32 : static_cast<uint32_t>(dataBytes + 36));
    out.append("WAVE", 4);
    if (rf64) {
        out.append("ds64", 4);
        PutU32(out, kDs64Bytes);
        PutU64(out, dataBytes + kRf64HeaderBytes - 8);  // the RIFF size
        PutU64(out, dataBytes);
        PutU64(out, align > 0 ? dataBytes / align : 0);  // frames
        PutU32(out, 0);  // no table of other long chunks
    }
    out.append("fmt ", 4);
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate) * align);
    PutU16(out, align);
    PutU16(out, static_cast<uint16_t>(bitsPerSample));
    out.append("data", 4);
    PutU32(out, rf64 ? kUnknownSize32 : static_cast<uint32_t>(dataBytes));
    return out;
}

std::optional<PcmLayout> ReadWaveLayout(const ReadBytesAt& read, int64_t fileSize) {
    if (fileSize < 12) return std::nullopt;
    const QByteArray riff = read(0, 12);
    // RF64 and BW64 are RIFF whose long sizes stand in a ds64 chunk.
    const bool rf64 = TagAt(riff, 0, "RF64") || TagAt(riff, 0, "BW64");
    if (riff.size() < 12 || !(rf64 || TagAt(riff, 0, "RIFF")) || !TagAt(riff, 8, "WAVE")) return std::nullopt;
    PcmLayout layout;
    bool haveFormat = false;
    std::optional<uint64_t> ds64Data;
    // Whether the RIFF size (RF64: the ds64 chunk's) gives the file's length.
    const uint32_t riffSize32 = GetU32(riff, 4);
    bool riffGivesLength = !rf64 && riffSize32 != kUnknownSize32 && int64_t{riffSize32} + 8 == fileSize;
    int64_t at = 12;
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
            layout.byteRate = static_cast<int64_t>(GetU32(fmt, 8));
            layout.blockAlign = GetU16(fmt, 12);
            layout.bitsPerSample = GetU16(fmt, 14);
            // The extensible chunk names its format in the first two bytes of
            // a GUID whose other bytes are fixed.
            static const char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
            if (layout.format == kFormatExtensible && fmt.size() >= 40 &&
                std::memcmp(fmt.constData() + 26, kGuidTail, 14) == 0)
                layout.format = GetU16(fmt, 24);
            haveFormat = true;
        } else if (rf64 && TagAt(header, 0, "ds64")) {
            const QByteArray ds64 = read(body, static_cast<int>(std::min<int64_t>(size, kDs64Bytes)));
            if (ds64.size() >= 16) {
                ds64Data = GetU64(ds64, 8);
                riffGivesLength = GetU64(ds64, 0) == static_cast<uint64_t>(fileSize - 8);
            }
        } else if (TagAt(header, 0, "data")) {
            if (!haveFormat || body > fileSize) return std::nullopt;
            layout.dataOffset = body;
            const DataExtent extent =
                DataBytes(read, fileSize, body, static_cast<uint32_t>(size), rf64, ds64Data, riffGivesLength);
            layout.dataBytes = extent.bytes;
            layout.sizeGiven = extent.sizeGiven;
            const int64_t dataEnd = body + layout.dataBytes + (layout.dataBytes & 1);
            layout.strayBytes = BytesNotRead(read, dataEnd, fileSize, kMostChunks - chunk);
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
        (layout->bitsPerSample != 8 && layout->bitsPerSample != 16) || layout->sampleRate <= 0 ||
        !layout->FramesAsSaid())
        return std::nullopt;
    return layout;
}

}  // namespace zl::wav
