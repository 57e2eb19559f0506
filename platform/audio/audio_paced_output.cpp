#include "platform/audio/audio_paced_output.h"

#include <vector>

namespace zl::audio {

void PacedOutput::Start(Render render, void* user, int sampleRate, int blockFrames) {
    Stop();
    stop_.store(false);
    thread_ = std::thread([=, this] { Run(render, user, sampleRate, blockFrames); });
}

void PacedOutput::Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

void PacedOutput::Run(Render render, void* user, int sampleRate, int blockFrames) {
    std::vector<float> left(blockFrames), right(blockFrames);
    BlockPacer pacer(sampleRate, blockFrames);
    while (!stop_.load(std::memory_order_acquire)) {
        render(user, blockFrames, left.data(), right.data());
        std::this_thread::sleep_until(pacer.Next(BlockPacer::Clock::now()));
    }
}

}  // namespace zl::audio
