#pragma once
// What a quality preset code of the configuration record means to the
// encoder: only its quality (speed against care, 0 best .. 9 fastest) and its
// low-pass. Bitrate, mode and rate always come from the record itself, so a
// preset never turns the stream into variable bitrate or another mode.
#include <cstdint>

namespace zl::lame {

inline constexpr int32_t LQP_NORMAL_QUALITY = 0;
inline constexpr int32_t LQP_LOW_QUALITY = 1;
inline constexpr int32_t LQP_HIGH_QUALITY = 2;
inline constexpr int32_t LQP_VOICE_QUALITY = 3;
inline constexpr int32_t LQP_PHONE = 1000;
inline constexpr int32_t LQP_RADIO = 6000;
inline constexpr int32_t LQP_TAPE = 7000;
inline constexpr int32_t LQP_HIFI = 8000;
inline constexpr int32_t LQP_CD = 9000;
inline constexpr int32_t LQP_STUDIO = 10000;

struct PresetTuning {
    int quality;    // the library's quality, 0..9
    int lowpassHz;  // 0: the library chooses from the bitrate
};

// An unknown code tunes like LQP_NORMAL_QUALITY.
PresetTuning TuningOfPreset(int32_t preset);

}  // namespace zl::lame
