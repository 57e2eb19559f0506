#pragma once
// One connection to the desktop's sound server, through the server's own
// client library (libpulse), which PulseAudio and PipeWire (pipewire-pulse)
// both serve: the library's main loop, the client context and a stream of
// 32-bit float stereo. Connected and closed on the sound output's link
// thread, played on its render thread in between, never on both at once
// (audio_sound_output.h).
//
// The stream asks the server for one of two latencies, as the output is
// told whether a play runs: a play's start connects a new stream at the
// longer one, a play's end shortens the living stream (AskLatency).
//
// While a play runs (kPlayLatency): a total of 35 ms, topped up four blocks
// at a time. The server keeps 5.8 ms of it as its sink's buffer (the target
// less two requests, halved: the server's log shows its sink taking 5.8 ms
// at a time) and the rest, 29 ms, queued in the stream; it asks for four
// more blocks whenever a request's worth has left that queue, when about
// 23 ms of sound is still ahead of the sink. So the thread may wake up about
// 20 ms late (seven blocks, less the time it takes to render what was asked)
// before the sink finds the queue empty. The player hands its notes over
// half a second ahead, so that latency costs the play nothing.
//
// While no play runs (kLiveLatency) a person plays live: a key's note is
// rendered in the block the server asks for next and sounds after what is
// queued before it, so both are short. The figures are the measured ones
// (bench/play_timing/sound.sh --keys): see kLiveLatency.
//
// The server may grant other sizes; GrantedFrames says what it granted for
// the queue.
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

// What the stream asks the server for: the total latency (the server's own
// buffer included) and how much the server asks for at a time, in frames.
struct StreamLatency {
    int targetFrames = 0;
    int requestFrames = 0;
    bool operator==(const StreamLatency&) const = default;
};
// While a play runs: 12 blocks (34.8 ms), four of the bus's blocks (11.6 ms)
// at a time. Asked a block at a time, the server sends a request every
// 2.9 ms, and beside busy processes the stream ran dry in three dense 30 s
// plays of six; four blocks at a time (the total latency the same) it ran
// dry in none.
inline constexpr StreamLatency kPlayLatency{12 * 128, 4 * 128};
// While a person plays live: 7 blocks (20.3 ms), two blocks at a time. A
// key's note goes into the next blocks the server asks for and sounds after
// what is queued before them: from a key's X event to its first sound at the
// sink about 26-27 ms at the median and 30-37 ms at p95
// (bench/play_timing/sound.sh --keys), about 10 ms of it outside the queue
// (the event's way to the synthesizer, the wait for the server's next
// request, the sound's attack). Beside a reference stream of the same
// latency and requests (pacat at real-time priority) the stream ran dry at
// most once more than the reference in a run, mostly less often, quiet and
// beside busy processes, also right after a play had shortened it. Shorter
// queues ran dry more often than the reference: 6 blocks (keys about 3 ms
// sooner) by three to six in five runs of seventeen on a machine whose
// reference itself ran dry up to two dozen times in 25 s; 4 blocks a block
// at a time (keys within about 17 ms) up to 32 times beside busy processes,
// where the reference ran dry a dozen times.
inline constexpr StreamLatency kLiveLatency{7 * 128, 2 * 128};

class ServerStream {
public:
    using Clock = std::chrono::steady_clock;
    using Render = void (*)(void* user, int frames, float* left, float* right);

    // Link thread: one attempt at the server, given up after a few seconds
    // or once `quit` is set. A ready stream, or null with why not
    // (`refused`: no server takes connections there at all). The first
    // attempt of a run may start the server, as any client's does.
    static std::unique_ptr<ServerStream> Connect(int sampleRate, StreamLatency latency, bool mayStartServer,
                                                 const std::atomic<bool>& quit, std::string& why, bool& refused);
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
    // The latency asked for last, and the one the stream is on its way to
    // (they differ between the steps of a shortening).
    StreamLatency Asked() const { return latency_; }
    StreamLatency Goal() const { return goal_; }
    // Render thread: asks the server for `latency` from now on, unless it
    // is what was asked last; a change still unanswered is let finish first
    // (the next call asks again). Only ever a shorter goal than the last: a
    // longer queue asked of a living stream is not all kept
    // (SoundOutput::Play). A shortening that also makes the requests
    // smaller goes in two steps (StepTowards), the second of which may add
    // a block or two back to the total.
    void AskLatency(StreamLatency latency);
    // Any thread, while it plays: Iterate returns.
    void Wake();

private:
    enum class State { Connecting, Ready, Failed };
    ServerStream() = default;

    void Fill(size_t bytes);
    StreamLatency StepTowards(StreamLatency latency) const;
    static void ContextChanged(pa_context* context, void* self);
    static void StreamChanged(pa_stream* stream, void* self);
    static void StreamWants(pa_stream* stream, size_t bytes, void* self);
    static void StreamRanDry(pa_stream* stream, void* self);
    static void StreamAnswers(pa_stream* stream, int success, void* self);
    static void StreamResized(pa_stream* stream, int success, void* self);

    int sampleRate_ = 0;
    StreamLatency latency_;  // the latency asked for last
    StreamLatency goal_;     // the latency it is on its way to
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
    pa_operation* resizing_ = nullptr;
};

}  // namespace zl::audio
