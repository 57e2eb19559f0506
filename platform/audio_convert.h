#pragma once
// Turns a stream of float frames (-1..1, interleaved, any channel count, any
// rate) into PCM bytes of a recording's format: its rate (linear
// interpolation, carried across calls so block edges leave no seam), one or
// two channels (mono is the mean of the source channels) and 8-bit unsigned
// or 16-bit signed little-endian samples. Values outside -1..1 are clipped.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zl::audio {

class PcmConverter {
public:
    PcmConverter(int srcRate, int srcChannels, int dstRate, int dstChannels, int dstBits);

    // Appends the converted frames of `frames` source frames to `out`.
    void Push(const float* interleaved, size_t frames, std::vector<uint8_t>& out);

private:
    void Emit(const float* frame, std::vector<uint8_t>& out) const;
    void Sample(float v, std::vector<uint8_t>& out) const;

    int srcChannels_, dstChannels_, dstBits_;
    double step_;            // source frames per output frame
    double phase_ = 0;       // next output's position, 0 = prev_
    bool havePrev_ = false;
    std::vector<float> prev_;  // the last source frame of the previous call
    std::vector<float> mixed_; // scratch: one interpolated source frame
};

}  // namespace zl::audio
