#include "platform/media/mpeg_frame_scan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace zl::audio {
namespace {

// The file is read in blocks of this size; a header and what is looked at
// around it always fits one.
constexpr int64_t kBlockBytes = 1 << 20;
// A resync passes over fewer bytes than this between two frames, as the
// decoder does: it ends the stream at a longer stretch of other bytes.
constexpr int64_t kResyncLimit = 1024;

// Bitrates in kbit/s by index (0 is free format, 15 forbidden).
constexpr std::array<std::array<int, 15>, 5> kKbps{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 Layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 Layer II, III
}};
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};

struct Header {
    int version = 0;  // 0 MPEG-1, 1 MPEG-2, 2 MPEG-2.5
    int layer = 0;    // 1..3
    int rate = 0;
    int bytes = 0;    // the whole frame, header included
    int samples = 0;  // per channel
    bool mono = false;

    bool SameStream(const Header& o) const { return version == o.version && layer == o.layer && rate == o.rate; }
};

std::optional<Header> ParseHeader(const uint8_t* h) {
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return std::nullopt;
    const int versionBits = (h[1] >> 3) & 3, layerBits = (h[1] >> 1) & 3;
    const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    Header r;
    r.version = versionBits == 3 ? 0 : versionBits == 2 ? 1 : 2;
    r.layer = 4 - layerBits;
    r.rate = kMpeg1Rates[static_cast<size_t>(rateIndex)] >> r.version;
    const int table = r.version == 0 ? r.layer - 1 : r.layer == 1 ? 3 : 4;
    const int bitsPerSecond = kKbps[static_cast<size_t>(table)][static_cast<size_t>(bitrateIndex)] * 1000;
    const int padding = (h[2] >> 1) & 1;
    if (r.layer == 1) {
        r.bytes = (12 * bitsPerSecond / r.rate + padding) * 4;
        r.samples = 384;
    } else if (r.layer == 2 || r.version == 0) {
        r.bytes = 144 * bitsPerSecond / r.rate + padding;
        r.samples = 1152;
    } else {
        r.bytes = 72 * bitsPerSecond / r.rate + padding;
        r.samples = 576;
    }
    r.mono = (h[3] >> 6) == 3;
    return r;
}

// A window on the file that moves a block at a time.
class BlockReader {
public:
    BlockReader(const ByteSource& read, int64_t size)
        : read_(read), size_(size), block_(static_cast<size_t>(std::min(size, kBlockBytes))) {}

    int64_t Size() const { return size_; }

    // The `n` bytes at `offset` (n at most a block), or null when the file
    // does not hold them all.
    const uint8_t* At(int64_t offset, int64_t n) {
        if (offset < 0 || n > kBlockBytes || offset > size_ - n) return nullptr;
        if (offset < start_ || offset + n > start_ + got_) fill(offset);
        if (offset + n > start_ + got_) return nullptr;
        return block_.data() + (offset - start_);
    }

    // The offset of the next byte 0xFF at or after `from`, or -1.
    int64_t NextSyncByte(int64_t from) {
        while (from < size_) {
            const uint8_t* p = At(from, 1);
            if (!p) return -1;
            const int64_t span = start_ + got_ - from;
            const void* hit = std::memchr(p, 0xFF, static_cast<size_t>(span));
            if (hit) return from + (static_cast<const uint8_t*>(hit) - p);
            from += span;
        }
        return -1;
    }

private:
    void fill(int64_t offset) {
        start_ = offset;
        got_ = std::max<int64_t>(0, read_(offset, reinterpret_cast<char*>(block_.data()),
                                          std::min<int64_t>(static_cast<int64_t>(block_.size()), size_ - offset)));
    }

    const ByteSource& read_;
    const int64_t size_;
    std::vector<uint8_t> block_;
    int64_t start_ = 0, got_ = 0;
};

// The header of a whole frame at `at`, if there is one.
std::optional<Header> FrameAt(BlockReader& r, int64_t at) {
    const uint8_t* p = r.At(at, 4);
    if (!p) return std::nullopt;
    std::optional<Header> h = ParseHeader(p);
    if (!h || at > r.Size() - h->bytes) return std::nullopt;
    return h;
}

// From `from` on, up to `limit`, the first whole frame (of `stream`'s kind,
// when given) that the file ends right after or that another frame of its
// kind follows: a lone sync pattern in other bytes is rarely followed by a
// second one.
std::optional<std::pair<int64_t, Header>> FindConfirmedFrame(BlockReader& r, int64_t from, int64_t limit,
                                                             const Header* stream) {
    for (int64_t at = r.NextSyncByte(from); at >= 0 && at <= limit; at = r.NextSyncByte(at + 1)) {
        const std::optional<Header> h = FrameAt(r, at);
        if (!h || (stream && !h->SameStream(*stream))) continue;
        const int64_t next = at + h->bytes;
        if (next == r.Size()) return std::make_pair(at, *h);
        const std::optional<Header> following = FrameAt(r, next);
        if (following && following->SameStream(*h)) return std::make_pair(at, *h);
    }
    return std::nullopt;
}

// Past any ID3v2 tags at `at` (ten bytes of header, a size in four 7-bit
// bytes, ten more for a footer).
int64_t SkipId3v2(BlockReader& r, int64_t at) {
    for (;;) {
        const uint8_t* p = r.At(at, 10);
        if (!p || std::memcmp(p, "ID3", 3) != 0 || p[3] == 0xFF || p[4] == 0xFF) return at;
        if ((p[6] | p[7] | p[8] | p[9]) & 0x80) return at;
        const int64_t body = (int64_t(p[6]) << 21) | (int64_t(p[7]) << 14) | (int64_t(p[8]) << 7) | p[9];
        at += 10 + body + ((p[5] & 0x10) ? 10 : 0);
    }
}

// Whether the frame at `at` is an encoder's header frame: "Xing" or "Info"
// right after the side information of a Layer III frame, or "VBRI" 32 bytes
// after the header.
bool IsEncoderHeaderFrame(BlockReader& r, int64_t at, const Header& h) {
    if (h.layer != 3) return false;
    const int sideInfo = h.version == 0 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
    const auto holds = [&](int offset, const char* tag) {
        const uint8_t* p = offset + 4 <= h.bytes ? r.At(at + offset, 4) : nullptr;
        return p && std::memcmp(p, tag, 4) == 0;
    };
    return holds(4 + sideInfo, "Xing") || holds(4 + sideInfo, "Info") || holds(36, "VBRI");
}

}  // namespace

std::optional<MpegFrameScan> ScanMpegFrames(const ByteSource& read, int64_t size) {
    if (size <= 0) return std::nullopt;
    BlockReader r(read, size);
    const auto first = FindConfirmedFrame(r, SkipId3v2(r, 0), size, nullptr);
    if (!first) return std::nullopt;
    const Header stream = first->second;
    MpegFrameScan scan;
    scan.firstFrame = first->first;
    scan.sampleRate = stream.rate;
    scan.samplesPerFrame = stream.samples;
    scan.headerFrame = IsEncoderHeaderFrame(r, first->first, stream);

    int64_t frames = 0;
    for (int64_t at = first->first;;) {
        const std::optional<Header> h = FrameAt(r, at);
        if (h && h->SameStream(stream)) {
            ++frames;
            at += h->bytes;
            continue;
        }
        const auto next = FindConfirmedFrame(r, at + 1, at + kResyncLimit - 1, &stream);
        if (!next) break;
        at = next->first;
    }
    scan.audioFrames = frames - (scan.headerFrame ? 1 : 0);
    return scan;
}

}  // namespace zl::audio
