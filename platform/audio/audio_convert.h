#pragma once
// Turns a stream of float frames (-1..1, interleaved, any channel count, any
// rate) into PCM bytes of a recording's format: its rate, one or two
// channels (mono is the mean of the source channels) and 8-bit unsigned or
// 16-bit signed little-endian samples. Values outside -1..1 are clipped.
//
// A rate change goes through a band-limited (windowed sinc) resampler, so
// nothing above the new rate's half folds back into the audible band, and
// its state carries across calls, so block edges leave no seam. The
// resampler holds back a few milliseconds of input to look ahead; Finish
// hands them out at the end of a run.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SRC_STATE_tag;  // the resampling library's state

namespace zl::audio {

class PcmConverter {
public:
    PcmConverter(int srcRate, int srcChannels, int dstRate, int dstChannels, int dstBits);
    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    // Appends the converted frames of `frames` source frames to `out`.
    void Push(const float* interleaved, size_t frames, std::vector<uint8_t>& out);
    // Ends the run: appends what the resampler still holds. Push starts a
    // new run afterwards.
    void Finish(std::vector<uint8_t>& out);

private:
    void Resample(const float* in, size_t frames, bool last, std::vector<uint8_t>& out);
    void Emit(const float* frame, std::vector<uint8_t>& out) const;
    void Sample(float v, std::vector<uint8_t>& out) const;

    int srcChannels_, dstChannels_, dstBits_;
    double ratio_;              // output frames per input frame
    ::SRC_STATE_tag* resampler_ = nullptr;  // null when the rates agree
    std::vector<float> resampled_;  // scratch: resampled frames
};

}  // namespace zl::audio
