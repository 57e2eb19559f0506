/*
 * At equal rates each source frame is emitted as it is; otherwise output frames lie step_ source
 * frames apart and are linearly interpolated, with the last source frame and the phase carried
 * into the next Push. Emit reduces each frame to the output's channels and Sample writes its
 * bytes.
 */
#include "platform/audio_convert.h"

#include <algorithm>
#include <cmath>

namespace zl::audio {

// Odd arguments are coerced: channels other than 1 give stereo, bits other than 8 give 16, a
// non-positive rate gives step 1. 44100 to 22050 Hz gives step 2.
PcmConverter::PcmConverter(int srcRate, int srcChannels, int dstRate, int dstChannels, int dstBits)
    : srcChannels_(std::max(1, srcChannels)),
      dstChannels_(dstChannels == 1 ? 1 : 2),
      dstBits_(dstBits == 8 ? 8 : 16),
      step_(dstRate > 0 && srcRate > 0 ? static_cast<double>(srcRate) / dstRate : 1.0),
      prev_(srcChannels_, 0.0f),
      mixed_(srcChannels_, 0.0f) {}

void PcmConverter::Push(const float* in, size_t frames, std::vector<uint8_t>& out) {
    if (frames == 0) return;
    const size_t ch = static_cast<size_t>(srcChannels_);
    if (step_ == 1.0) {
        for (size_t f = 0; f < frames; ++f) Emit(in + f * ch, out);
        return;
    }
    if (!havePrev_) {
        // The very first frame becomes position 0 itself.
        std::copy(in, in + ch, prev_.begin());
        havePrev_ = true;
        in += ch;
        if (--frames == 0) {
            Emit(prev_.data(), out);
            phase_ = step_;
            return;
        }
    }
    // Position 0 is prev_, position k (1..frames) is in[k - 1].
    auto at = [&](size_t k) { return k == 0 ? prev_.data() : in + (k - 1) * ch; };
    // With step 2 and a first call of 5 frames: prev_ is frame 0, positions run 0..4, outputs come
    // at 0 and 2, phase ends at 4 - 4 = 0, and frame 4 becomes the next call's position 0.
    while (phase_ < static_cast<double>(frames)) {
        const size_t i = static_cast<size_t>(phase_);
        const float frac = static_cast<float>(phase_ - static_cast<double>(i));
        const float* a = at(i);
        const float* b = at(i + 1);
        for (size_t c = 0; c < ch; ++c) mixed_[c] = a[c] + (b[c] - a[c]) * frac;
        Emit(mixed_.data(), out);
        phase_ += step_;
    }
    phase_ -= static_cast<double>(frames);
    std::copy(in + (frames - 1) * ch, in + frames * ch, prev_.begin());
}

void PcmConverter::Emit(const float* frame, std::vector<uint8_t>& out) const {
    if (dstChannels_ == 1) {
        float sum = 0;
        // Channels are clipped before the mean: 1.5 and 0.5 give 0.75, not 1.0.
        for (int c = 0; c < srcChannels_; ++c) sum += std::clamp(frame[c], -1.0f, 1.0f);
        Sample(sum / static_cast<float>(srcChannels_), out);
    } else {
        Sample(frame[0], out);
        Sample(frame[srcChannels_ > 1 ? 1 : 0], out);
    }
}

void PcmConverter::Sample(float v, std::vector<uint8_t>& out) const {
    v = std::clamp(v, -1.0f, 1.0f);
    // -1, 0 and 1 give 1, 128 and 255.
    if (dstBits_ == 8) {
        out.push_back(static_cast<uint8_t>(std::lrint(v * 127.0f) + 128));
    } else {
        const auto s = static_cast<int16_t>(std::lrint(v * 32767.0f));
        out.push_back(static_cast<uint8_t>(s & 0xFF));
        out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
}

}  // namespace zl::audio
