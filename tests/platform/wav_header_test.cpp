// WAVE headers: the 44-byte header the capture saves, and the reader that
// finds the format and the samples of any PCM file without reading past what
// it was given.
#include "platform/media/wav_header.h"
#include "support/file_bytes.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using zl::wav::PcmHeader;
using zl::wav::ReadPcmLayout;

namespace {

using zl::testing::LeU16;
using zl::testing::LeU32;

QByteArray Le32(uint32_t v) { return zl::testing::LeBytes32(v); }
QByteArray Le16(uint16_t v) { return zl::testing::LeBytes16(v); }

QByteArray FmtChunk(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t size = 16) {
    QByteArray body = Le16(format) + Le16(channels) + Le32(rate) + Le32(rate * channels * bits / 8) +
                      Le16(static_cast<uint16_t>(channels * bits / 8)) + Le16(bits);
    body.append(QByteArray(static_cast<int>(size) - 16, '\0'));
    return "fmt " + Le32(size) + body;
}

TEST(WavHeader, PcmHeaderHoldsTheFormatAndTheDataLength) {
    const QByteArray h = PcmHeader(48000, 2, 16, 1000);
    ASSERT_EQ(h.size(), 44);
    EXPECT_EQ(h.left(4), "RIFF");
    EXPECT_EQ(LeU32(h, 4), 1036u);
    EXPECT_EQ(h.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(LeU32(h, 16), 16u);
    EXPECT_EQ(LeU16(h, 20), 1);
    EXPECT_EQ(LeU16(h, 22), 2);
    EXPECT_EQ(LeU32(h, 24), 48000u);
    EXPECT_EQ(LeU32(h, 28), 192000u);
    EXPECT_EQ(LeU16(h, 32), 4);
    EXPECT_EQ(LeU16(h, 34), 16);
    EXPECT_EQ(h.mid(36, 4), "data");
    EXPECT_EQ(LeU32(h, 40), 1000u);
    // Too long for the 32-bit fields: the largest length that fits.
    EXPECT_EQ(LeU32(PcmHeader(44100, 1, 8, uint64_t{1} << 33), 4), 0xFFFFFFFFu);
}

TEST(WavHeader, ReaderFindsTheLayoutOrRefuses) {
    const QByteArray plain = PcmHeader(22050, 1, 8, 100);
    // A longer format chunk, a list chunk of odd length (padded) and then
    // the data.
    const QByteArray longer = "RIFF" + Le32(0) + "WAVE" + FmtChunk(1, 2, 44100, 16, 18) + "LIST" + Le32(3) +
                              "abc" + QByteArray(1, '\0') + "data" + Le32(400);
    const QByteArray floatFmt = "RIFF" + Le32(0) + "WAVE" + FmtChunk(3, 2, 44100, 32) + "data" + Le32(8);
    const QByteArray bits24 = "RIFF" + Le32(0) + "WAVE" + FmtChunk(1, 2, 44100, 24) + "data" + Le32(8);
    const QByteArray dataFirst = "RIFF" + Le32(0) + "WAVE" + "data" + Le32(8) + FmtChunk(1, 2, 44100, 16);
    const QByteArray unfinished = "RIFF" + Le32(0) + "WAVE" + FmtChunk(1, 1, 48000, 16) + "data" + Le32(0);

    struct Case {
        const char* name;
        QByteArray head;
        int64_t fileSize;
        bool ok;
        int rate, channels, bits;
        int64_t offset, bytes;
    };
    const Case cases[] = {
        {"plain", plain, 144, true, 22050, 1, 8, 44, 100},
        {"plain, file cut short", plain, 90, true, 22050, 1, 8, 44, 46},
        {"longer chunks before the data", longer, 2000, true, 44100, 2, 16, 58, 400},
        {"unfinished recording: to the end", unfinished, 1044, true, 48000, 1, 16, 44, 1000},
        {"float samples", floatFmt, 100, false, 0, 0, 0, 0, 0},
        {"24-bit samples", bits24, 100, false, 0, 0, 0, 0, 0},
        {"data before its format", dataFirst, 100, false, 0, 0, 0, 0, 0},
        {"header cut inside the format", plain.left(30), 30, false, 0, 0, 0, 0, 0},
        {"not a WAVE file", QByteArray("ID3\x03") + QByteArray(60, 'x'), 64, false, 0, 0, 0, 0, 0},
        {"empty", QByteArray(), 0, false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = ReadPcmLayout(c.head, c.fileSize);
        ASSERT_EQ(layout.has_value(), c.ok);
        if (!layout) continue;
        EXPECT_EQ(layout->sampleRate, c.rate);
        EXPECT_EQ(layout->channels, c.channels);
        EXPECT_EQ(layout->bitsPerSample, c.bits);
        EXPECT_EQ(layout->dataOffset, c.offset);
        EXPECT_EQ(layout->dataBytes, c.bytes);
    }
}

// The reader of any WAVE file tells what the PCM reader refuses: another
// format, a wider sample or more channels, and the sub-format of an
// extensible format chunk (sox writes one for more than 16 bits).
TEST(WavHeader, WaveReaderNamesAnyFormat) {
    const auto extensible = [](uint16_t channels, uint16_t bits, uint16_t format, const QByteArray& guidTail) {
        const QByteArray ext = Le16(22) + Le16(bits) + Le32(3) + Le16(format) + guidTail;
        QByteArray fmt = FmtChunk(0xFFFE, channels, 44100, bits, 40);
        fmt.replace(8 + 16, 24, ext);
        return "RIFF" + Le32(0) + "WAVE" + fmt + "data" + Le32(96);
    };
    const QByteArray tail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    QByteArray otherTail = tail;
    otherTail[13] = 0x72;
    const struct Case {
        const char* name;
        QByteArray head;
        int format, channels, bits;
        int64_t offset;
        bool pcmReads;
    } cases[] = {
        {"32-bit PCM, extensible", extensible(2, 32, 1, tail), 1, 2, 32, 68, false},
        {"16-bit PCM, extensible", extensible(2, 16, 1, tail), 1, 2, 16, 68, true},
        {"float, extensible", extensible(1, 32, 3, tail), 3, 1, 32, 68, false},
        {"extensible of no standard kind", extensible(2, 16, 1, otherTail), 0xFFFE, 2, 16, 68, false},
        {"24-bit PCM", "RIFF" + Le32(0) + "WAVE" + FmtChunk(1, 2, 44100, 24) + "data" + Le32(96), 1, 2, 24, 44, false},
        {"16-bit PCM in 6 channels", "RIFF" + Le32(0) + "WAVE" + FmtChunk(1, 6, 44100, 16) + "data" + Le32(96), 1, 6, 16, 44, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = zl::wav::ReadWaveLayout(c.head, c.head.size() + 96);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->format, c.format);
        EXPECT_EQ(layout->channels, c.channels);
        EXPECT_EQ(layout->bitsPerSample, c.bits);
        EXPECT_EQ(layout->sampleRate, 44100);
        EXPECT_EQ(layout->dataOffset, c.offset);
        EXPECT_EQ(layout->dataBytes, 96);
        EXPECT_EQ(ReadPcmLayout(c.head, c.head.size() + 96).has_value(), c.pcmReads);
    }
}

// The walk reaches the data chunk wherever it lies, from the file itself:
// it reads chunk headers and the format only, never a chunk's body, so a
// file whose metadata runs to many kilobytes costs a few small reads.
TEST(WavHeader, ChunkWalkReadsOnlyHeadersToTheData) {
    const QByteArray fmt = FmtChunk(1, 2, 44100, 16);
    const auto chunk = [](const char* tag, int size) {
        return QByteArray(tag, 4) + Le32(static_cast<uint32_t>(size)) + QByteArray(size + size % 2, 'm');
    };
    const QByteArray samples(4000, 's');
    const QByteArray data = "data" + Le32(4000) + samples;
    const struct Case {
        const char* name;
        QByteArray chunks;  // after "WAVE"
        int64_t offset, bytes;
    } cases[] = {
        {"a 9 KB LIST chunk before the data", fmt + chunk("LIST", 9216) + data, 12 + 24 + 8 + 9216 + 8, 4000},
        {"a 64 KB LIST chunk before the data", fmt + chunk("LIST", 65536) + data, 12 + 24 + 8 + 65536 + 8, 4000},
        {"a 64 KB JUNK chunk before the format", chunk("JUNK", 65536) + fmt + data, 12 + 8 + 65536 + 24 + 8, 4000},
        {"chunks after the data", fmt + chunk("LIST", 9216) + data + chunk("cue ", 28) + chunk("LIST", 70),
         12 + 24 + 8 + 9216 + 8, 4000},
        {"an odd-sized chunk, padded", fmt + chunk("iXML", 9217) + data, 12 + 24 + 8 + 9218 + 8, 4000},
        {"a data size past the end: to the end", fmt + chunk("LIST", 9216) + "data" + Le32(90000) + samples,
         12 + 24 + 8 + 9216 + 8, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray file = "RIFF" + Le32(static_cast<uint32_t>(4 + c.chunks.size())) + "WAVE" + c.chunks;
        int64_t asked = 0;
        const auto read = [&](int64_t offset, int count) {
            asked += count;
            return file.mid(static_cast<qsizetype>(offset), count);
        };
        const auto layout = zl::wav::ReadWaveLayout(read, file.size());
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->dataOffset, c.offset);
        EXPECT_EQ(layout->dataBytes, c.bytes);
        EXPECT_EQ(file.mid(static_cast<qsizetype>(layout->dataOffset), 4000), samples);
        EXPECT_LE(asked, 12 + 5 * 8 + 40);
        // The same from an open file.
        QBuffer device;
        device.setData(file);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const auto fromDevice = zl::wav::ReadWaveLayout(device);
        ASSERT_TRUE(fromDevice.has_value());
        EXPECT_EQ(fromDevice->dataOffset, c.offset);
        EXPECT_EQ(fromDevice->dataBytes, c.bytes);
        EXPECT_EQ(fromDevice->sampleRate, 44100);
    }
}

// A recording of any length reads back whole from the header the recorder
// writes for it: a plain RIFF header while the sizes fit 32 bits, past that
// an RF64 header whose ds64 chunk holds the 64-bit sizes (the 32-bit fields
// 0xFFFFFFFF), as other programs expect of files beyond 4 GiB.
TEST(WavHeader, AHeaderOfAnyLengthReadsBackEveryByte) {
    constexpr uint64_t kMax32 = 0xFFFFFFFFull;
    const struct Case {
        const char* name;
        uint64_t dataBytes;
        bool rf64;
    } cases[] = {
        {"a short take", 1000, false},
        {"the longest plain file", kMax32 - 37, false},
        {"one byte more", kMax32 - 36, true},
        {"exactly 4 GiB of samples", kMax32 + 1, true},
        {"a 5,000,000,000-byte recording", 5'000'000'000ull - 80, true},
        {"4 GiB and 600 s of 44.1 kHz stereo", (kMax32 + 1) + 600ull * 176400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray h = PcmHeader(44100, 2, 16, c.dataBytes);
        const int64_t fileSize = h.size() + static_cast<int64_t>(c.dataBytes);
        const auto layout = ReadPcmLayout(h, fileSize);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->dataOffset, h.size());
        EXPECT_EQ(layout->dataBytes, static_cast<int64_t>(c.dataBytes));
        EXPECT_EQ(layout->dataOffset + layout->dataBytes, fileSize) << "bytes left out at the end";
        EXPECT_EQ(h.left(4), c.rf64 ? "RF64" : "RIFF");
        if (!c.rf64) continue;
        EXPECT_EQ(LeU32(h, 4), 0xFFFFFFFFu);
        EXPECT_EQ(h.mid(8, 8), "WAVEds64");
        EXPECT_EQ(LeU32(h, 16), 28u);
        EXPECT_EQ(zl::testing::LeU64(h, 20), static_cast<uint64_t>(fileSize) - 8);
        EXPECT_EQ(zl::testing::LeU64(h, 28), c.dataBytes);
        EXPECT_EQ(zl::testing::LeU64(h, 36), c.dataBytes / 4);  // frames
        EXPECT_EQ(LeU32(h, 44), 0u);                            // no table
        EXPECT_EQ(h.mid(h.size() - 8, 4), "data");
        EXPECT_EQ(LeU32(h, static_cast<int>(h.size()) - 4), 0xFFFFFFFFu);
    }
}

// RF64 and BW64 files (broadcast and field recorders write them past 4 GiB,
// some always) give their sizes in the ds64 chunk. A ds64 that claims more
// than the file holds never makes the reader go past its end; a RIFF file
// whose 32-bit data size is the "too long" mark runs to the file's end.
TEST(WavHeader, Rf64AndBw64ReadWithTheirDs64Sizes) {
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    const QByteArray fmt = FmtChunk(1, 2, 44100, 16);
    const auto ds64 = [](uint64_t riff, uint64_t data, uint64_t frames, uint32_t tableEntries = 0) {
        QByteArray body = zl::testing::LeBytes64(riff) + zl::testing::LeBytes64(data) +
                          zl::testing::LeBytes64(frames) + Le32(tableEntries);
        for (uint32_t i = 0; i < tableEntries; ++i) body += "LIST" + zl::testing::LeBytes64(40);
        return "ds64" + Le32(static_cast<uint32_t>(body.size())) + body;
    };
    const auto rf64 = [&](const char* tag, const QByteArray& ds, uint32_t dataSize = 0xFFFFFFFFu) {
        return QByteArray(tag, 4) + Le32(kUnknown) + "WAVE" + ds + fmt + "data" + Le32(dataSize);
    };
    const int64_t threeSeconds = 3 * 176400;
    const int64_t big = 6'000'000'000;
    const struct Case {
        const char* name;
        QByteArray head;
        int64_t fileSize;
        bool ok;
        int64_t offset, bytes;
    } cases[] = {
        {"RF64 of 3 s", rf64("RF64", ds64(72 + threeSeconds, threeSeconds, threeSeconds / 4)), 80 + threeSeconds,
         true, 80, threeSeconds},
        {"BW64 of 3 s", rf64("BW64", ds64(72 + threeSeconds, threeSeconds, threeSeconds / 4)), 80 + threeSeconds,
         true, 80, threeSeconds},
        {"RF64 of 6 GB", rf64("RF64", ds64(72 + big, big, big / 4)), 80 + big, true, 80, big},
        {"BW64 of 6 GB, chunks after the data", rf64("BW64", ds64(72 + big + 48, big, big / 4)), 80 + big + 48, true,
         80, big},
        {"a ds64 with a table", rf64("RF64", ds64(0, threeSeconds, 0, 2)), 104 + threeSeconds + 48, true, 104,
         threeSeconds},
        {"RF64 with a 32-bit data size", rf64("RF64", ds64(0, big, 0), 4000), 80 + 4000 + 48, true, 80, 4000},
        {"a ds64 that claims more than the file", rf64("RF64", ds64(0, big, 0)), 80 + 4000, true, 80, 4000},
        {"a ds64 that claims 2^64 - 1 bytes", rf64("BW64", ds64(~0ull, ~0ull, ~0ull)), 80 + 4000, true, 80, 4000},
        {"a ds64 that claims 2^63 bytes", rf64("RF64", ds64(0, 1ull << 63, 0)), 80 + 4000, true, 80, 4000},
        {"a ds64 of 0: an unfinished recording", rf64("RF64", ds64(0, 0, 0)), 80 + 4000, true, 80, 4000},
        {"a ds64 cut short: to the end", rf64("RF64", "ds64" + Le32(8) + zl::testing::LeBytes64(7)), 60 + 4000, true,
         60, 4000},
        {"no ds64: to the end", rf64("RF64", QByteArray()), 44 + 4000, true, 44, 4000},
        {"a ds64 whose size runs past the file", rf64("RF64", "ds64" + Le32(0xFFFFFFF0u)), 4000, false, 0, 0},
        {"RIFF with 0xFFFFFFFF past 4 GiB: to the end",
         "RIFF" + Le32(kUnknown) + "WAVE" + fmt + "data" + Le32(kUnknown), 44 + big, true, 44, big},
        {"RIFF with the old clamp past 4 GiB: to the end",
         "RIFF" + Le32(kUnknown) + "WAVE" + fmt + "data" + Le32(kUnknown - 36), 44 + big, true, 44, big},
        {"RIFF with the old clamp, shorter file", "RIFF" + Le32(0) + "WAVE" + fmt + "data" + Le32(kUnknown - 36),
         44 + 4000, true, 44, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = ReadPcmLayout(c.head, c.fileSize);
        ASSERT_EQ(layout.has_value(), c.ok);
        if (!layout) continue;
        EXPECT_EQ(layout->channels, 2);
        EXPECT_EQ(layout->bitsPerSample, 16);
        EXPECT_EQ(layout->sampleRate, 44100);
        EXPECT_EQ(layout->dataOffset, c.offset);
        EXPECT_EQ(layout->dataBytes, c.bytes);
        EXPECT_LE(layout->dataOffset + layout->dataBytes, c.fileSize);
    }
}

// A file of any length without its bytes: `pieces` at their offsets,
// zeros elsewhere (as a sparse file reads).
struct VirtualFile {
    std::vector<std::pair<int64_t, QByteArray>> pieces;
    int64_t size = 0;
    QByteArray Read(int64_t offset, int count) const {
        QByteArray out(static_cast<int>(std::clamp<int64_t>(size - offset, 0, count)), '\0');
        for (const auto& [at, bytes] : pieces)
            for (int i = 0; i < out.size(); ++i)
                if (offset + i >= at && offset + i < at + bytes.size()) out[i] = bytes[static_cast<qsizetype>(offset + i - at)];
        return out;
    }
};

// Where the data ends decides what is sound, and every byte after it is
// either metadata or a stray byte the caller hears of: a size of 0 or the
// "too long" mark is taken as it says when a real chunk follows it (a known
// tag, or chunks that end where the file ends), never when samples merely
// look like a chunk header; a 32-bit writer's wrapped size, the data chunk
// last and whole multiples of 4 GiB after it, runs to the end; anything
// else after the data that is not metadata is stray: bytes that are no
// chunk, a second data chunk, another take joined on, a chunk too large for
// metadata.
TEST(WavHeader, WhatFollowsTheDataDecidesItsLengthAndTheStrayBytes) {
    constexpr int64_t k4GiB = int64_t{1} << 32;
    const QByteArray fmt = FmtChunk(1, 2, 44100, 16);
    const auto riff = [&](uint32_t dataSize) { return "RIFF" + Le32(0) + "WAVE" + fmt + "data" + Le32(dataSize); };
    // The same with a RIFF size that gives the file's length.
    const auto riffOf = [&](uint32_t dataSize, int64_t fileSize) {
        return "RIFF" + Le32(static_cast<uint32_t>(fileSize - 8)) + "WAVE" + fmt + "data" + Le32(dataSize);
    };
    const QByteArray list = "LIST" + Le32(9000) + "INFO" + QByteArray(8996, 'm');
    const QByteArray samples(4000, 's');
    // Samples whose first frame reads as a chunk header: four printable
    // bytes and a size the file holds.
    const QByteArray chunkLike = "Wq3Z" + Le32(40) + samples.left(3992);
    const QByteArray take = PcmHeader(44100, 2, 16, 4000) + samples;
    const auto junk = [](int size) { return "JUNK" + Le32(static_cast<uint32_t>(size)) + QByteArray(size, 'j'); };
    const struct Case {
        const char* name;
        QByteArray head;  // from offset 0
        int64_t size;     // of the file
        QByteArray after; // at `at`
        int64_t at;
        int64_t bytes, stray;
    } cases[] = {
        {"an empty data chunk before a LIST, the RIFF size the file's", riffOf(0, 44 + 9008) + list, 44 + 9008, {}, 0,
         0, 0},
        {"a size of 0 before a LIST, the RIFF size 0: to the end", riff(0) + list, 44 + 9008, {}, 0, 9008, 0},
        {"a size of 0 and samples: to the end", riff(0) + samples, 4044, {}, 0, 4000, 0},
        {"samples and a LIST after them", riff(4000) + samples + list, 4044 + 9008, {}, 0, 4000, 0},
        {"an odd size, padded, and a LIST", riff(3999) + samples + list, 4044 + 9008, {}, 0, 3999, 0},
        {"an odd size, the last chunk, its pad byte missing", riff(3999) + samples.left(3999), 4043, {}, 0, 3999, 0},
        {"an odd size at the end of an odd file", riff(0) + samples.left(3999), 4043, {}, 0, 3999, 0},
        {"100 bytes after the data that are no chunk", riff(4000) + samples + QByteArray(100, '\x80'), 4144, {}, 0,
         4000, 100},
        {"a LIST and then 100 bytes that are no chunk", riff(4000) + samples + list + QByteArray(100, '\0'),
         4144 + 9008, {}, 0, 4000, 100},
        {"a chunk whose size runs past the end is none", riff(4000) + samples + "LIST" + Le32(500) + "INFO",
         4056, {}, 0, 4000, 12},
        {"a wrapped size: 4 GiB more than it says", riff(4000) + samples, 4044 + k4GiB, {}, 0, 4000 + k4GiB, 0},
        {"a wrapped size: 8 GiB more", riff(4000) + samples, 4044 + 2 * k4GiB, {}, 0, 4000 + 2 * k4GiB, 0},
        {"a wrapped odd size and its pad byte", riff(3999) + samples, 4044 + k4GiB, {}, 0, 3999 + k4GiB, 0},
        {"4 GiB and 2 bytes past the data: stray", riff(4000) + samples, 4046 + k4GiB, {}, 0, 4000, k4GiB + 2},
        {"4 GiB past the data after a LIST: stray", riff(4000) + samples + list, 4044 + 9008 + k4GiB, {}, 0, 4000,
         k4GiB},
        {"RF64: its sizes are 64 bits, nothing wrapped",
         "RF64" + Le32(0xFFFFFFFFu) + "WAVE" + "ds64" + Le32(28) + zl::testing::LeBytes64(0) +
             zl::testing::LeBytes64(4000) + QByteArray(12, '\0') + fmt + "data" + Le32(0xFFFFFFFFu),
         80 + 4000 + k4GiB, {}, 0, 4000, k4GiB},
        {"0xFFFFFFFF and a chunk where it ends: as it says", riff(0xFFFFFFFFu), 44 + 0xFFFFFFFFll + 1 + 9008, list,
         44 + 0xFFFFFFFFll + 1, 0xFFFFFFFFll, 0},
        {"0xFFFFFFFF and no chunk where it ends: to the end", riff(0xFFFFFFFFu), 44 + 6'000'000'000, {}, 0,
         6'000'000'000, 0},
        {"a size of 0, the first frame like a chunk header: to the end", riff(0) + chunkLike, 4044, {}, 0, 4000, 0},
        {"0xFFFFFFFF, samples like a chunk header where it ends: to the end", riff(0xFFFFFFFFu),
         44 + 0xFFFFFFFFll + 1 + 4000, chunkLike, 44 + 0xFFFFFFFFll + 1, 0xFFFFFFFFll + 1 + 4000, 0},
        {"a size of 0 before an unknown chunk that ends the file, the RIFF size the file's",
         riffOf(0, 44 + 108) + "abcd" + Le32(100) + QByteArray(100, 'm'), 44 + 108, {}, 0, 0, 0},
        {"sizes 0, samples like a chunk that ends the file: to the end",
         riff(0) + "abcd" + Le32(100) + QByteArray(100, 'm'), 44 + 108, {}, 0, 108, 0},
        {"a wrapped size, samples like a chunk header after it", riff(4000) + samples, 4044 + k4GiB, chunkLike, 4044,
         4000 + k4GiB, 0},
        {"two takes joined: the second is not read", take + take, 2 * 4044, {}, 0, 4000, 4044},
        {"a second data chunk is not read", riff(4000) + samples + "data" + Le32(4000) + samples, 4044 + 4008, {}, 0,
         4000, 4008},
        {"a JUNK chunk holding the rest of the take is not read", riff(4000) + samples + junk(100000),
         4044 + 100008, {}, 0, 4000, 100008},
        {"a LIST, then a second data chunk: from the data on", riff(4000) + samples + list + "data" + Le32(4000) +
         samples, 4044 + 9008 + 4008, {}, 0, 4000, 4008},
        {"4 KiB of JUNK padding after the data is metadata", riff(4000) + samples + junk(4096), 4044 + 4104, {}, 0,
         4000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualFile file{{{0, c.head}}, c.size};
        if (!c.after.isEmpty()) file.pieces.push_back({c.at, c.after});
        const auto layout = zl::wav::ReadWaveLayout([&](int64_t at, int n) { return file.Read(at, n); }, c.size);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->dataBytes, c.bytes);
        EXPECT_EQ(layout->strayBytes, c.stray);
        // A data size of 0 or a "too long" mark gives no size, whatever ends
        // the data.
        const uint32_t said = zl::testing::LeU32(c.head, 40);
        if (c.head.startsWith("RIFF")) {
            EXPECT_EQ(layout->sizeGiven, said != 0 && said != 0xFFFFFFFFu);
        }
    }
}

// The format chunk's block align and byte rate are read as written, and the
// reader of plain 8- and 16-bit PCM takes only frames they agree with: a
// 24-bit sample in a 4-byte container, or a stereo frame of two bytes, is
// another layout.
TEST(WavHeader, BlockAlignAndByteRateAreReadAsWritten) {
    const struct Case {
        const char* name;
        int channels, bits, align, byteRate;
        bool asSaid;
    } cases[] = {
        {"16-bit stereo", 2, 16, 4, 176400, true},
        {"8-bit mono", 1, 8, 1, 44100, true},
        {"24 bits in 4-byte containers", 2, 24, 8, 352800, false},
        {"16-bit stereo in frames of 2 bytes", 2, 16, 2, 88200, false},
        {"16-bit stereo, a byte rate of another rate", 2, 16, 4, 192000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray head = PcmHeader(44100, c.channels, c.bits, 400) + QByteArray(400, '\1');
        head.replace(28, 4, Le32(static_cast<uint32_t>(c.byteRate)));
        head[32] = static_cast<char>(c.align);
        const auto layout = zl::wav::ReadWaveLayout(head, head.size());
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->blockAlign, c.align);
        EXPECT_EQ(layout->byteRate, c.byteRate);
        EXPECT_EQ(layout->bitsPerSample, c.bits);
        EXPECT_EQ(layout->FramesAsSaid(), c.asSaid);
        EXPECT_EQ(ReadPcmLayout(head, head.size()).has_value(), c.asSaid && c.bits <= 16);
    }
}

TEST(WavHeader, ReaderSurvivesHugeChunkSizes) {
    // A chunk size that points far beyond the bytes given ends the walk.
    const QByteArray head = "RIFF" + Le32(0) + "WAVE" + "junk" + Le32(0xFFFFFFF0u) + FmtChunk(1, 2, 44100, 16);
    EXPECT_FALSE(ReadPcmLayout(head, 1 << 20).has_value());
}

}  // namespace
