#pragma once
// The length of an MPEG audio stream (an MP3 file) from its frame headers
// alone: every frame's header gives its size and the samples it holds, so
// walking from header to header counts the samples without decoding a
// frame. Reading the headers of an hour of music takes a few hundredths of
// a second where decoding it takes seconds.
//
// The walk follows what a decoder does with the bytes: ID3v2 tags at the
// start are skipped, the first frame is one whose header is followed by
// another of the same stream, and bytes that are no frame (junk, a trailing
// tag, a cut-off last frame) are passed over to the next frame that is
// confirmed the same way. A first frame that is an encoder's header frame
// ("Xing", "Info" or "VBRI") is counted apart: decoders play no sound from
// it, and the encoder's own count, which that frame carries, is exact to the
// sample.
//
// Any bytes are read without reading out of bounds; the scan reads the file
// front to back in large blocks.
#include <cstdint>
#include <functional>
#include <optional>

namespace zl::audio {

// Reads up to `n` bytes at `offset` into `into`; fewer only at the end. A
// negative answer is a read error, which ends the scan there.
using ByteSource = std::function<int64_t(int64_t offset, char* into, int64_t n)>;

struct MpegFrameScan {
    int64_t firstFrame = 0;  // where the first frame starts
    int sampleRate = 0;
    int samplesPerFrame = 0;
    int64_t audioFrames = 0;   // frames of sound, the header frame not counted
    bool headerFrame = false;  // the first frame is an encoder's header frame

    int64_t Samples() const { return audioFrames * samplesPerFrame; }
};

// Empty when the bytes hold no MPEG audio frame of a size its header gives
// (free-format streams have none).
std::optional<MpegFrameScan> ScanMpegFrames(const ByteSource& read, int64_t size);

}  // namespace zl::audio
