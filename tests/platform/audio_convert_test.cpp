// The capture's conversion from the mix's float frames to the recording's
// PCM format: bytes of each width, the mono mix, and rate changes that keep
// the signal's shape and length across block edges.
#include "platform/audio/audio_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using zl::audio::PcmConverter;

namespace {

std::vector<int16_t> AsInt16(const std::vector<uint8_t>& b) {
    std::vector<int16_t> v(b.size() / 2);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
    return v;
}

TEST(PcmConverter, SampleWidthsAndChannels) {
    const std::vector<float> stereo{1.0f, -1.0f, 0.5f, 0.0f, 2.0f, -3.0f};  // 3 frames, last one clipped
    struct Case {
        const char* name;
        int channels, bits;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"16-bit stereo", 2, 16, {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x40, 0x00, 0x00, 0xFF, 0x7F, 0x01, 0x80}},
        {"16-bit mono: the mean", 1, 16, {0x00, 0x00, 0x00, 0x20, 0x00, 0x00}},
        {"8-bit stereo: unsigned", 2, 8, {255, 1, 192, 128, 255, 1}},
        {"8-bit mono", 1, 8, {128, 160, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmConverter conv(44100, 2, 44100, c.channels, c.bits);
        std::vector<uint8_t> out;
        conv.Push(stereo.data(), 3, out);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(PcmConverter, MonoSourceFillsBothChannels) {
    PcmConverter conv(44100, 1, 44100, 2, 16);
    const float in[] = {0.5f};
    std::vector<uint8_t> out;
    conv.Push(in, 1, out);
    EXPECT_EQ(AsInt16(out), (std::vector<int16_t>{16384, 16384}));
}

// A slow ramp, fed in uneven blocks: the output has the length of the new
// rate, and every step is as even as the ramp (a seam at a block edge would
// show as a jump or a repeat).
TEST(PcmConverter, RateChangeKeepsLengthAndShapeAcrossBlocks) {
    for (const int dstRate : {48000, 22050, 32000}) {
        SCOPED_TRACE(dstRate);
        const size_t frames = 44100;
        std::vector<float> ramp(frames);
        for (size_t i = 0; i < frames; ++i) ramp[i] = -0.9f + 1.8f * static_cast<float>(i) / frames;
        PcmConverter conv(44100, 1, dstRate, 1, 16);
        std::vector<uint8_t> out;
        const size_t blocks[] = {1, 127, 128, 1000, 333};
        size_t at = 0;
        for (size_t b = 0; at < frames; b = (b + 1) % 5) {
            const size_t n = std::min(blocks[b], frames - at);
            conv.Push(ramp.data() + at, n, out);
            at += n;
        }
        conv.Finish(out);  // what the resampler holds back to look ahead
        const std::vector<int16_t> v = AsInt16(out);
        EXPECT_NEAR(static_cast<double>(v.size()), dstRate, 2.0);
        const double step = 1.8 * 32767.0 / frames * 44100.0 / dstRate;
        // A band-limited resampler rings for a moment where the ramp leaps
        // from silence and back at its two ends; in between it is exact.
        const size_t edge = static_cast<size_t>(dstRate / 200);
        for (size_t i = edge; i + edge < v.size(); ++i) {
            const double d = v[i] - v[i - 1];
            ASSERT_NEAR(d, step, 2.0) << "at output frame " << i;
        }
    }
}

}  // namespace
