#include "platform/media/lame_presets.h"

namespace zl::lame {

PresetTuning TuningOfPreset(int32_t preset) {
    // Quality 3 is what the library's own command line uses by default: the
    // best presets stay as fast as it. The named sound types narrow the band
    // to what such a source carries.
    switch (preset) {
    case LQP_LOW_QUALITY: return {7, 0};
    case LQP_HIGH_QUALITY: return {3, 0};
    case LQP_VOICE_QUALITY: return {5, 12000};
    case LQP_PHONE: return {5, 4000};
    case LQP_RADIO: return {5, 15000};
    case LQP_TAPE: return {5, 16000};
    case LQP_HIFI: return {3, 18000};
    case LQP_CD: return {3, 19000};
    case LQP_STUDIO: return {3, 0};
    default: return {5, 0};
    }
}

}  // namespace zl::lame
