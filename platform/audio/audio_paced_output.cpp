/*
 * Implements the device pacer's check before each period and the silent output's thread. Before
 * ties a frame count to the steady clock, restarts the count after the device waited or stalled,
 * and sleeps while the device runs more than a buffer and a period ahead. Start and Stop run and
 * join a thread that renders paced blocks until the stop flag is set.
 */
#include "platform/audio/audio_paced_output.h"

namespace zl::audio {

void DevicePacer::Before(int frames) {
    const auto now = Clock::now();
    if (!started_) {
        started_ = true;
        anchor_ = now;
        breather_.Slept(now);
        frames_ = 0;
    } else if (now - lastEnd_ >= Span(periodFrames_ / 4)) {
        // The device waited for room: its buffer is about full.
        anchor_ = now - Span(frames_ - bufferFrames_);
        breather_.Slept(now);
    } else if (now - anchor_ > Span(frames_ + bufferFrames_)) {
        anchor_ = now;
        frames_ = 0;
    }
    frames_ += frames;
    // For example, with a 1024-frame buffer and 256-frame periods, 1536 frames since the anchor
    // are due 256 frames after it (about 5.3 ms at 48000 Hz).
    const auto due = anchor_ + Span(frames_ - bufferFrames_ - periodFrames_);
    if (due > now) {
        std::this_thread::sleep_until(due);
        breather_.Slept();
    } else {
        breather_.Breathe();
    }
}

void PacedOutput::Start(Render render, void* user, int sampleRate, int blockFrames) {
    // Joins any earlier thread first: assigning to a joinable std::thread calls std::terminate.
    Stop();
    // Clears the flag the Stop just set, or the new thread would leave its loop at once.
    stop_.store(false);
    thread_ = std::thread([=, this] { Run(render, user, sampleRate, blockFrames); });
}

void PacedOutput::Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

void PacedOutput::Run(Render render, void* user, int sampleRate, int blockFrames) {
    SilentRenderer silence(render, user, sampleRate, blockFrames);
    while (!stop_.load(std::memory_order_acquire)) std::this_thread::sleep_until(silence.RenderBlock());
}

}  // namespace zl::audio
