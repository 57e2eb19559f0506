#pragma once
// The silent output: a thread of ours that asks the mix bus for one block at a
// time, paced on the steady clock at the real-time rate, and throws the sound
// away. Used when no audio driver opens, so time-based work (the recorder's
// tap above all) behaves as it does with a sound card.
#include <atomic>
#include <thread>

namespace zl::audio {

class PacedOutput {
public:
    // `render` fills `frames` frames of each buffer (it is the bus's mix).
    using Render = void (*)(void* user, int frames, float* left, float* right);

    PacedOutput() = default;
    PacedOutput(const PacedOutput&) = delete;
    PacedOutput& operator=(const PacedOutput&) = delete;
    ~PacedOutput() { Stop(); }

    void Start(Render render, void* user, int sampleRate, int blockFrames);
    // Joins the thread; safe when not running.
    void Stop();
    bool Running() const { return thread_.joinable(); }

private:
    void Run(Render render, void* user, int sampleRate, int blockFrames);

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace zl::audio
