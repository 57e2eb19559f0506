#pragma once
// One connection to the desktop's sound server, through the server's own
// client library (libpulse), which PulseAudio and PipeWire (pipewire-pulse)
// both serve: the library's main loop, the client context and a stream of
// 32-bit float stereo. Connected and closed on the sound output's link
// thread, played on its render thread in between, never on both at once
// (audio_sound_output.h).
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
// GrantedFrames says what it granted for the queue.
//
// The stream is filled as fast as the server asks, but its thread, which
// runs at real-time priority, pauses at least every kLongestRun (Breather):
// a server that comes back from a stop and catches up on the time it missed,
// or a play denser than the machine renders in time, asks without a pause
// for as long as that lasts, past the kernel's limit for a real-time thread
// that never sleeps.
#include "platform/audio/audio_paced_output.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct pa_mainloop pa_mainloop;
typedef struct pa_context pa_context;
typedef struct pa_stream pa_stream;
typedef struct pa_operation pa_operation;

namespace zl::audio {

// The total latency the stream asks the server for: 12 blocks, 34.8 ms.
inline constexpr int kPulseTargetFrames = 12 * 128;
// How much the server asks for at a time: four of the bus's blocks (11.6 ms).
// Asked a block at a time, the server sends a request every 2.9 ms, and
// beside busy processes the stream ran dry in three 30 s plays of six;
// four blocks at a time (the total latency the same) it ran dry in none.
inline constexpr int kPulseRequestFrames = 4 * 128;

class ServerStream {
public:
    using Clock = std::chrono::steady_clock;
    using Render = void (*)(void* user, int frames, float* left, float* right);

    // Link thread: one attempt at the server, given up after a few seconds
    // or once `quit` is set. A ready stream, or null with why not
    // (`refused`: no server takes connections there at all). The first
    // attempt of a run may start the server, as any client's does.
    static std::unique_ptr<ServerStream> Connect(int sampleRate, bool mayStartServer, const std::atomic<bool>& quit,
                                                 std::string& why, bool& refused);
    ~ServerStream();
    ServerStream(const ServerStream&) = delete;
    ServerStream& operator=(const ServerStream&) = delete;

    // Render thread: from now on each request of the server's is answered
    // with blocks of `render`'s mix, what it already asked for at once.
    void Begin(Render render, void* user, int blockFrames, std::atomic<uint64_t>* underflows);
    // Render thread: waits for the server until `until` (or a Wake) and
    // answers what it sent; false once the connection failed.
    bool Iterate(Clock::time_point until);
    // Render thread: answers what already waits in the socket, waiting for
    // nothing.
    void TakeWaiting();
    // Render thread: asks the server whether it is there (an answer counts
    // as hearing from it); one question at a time.
    void AskWhetherThere(Clock::time_point now);
    bool Asking() const { return asking_ != nullptr; }
    Clock::time_point AskedAt() const { return askedAt_; }
    // When the server last asked for sound, and last said anything.
    Clock::time_point AskedForSoundAt() const { return soundAskedAt_; }
    Clock::time_point HeardAt() const { return heardAt_; }
    // Render thread: no more requests are answered.
    void End();
    bool Ready() const { return state_ == State::Ready; }
    // The queue the server granted, in frames.
    int GrantedFrames() const;
    // Any thread, while it plays: Iterate returns.
    void Wake();

private:
    enum class State { Connecting, Ready, Failed };
    ServerStream() = default;

    void Fill(size_t bytes);
    static void ContextChanged(pa_context* context, void* self);
    static void StreamChanged(pa_stream* stream, void* self);
    static void StreamWants(pa_stream* stream, size_t bytes, void* self);
    static void StreamRanDry(pa_stream* stream, void* self);
    static void StreamAnswers(pa_stream* stream, int success, void* self);

    int sampleRate_ = 0;
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    State state_ = State::Connecting;
    int error_ = 0;  // the library's error code when it failed

    // While it plays.
    Render render_ = nullptr;
    void* user_ = nullptr;
    int blockFrames_ = 0;
    std::atomic<uint64_t>* underflows_ = nullptr;
    std::vector<float> left_, right_, interleaved_;
    Breather breather_;
    Clock::time_point heardAt_, soundAskedAt_, askedAt_;
    pa_operation* asking_ = nullptr;
};

}  // namespace zl::audio
