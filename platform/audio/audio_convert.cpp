#include "platform/audio/audio_convert.h"

#include <samplerate.h>

#include "platform/audio/resampler_type.h"

#include <algorithm>
#include <cmath>

namespace zl::audio {
namespace {

// Resampled frames made per library call.
constexpr size_t kChunkFrames = 4096;

}  // namespace

PcmConverter::PcmConverter(int srcRate, int srcChannels, int dstRate, int dstChannels, int dstBits)
    : srcChannels_(std::max(1, srcChannels)),
      dstChannels_(dstChannels == 1 ? 1 : 2),
      dstBits_(dstBits == 8 ? 8 : 16),
      ratio_(dstRate > 0 && srcRate > 0 ? static_cast<double>(dstRate) / srcRate : 1.0) {
    if (ratio_ == 1.0 || src_is_valid_ratio(ratio_) == 0) {
        ratio_ = 1.0;
        return;
    }
    int error = 0;
    resampler_ = src_new(kResamplerType, srcChannels_, &error);
    if (!resampler_) ratio_ = 1.0;  // out of memory: the samples pass unconverted
    resampled_.resize(kChunkFrames * static_cast<size_t>(srcChannels_));
}

PcmConverter::~PcmConverter() {
    if (resampler_) src_delete(resampler_);
}

void PcmConverter::Push(const float* in, size_t frames, std::vector<uint8_t>& out) {
    if (frames == 0) return;
    if (!resampler_) {
        const size_t ch = static_cast<size_t>(srcChannels_);
        for (size_t f = 0; f < frames; ++f) Emit(in + f * ch, out);
        return;
    }
    Resample(in, frames, false, out);
}

void PcmConverter::Finish(std::vector<uint8_t>& out) {
    if (!resampler_) return;
    // The library gives nothing out for a missing input block, even an
    // empty one: the end is marked on a real, empty block.
    static const float kNoFrames[1] = {0.0f};
    Resample(kNoFrames, 0, true, out);
    src_reset(resampler_);
}

void PcmConverter::Resample(const float* in, size_t frames, bool last, std::vector<uint8_t>& out) {
    const size_t ch = static_cast<size_t>(srcChannels_);
    SRC_DATA d{};
    d.data_in = in;
    d.input_frames = static_cast<long>(frames);
    d.src_ratio = ratio_;
    d.end_of_input = last ? 1 : 0;
    for (;;) {
        d.data_out = resampled_.data();
        d.output_frames = static_cast<long>(kChunkFrames);
        if (src_process(resampler_, &d) != 0) return;
        for (long f = 0; f < d.output_frames_gen; ++f) Emit(resampled_.data() + static_cast<size_t>(f) * ch, out);
        d.data_in += d.input_frames_used * static_cast<long>(ch);
        d.input_frames -= d.input_frames_used;
        // A run's end gives out its held frames over several calls, until
        // one gives nothing. Otherwise done when the input is used up and the
        // output chunk was not filled (a full one may have more behind it).
        if (d.output_frames_gen == 0 && (last || d.input_frames_used == 0)) return;
        if (!last && d.input_frames == 0 && d.output_frames_gen < d.output_frames) return;
    }
}

void PcmConverter::Emit(const float* frame, std::vector<uint8_t>& out) const {
    if (dstChannels_ == 1) {
        float sum = 0;
        for (int c = 0; c < srcChannels_; ++c) sum += std::clamp(frame[c], -1.0f, 1.0f);
        Sample(sum / static_cast<float>(srcChannels_), out);
    } else {
        Sample(frame[0], out);
        Sample(frame[srcChannels_ > 1 ? 1 : 0], out);
    }
}

void PcmConverter::Sample(float v, std::vector<uint8_t>& out) const {
    v = std::clamp(v, -1.0f, 1.0f);
    if (dstBits_ == 8) {
        out.push_back(static_cast<uint8_t>(std::lrint(v * 127.0f) + 128));
    } else {
        const auto s = static_cast<int16_t>(std::lrint(v * 32767.0f));
        out.push_back(static_cast<uint8_t>(s & 0xFF));
        out.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
}

}  // namespace zl::audio
