#include "platform/audio/audio_paced_output.h"

#include <chrono>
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
    using Clock = std::chrono::steady_clock;
    std::vector<float> left(blockFrames), right(blockFrames);
    const auto start = Clock::now();
    long long blocks = 0;
    // Deadlines come from the block count, not from adding a rounded period
    // each time, so the rate does not drift. After a long stall (a suspended
    // machine) the count is moved forward instead of rendering seconds of
    // catch-up at once.
    const auto maxLag = std::chrono::milliseconds(250);
    while (!stop_.load(std::memory_order_acquire)) {
        render(user, blockFrames, left.data(), right.data());
        ++blocks;
        auto due = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(double(blocks) * blockFrames / sampleRate));
        const auto now = Clock::now();
        if (now - due > maxLag) {
            const double behind = std::chrono::duration<double>(now - due).count();
            blocks += static_cast<long long>(behind * sampleRate / blockFrames);
            continue;
        }
        std::this_thread::sleep_until(due);
    }
}

}  // namespace zl::audio
