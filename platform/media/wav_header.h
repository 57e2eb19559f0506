#pragma once
// RIFF WAVE headers: the header of a PCM file (what the capture saves: the
// plain 44 bytes, RF64 past 4 GiB) and a reader that finds the format
// and the sample data of any WAVE file, including files whose data chunk
// comes after longer format chunks or other chunks of any size (recorders
// and editors put LIST, bext, iXML, JUNK or cue chunks of many kilobytes
// before the data).
//
// The reader walks the chunk headers through a read callback: it asks for
// eight bytes per chunk and the format chunk's first 40, never for a chunk's
// body otherwise, so a file of any size costs a few small reads. It never
// reads outside what the callback gives and never trusts a chunk size beyond
// the file's length. Past the data it walks on to the file's end, so a
// caller knows whether every byte of the file is a chunk it can account for.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>

class QIODevice;

namespace zl::wav {

inline constexpr int kPlainHeaderBytes = 44;
// The header of a PCM file too long for 32-bit sizes: the plain one with a
// ds64 chunk after "WAVE".
inline constexpr int kDs64Bytes = 28;  // RIFF size, data size, frames (64 bits each), table length
inline constexpr int kRf64HeaderBytes = kPlainHeaderBytes + 8 + kDs64Bytes;
// A 32-bit size that stands for "too long: see ds64".
inline constexpr uint32_t kUnknownSize32 = 0xFFFFFFFFu;

// The header of a PCM file of `dataBytes` bytes of samples: "RIFF", size =
// data + 36, "WAVE", a 16-byte "fmt " chunk (format 1), "data", data size
// (kPlainHeaderBytes). When the sizes do not fit 32 bits it is an RF64
// header (kRf64HeaderBytes): "RF64", kUnknownSize32, "WAVE", a "ds64" chunk
// with the RIFF size, the data size and the frame count in 64 bits, the
// same "fmt " chunk, "data", kUnknownSize32.
QByteArray PcmHeader(int sampleRate, int channels, int bitsPerSample, uint64_t dataBytes);

// Format codes of the format chunk (an extensible chunk's sub-format).
inline constexpr int kFormatPcm = 1;
inline constexpr int kFormatFloat = 3;
inline constexpr int kFormatExtensible = 0xFFFE;  // left as it is when its sub-format is no standard one

struct PcmLayout {
    int sampleRate = 0;
    int channels = 0;       // 1 or 2
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
    int64_t dataOffset = 0; // first byte of the sample data in the file
    int64_t dataBytes = 0;  // clamped to what the file holds
    int format = kFormatPcm;
    // The format chunk's block align (bytes of one frame: a sample of each
    // channel) and bytes per second, as written; nothing checks them here.
    int blockAlign = 0;
    int64_t byteRate = 0;
    // False when the header gives no size for the data (0 or a "too long"
    // mark): a take never finished, read to the file's end.
    bool sizeGiven = true;
    // Bytes after the data that were not accounted for: from the first
    // byte after it that is no metadata chunk (bytes that are no chunk, a
    // second data chunk, a WAVE file joined on, a chunk larger than metadata
    // is) to the end of the file. A pad byte after an odd chunk is no stray
    // byte. 0 when every byte is sound or metadata.
    int64_t strayBytes = 0;

    // Whether the frames are what the channels and the sample width make,
    // at the rate's bytes per second: each sample in bits / 8 bytes.
    bool FramesAsSaid() const {
        return bitsPerSample % 8 == 0 && blockAlign == channels * bitsPerSample / 8 &&
               byteRate == int64_t{sampleRate} * blockAlign;
    }
};

// Up to `count` bytes of the file from `offset`: fewer at its end, none when
// the file cannot be read there.
using ReadBytesAt = std::function<QByteArray(int64_t offset, int count)>;

// The layout of any WAVE file, whatever its format, sample width and channel
// count say (bitsPerSample is the width each sample takes in the file), from
// a file whose full length is `fileSize`. The chunks are walked from the
// first to the data chunk, each padded to an even length. An extensible
// format chunk (as written for more than 16 bits or two channels) gives its
// sub-format. RF64 and BW64 files are read alike, their data size taken from
// the ds64 chunk. A broken or missing chunk, a data chunk before its format
// or a walk that runs off the bytes `read` gives yields nothing. A data size
// that runs past the end (a file cut short) means "up to the end of the
// file", and so does a ds64 size past the end. So do 0 (a recording never
// finished) and in a RIFF file 0xFFFFFFFF or 0xFFFFFFFF - 36 (what recorders
// write past 4 GiB), unless a real chunk starts where the size says the data
// ends: a known tag (LIST, JUNK, cue, bext, ...) at an even offset, or
// chunks from there that end exactly at the end of the file; then the size
// is what it says. A size of 0 ends the data at once only when the RIFF size
// gives the file's length as well: otherwise the samples' first bytes would
// decide. Either way such a take says no size (sizeGiven false). Samples
// that merely look like a chunk header (four printable bytes and a size the
// file holds) never end the data. A RIFF
// file whose data chunk is its last and that runs on past it by whole
// multiples of 4 GiB (a pad byte aside) was written by a 32-bit writer whose
// data size wrapped: its data runs to the end. The chunks after the data are
// walked to find the stray bytes; only metadata chunks (no data chunk, no
// RIFF, RF64 or BW64 file, none larger than 64 KiB, or 16 MiB for an ID3
// tag that may hold pictures) count as read. From `head` alone, the bytes
// beyond it count as stray.
std::optional<PcmLayout> ReadWaveLayout(const ReadBytesAt& read, int64_t fileSize);
// The same from an open file, by seeking to each chunk header.
std::optional<PcmLayout> ReadWaveLayout(QIODevice& file);
// The same from the first bytes of a file (`head`, any length): a data
// chunk whose header lies beyond `head` gives nothing.
std::optional<PcmLayout> ReadWaveLayout(const QByteArray& head, int64_t fileSize);

// The same, only for PCM with 8 or 16 bits and one or two channels in frames
// as those say (FramesAsSaid).
std::optional<PcmLayout> ReadPcmLayout(const QByteArray& head, int64_t fileSize);

}  // namespace zl::wav
