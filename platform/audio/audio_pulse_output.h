#pragma once
// The mix bus's output to the desktop's sound server, through the server's
// own client library (libpulse), which PulseAudio and PipeWire (pipewire-pulse)
// both serve: a stream of 32-bit float stereo at the bus's rate, played by a
// thread of ours that runs the library's main loop and renders into the
// stream whenever the server asks for more.
//
// The stream asks the server for a total latency of kPulseTargetFrames
// (35 ms), topped up four blocks at a time. The server keeps 5.8 ms of it
// as its sink's buffer (the target less two requests, halved: the server's
// log shows its sink taking 5.8 ms at a time) and the rest, 29 ms, queued in
// the stream; it asks for four more blocks whenever a request's worth has
// left that queue, when about 23 ms of sound is still ahead of the sink. So
// the thread may wake up about 20 ms late (seven blocks, less the time it
// takes to render what was asked) before the sink finds the queue empty. A
// 20 ms target leaves a few milliseconds, less than a busy desktop's sound
// server itself is late at times. The server may grant other sizes;
// TargetFrames says what it granted for the queue.
//
// A server that goes away mid-play (a restart, a crash) leaves the thread
// rendering into silence at the real-time rate, as the silent output does,
// so the recorder's tap and the synthesizer's timing go on; meanwhile it
// tries the server again once a second, and on the first that answers opens
// the stream again with the same settings, on the same thread (so its
// real-time scheduling stays). Each going and coming back is said once on
// standard error.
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
    // Where the connection to the server stands; the thread's own.
    enum class Link { Connecting, Playing, Lost };

    void Run();
    bool Connect(bool mayStartServer);
    void Disconnect();
    void Iterate();
    void Fill(size_t bytes);
    bool RenderInSilenceUntilServerBack();
    void Publish(Phase phase, const std::string& why = {});
    void Lose(const std::string& why);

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
    Link link_ = Link::Connecting;
    bool played_ = false;  // a stream played since the start (Start returned)
    // Where the start stands; Start waits on it, the silent rendering while
    // the server is away sleeps on it.
    std::mutex mutex_;
    std::condition_variable changed_;
    Phase phase_ = Phase::Connecting;
    std::string why_;
};

}  // namespace zl::audio
