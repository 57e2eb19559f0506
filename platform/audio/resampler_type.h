#pragma once
// The resampling library's converter for every rate change of sound in the
// program (the capture's conversion to a recording's rate, the media
// player's conversion of a file to the mix's rate).
//
// Its middle sinc converter: a pass band of 90% of the lower rate's half and
// more than 95 dB of rejection above it, so nothing above that half folds
// back into the audible band, at about 40 times real time for a stereo
// stream (three times the speed of its best one, whose only gain is a
// slightly wider pass band), so both keep up on a loaded machine.
#include <samplerate.h>

namespace zl::audio {

inline constexpr int kResamplerType = SRC_SINC_MEDIUM_QUALITY;

}  // namespace zl::audio
