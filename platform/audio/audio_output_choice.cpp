#include "platform/audio/audio_output_choice.h"

#include <chrono>
#include <thread>

namespace zl::audio {

void OutputChoice::TakeBack() {
    Who now = who_.load();
    if (now != Who::Card && now != Who::CardOffered) return;
    who_.store(Who::Closing, std::memory_order_seq_cst);
    // The card's callback looks at the choice after it says it mixes, so
    // once this reads false no block of the card's mixes any more. A sleep,
    // not a yield: a real-time thread's yield leaves the core to no thread
    // of normal priority, which the card's may be.
    while (mixing_.load(std::memory_order_seq_cst)) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace zl::audio
