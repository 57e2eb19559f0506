#pragma once
// The silent output: a thread of ours that asks the mix bus for one block at a
// time, paced on the steady clock at the real-time rate, and throws the sound
// away. Used when no audio driver opens, so time-based work (the recorder's
// tap above all) behaves as it does with a sound card.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace zl::audio {

// The longest a thread of ours that renders sound runs without a sleep, and
// the sleep it then takes: the kernel ends a real-time thread that does not
// sleep within its limit (RLIMIT_RTTIME), and a thread that renders slower
// than it is asked (a machine too busy for a dense play, a server catching
// up after a stop) is never made to wait by its device or its server.
inline constexpr std::chrono::milliseconds kLongestRun{20};
inline constexpr std::chrono::microseconds kBreath{200};

// Keeps a thread that renders block after block from running longer than
// kLongestRun without a sleep. A sleep that short leaves the sound as late as
// it already was.
class Breather {
public:
    using Clock = std::chrono::steady_clock;

    // The thread slept, or will sleep until `until`.
    void Slept(Clock::time_point until = Clock::now()) { pausedAt_ = until; }
    // Before a block: sleeps kBreath once the thread ran kLongestRun since
    // it last slept.
    void Breathe() {
        if (Clock::now() - pausedAt_ < kLongestRun) return;
        std::this_thread::sleep_for(kBreath);
        pausedAt_ = Clock::now();
    }
    // For a thread that sleeps until `next` itself after each block: a time
    // later than now at least once every kLongestRun.
    Clock::time_point Next(Clock::time_point next) {
        const auto now = Clock::now();
        if (next <= now && now - pausedAt_ >= kLongestRun) next = now + kBreath;
        if (next > now) pausedAt_ = next;
        return next;
    }

private:
    Clock::time_point pausedAt_ = Clock::now();
};

// When each block of a thread that renders at the real-time rate with nobody
// to ask for it is due. The times come from the block count, not from adding
// a rounded period each time, so the rate does not drift; a wake-up a block
// late is made up by the next blocks. A wake-up later than that (the process
// stopped by a debugger or Ctrl+Z, a suspended machine, a stalled render)
// starts the count again from then: nobody waits for the missed blocks, and
// rendering them without a sleep would keep a real-time thread on the CPU
// past its limit (RLIMIT_RTTIME), which the kernel ends with SIGKILL.
class BlockPacer {
public:
    using Clock = std::chrono::steady_clock;
    // How late a wake-up may be and still be made up.
    static constexpr int kBlocksMadeUp = 2;

    BlockPacer(int sampleRate, int blockFrames, Clock::time_point start = Clock::now())
        : sampleRate_(sampleRate), blockFrames_(blockFrames), start_(start) {}

    // After a block was rendered at `now`: when the next one is due.
    Clock::time_point Next(Clock::time_point now) {
        ++blocks_;
        const auto due = DueOf(blocks_);
        if (now - due > DueOf(kBlocksMadeUp) - start_) {
            start_ = now;
            blocks_ = 0;
            return now;
        }
        return due;
    }

private:
    Clock::time_point DueOf(long long blocks) const {
        return start_ + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(double(blocks) * blockFrames_ / sampleRate_));
    }

    int sampleRate_;
    int blockFrames_;
    Clock::time_point start_;
    long long blocks_ = 0;
};

// Keeps a device that is meant to wait for the sound (a card's write waits
// until a period of its buffer is free) at the real-time rate when it does
// not: a device that takes every write at once (ALSA's null device, a broken
// driver) would otherwise have its thread render as fast as the CPU allows,
// at real-time priority. The device's thread calls Before ahead of each
// period it renders and After once it rendered it; Before sleeps while the
// device is more than its buffer and a period ahead of the steady clock. A
// device that waited between two periods keeps time itself (and its clock,
// not ours, is the one that counts): the count starts again from a full
// buffer, so a card whose clock runs a little fast is never held back. One
// that fell more than its buffer behind (a stall) starts again from now,
// with no burst of the periods it missed.
//
// It also never lets its thread run longer than kLongestRun without a
// pause, however far behind the device it is (Breather).
class DevicePacer {
public:
    using Clock = std::chrono::steady_clock;

    DevicePacer(int sampleRate, int bufferFrames, int periodFrames)
        : sampleRate_(sampleRate), bufferFrames_(bufferFrames), periodFrames_(periodFrames) {}

    void Before(int frames);
    void After() { lastEnd_ = Clock::now(); }

private:
    Clock::duration Span(long long frames) const {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(frames) / sampleRate_));
    }

    int sampleRate_;
    int bufferFrames_;
    int periodFrames_;
    bool started_ = false;
    Clock::time_point anchor_;
    Clock::time_point lastEnd_;
    Breather breather_;
    long long frames_ = 0;  // rendered since the anchor
};

// Renders the mix a block at a time at the real-time rate into nothing:
// what a thread of ours does whenever no device asks for the sound (the
// silent output, the sound output while no stream or card plays or while
// the server asks for nothing), so the recorder's tap and the synthesizer's
// queue keep moving as they would with a card.
class SilentRenderer {
public:
    using Clock = BlockPacer::Clock;
    // `render` fills `frames` frames of each buffer (it is the bus's mix).
    using Render = void (*)(void* user, int frames, float* left, float* right);

    SilentRenderer(Render render, void* user, int sampleRate, int blockFrames)
        : render_(render), user_(user), sampleRate_(sampleRate), blockFrames_(blockFrames),
          left_(blockFrames), right_(blockFrames), pacer_(sampleRate, blockFrames) {}

    // Renders one block; when the next one is due, which is later than now
    // at least once every kLongestRun, however slowly the mix renders.
    Clock::time_point RenderBlock() {
        render_(user_, blockFrames_, left_.data(), right_.data());
        return breather_.Next(pacer_.Next(Clock::now()));
    }
    // Something else rendered meanwhile: the count starts again from now.
    void Restart() {
        pacer_ = BlockPacer(sampleRate_, blockFrames_);
        breather_.Slept();
    }

private:
    Render render_;
    void* user_;
    int sampleRate_;
    int blockFrames_;
    std::vector<float> left_, right_;
    BlockPacer pacer_;
    Breather breather_;
};

class PacedOutput {
public:
    using Render = SilentRenderer::Render;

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
