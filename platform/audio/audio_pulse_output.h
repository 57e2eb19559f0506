#pragma once
// The mix bus's output to the desktop's sound server, through the server's
// own client library (libpulse), which PulseAudio and PipeWire (pipewire-pulse)
// both serve: a stream of 32-bit float stereo at the bus's rate, played by a
// thread of ours that runs the library's main loop and renders into the
// stream whenever the server asks for more.
//
// The stream asks the server for a total latency of kPulseTargetFrames
// (35 ms), topped up four blocks at a time. The server splits it: its sink takes
// about half as the buffer it renders at once, the rest waits in the
// stream's queue; so the thread may wake up to about half the latency late
// (17 ms, six blocks) before the sink finds the queue empty. A 20 ms target
// leaves 7 ms, less than a busy desktop's sound server itself is late at
// times. The server may grant other sizes; TargetFrames says what it
// granted.
//
// A server that goes away mid-play (a restart) leaves the thread rendering
// into silence at the real-time rate, as the silent output does, so the
// recorder's tap and the synthesizer's timing go on until the output stops.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

typedef struct pa_mainloop pa_mainloop;
typedef struct pa_context pa_context;
typedef struct pa_stream pa_stream;

namespace zl::audio {

// The total latency the stream asks the server for: 12 blocks, 34.8 ms.
inline constexpr int kPulseTargetFrames = 12 * 128;
// How much the server asks for at a time: four of the bus's blocks (11.6 ms).
// Asked a block at a time, the server sends a request every 2.9 ms, and
// beside busy processes the stream ran dry in three 30 s plays of six;
// four blocks at a time (the total latency the same) it ran dry in none.
inline constexpr int kPulseRequestFrames = 4 * 128;

class PulseOutput {
public:
    // `render` fills `frames` frames of each buffer (it is the bus's mix).
    using Render = void (*)(void* user, int frames, float* left, float* right);

    PulseOutput() = default;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;
    ~PulseOutput() { Stop(); }

    // Connects to the server (PULSE_SERVER, the client configuration, or the
    // user's own) and starts the stream. False when no server answered with
    // a playing stream within a few seconds; `why` says what failed.
    bool Start(Render render, void* user, int sampleRate, int blockFrames, std::string& why);
    // Stops the thread and closes the stream; safe when not running.
    void Stop();
    bool Running() const { return thread_.joinable(); }

    // The queue the server granted, in frames (0 when not running).
    int TargetFrames() const { return targetFrames_.load(); }
    // Times the server told the stream it had run dry since the start.
    uint64_t Underflows() const { return underflows_.load(); }

private:
    enum class Phase { Connecting, Playing, Failed };

    void Run();
    bool Connect();
    void Fill(size_t bytes);
    void RenderInSilence();
    void Publish(Phase phase, const std::string& why = {});

    static void ContextChanged(pa_context* context, void* self);
    static void StreamChanged(pa_stream* stream, void* self);
    static void StreamWants(pa_stream* stream, size_t bytes, void* self);
    static void StreamRanDry(pa_stream* stream, void* self);

    Render render_ = nullptr;
    void* user_ = nullptr;
    int sampleRate_ = 0;
    int blockFrames_ = 0;

    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;  // the thread's own
    pa_stream* stream_ = nullptr;    // the thread's own
    std::vector<float> left_, right_, interleaved_;

    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<int> targetFrames_{0};
    std::atomic<uint64_t> underflows_{0};
    std::atomic<bool> failed_{false};  // read by the thread between callbacks
    // Where the start stands; Start waits on it, the silent rendering after
    // a lost server sleeps on it.
    std::mutex mutex_;
    std::condition_variable changed_;
    Phase phase_ = Phase::Connecting;
    std::string why_;
};

}  // namespace zl::audio
