#pragma once
// The encoder's stream interface, in the shape the recorder drives it: a
// configuration record, then open a stream, feed it chunks of 16-bit PCM,
// take the stream's last bytes, close it. Behind it is the system's MP3
// encoding library, linked into the program (never loaded at run time from a
// folder a user could write to).
//
// Every call returns an error code, 0 on success (the BE_ERR_ values). The
// MP3 is constant bitrate, plain frames only: no Info/VBR header frame and
// no ID3 tag, whatever the record asks for.
#include <cstddef>
#include <cstdint>

namespace zl::lame {

inline constexpr uint32_t BE_CONFIG_LAME = 256;
inline constexpr uint32_t BE_ERR_SUCCESSFUL = 0;
inline constexpr uint32_t BE_ERR_INVALID_FORMAT = 1;
inline constexpr uint32_t BE_ERR_INVALID_FORMAT_PARAMETERS = 2;
inline constexpr uint32_t BE_ERR_NO_MORE_HANDLES = 3;
inline constexpr uint32_t BE_ERR_INVALID_HANDLE = 4;
inline constexpr uint32_t BE_ERR_BUFFER_TOO_SMALL = 5;

// nMode
inline constexpr int32_t BE_MP3_MODE_STEREO = 0;
inline constexpr int32_t BE_MP3_MODE_JSTEREO = 1;
inline constexpr int32_t BE_MP3_MODE_DUALCHANNEL = 2;
inline constexpr int32_t BE_MP3_MODE_MONO = 3;

// The record, version 1: 331 bytes, no padding, little-endian, zero-filled
// before use.
#pragma pack(push, 1)
struct BE_CONFIG {
    uint32_t dwConfig;        // BE_CONFIG_LAME
    uint32_t dwStructVersion; // 1
    uint32_t dwStructSize;    // sizeof(BE_CONFIG)
    uint32_t dwSampleRate;
    uint32_t dwReSampleRate;  // 0: the input rate
    int32_t nMode;
    uint32_t dwBitrate;       // kbit/s
    uint32_t dwMaxBitrate;
    int32_t nPreset;          // quality preset code (lame_presets.h)
    uint32_t dwMpegVersion;
    uint32_t dwPsyModel;
    uint32_t dwEmphasis;
    int32_t bPrivate;
    int32_t bCRC;
    int32_t bCopyright;
    int32_t bOriginal;
    int32_t bWriteVBRHeader;
    int32_t bEnableVBR;
    int32_t nVBRQuality;
    uint32_t dwVbrAbr_bps;
    int32_t nVbrMethod;
    int32_t bNoRes;
    int32_t bStrictIso;
    uint16_t nQuality;
    uint8_t btReserved[237];
};
#pragma pack(pop)
static_assert(sizeof(BE_CONFIG) == 331, "the record's size is part of its contract");
static_assert(offsetof(BE_CONFIG, nPreset) == 32 && offsetof(BE_CONFIG, bOriginal) == 60 &&
              offsetof(BE_CONFIG, nQuality) == 92 && offsetof(BE_CONFIG, btReserved) == 94);

using HBE_STREAM = uint32_t;

// The lowest sample rate an MP3 carries. The encoder takes a higher rate and
// lowers it to one the format has; it does not raise a lower one, whose
// frames would outgrow the output buffer a stream gives at open. A stream
// asked for a lower rate is refused (BE_ERR_INVALID_FORMAT_PARAMETERS).
inline constexpr uint32_t kLowestSampleRate = 8000;
inline bool SampleRateSupported(int64_t rate) { return rate >= kLowestSampleRate; }

// Opens a stream. `samples` receives the number of 16-bit samples (all
// channels counted) to pass per chunk, `bufferSize` the output buffer's size
// in bytes that any one call's output fits.
uint32_t beInitStream(const BE_CONFIG* config, uint32_t* samples, uint32_t* bufferSize, HBE_STREAM* stream);
// Encodes `nSamples` samples (at most the chunk size; interleaved for
// stereo) into `output`, which holds the buffer size given at open.
uint32_t beEncodeChunk(HBE_STREAM stream, uint32_t nSamples, const int16_t* samples, uint8_t* output,
                       uint32_t* bytesOut);
// Writes the stream's last frames into `output`.
uint32_t beDeinitStream(HBE_STREAM stream, uint8_t* output, uint32_t* bytesOut);
uint32_t beCloseStream(HBE_STREAM stream);

}  // namespace zl::lame
