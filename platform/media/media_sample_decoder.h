#pragma once
// The decoder behind the media player's WAV and MP3 files: libsndfile reads
// the file a block at a time, and the frames come out as interleaved stereo
// at the mix bus's rate (mono goes to both sides, channels past the second
// are dropped). Another rate goes through the same band-limited resampler as
// the capture (resampler_type.h), so a tone above the mix's half rate, or
// near it, plays without an image folded back into the audible band; only a
// rate the resampler cannot reach in one step (below 173 Hz or above 11.2
// MHz: no sound file has one) takes each output frame from the file's frame
// it falls in.
//
// Nothing is held but one block of the file: a file of any length, rate or
// channel count (one that claims a single sample a second, or thousands of
// channels) plays in the same small memory, and its length is known without
// decoding it: a WAV's from its header, an MP3's from its frame headers
// (mpeg_frame_scan.h), so an hour's MP3 opens in a few hundredths of a
// second.
#include <QByteArray>
#include <cstdint>
#include <memory>

namespace zl::audio {

class SampleDecoder {
public:
    virtual ~SampleDecoder() = default;
    // The length in whole milliseconds, rounded to the nearest.
    virtual int64_t LengthMs() const = 0;
    // Goes to the given frame of the bus's rate; false when the file cannot
    // go there (the next Read then gives nothing).
    virtual bool Seek(int64_t busFrame) = 0;
    // Up to `frames` stereo frames at the bus's rate into `out` (2 floats a
    // frame); fewer only at the end of the file.
    virtual int Read(float* out, int frames) = 0;
};

// From a descriptor open for reading at its start, which the decoder takes
// over (it is closed on failure too). Null when libsndfile cannot read the file or its
// format makes no sense (no channels, no rate).
std::unique_ptr<SampleDecoder> OpenSampleDecoder(int fd);
// The same from bytes in memory (tests and fuzzing); they are copied.
std::unique_ptr<SampleDecoder> OpenSampleDecoder(const QByteArray& bytes);

}  // namespace zl::audio
