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
// The output runs from the start whether a server answers or not. Its
// render thread renders into silence at the real-time rate while no stream
// plays (so the recorder's tap and the synthesizer's timing go on), and a
// second thread of ours, the link thread, tries the server: it creates the
// client context (which reads the client configuration, and may look at the
// display), waits for the stream to be ready within a few seconds, and hands
// the ready stream to the render thread, which from then on renders into it
// whenever the server asks. A server that goes away (a restart, a crash) hands
// the stream back to the link thread to close, and the render thread goes on
// in silence while the link thread tries again once a second, the first
// attempt after the start exactly as one after a loss. So the render thread,
// which keeps time, never creates, waits for or closes a connection, and the
// caller of Start waits for nothing. Each change is said once on standard
// error: no server at the start, the server answering, going away, coming
// back.
//
// A stream the server stops asking to fill and stops answering for
// kStreamStallLimit (a server stopped, wedged or suspended) counts as lost: the render thread goes back
// to silence at the real-time rate and hands the stream to the link thread,
// which closes it and tries the server again as after a loss. So the render
// thread never waits on a server without a limit, and what the sources
// queue meanwhile (the synthesizer's events) goes on being taken block by
// block instead of piling up for one block after the server comes back.
//
// A sound card (Fallback) stands in only while no server answers: when the
// server refuses the connection (no server runs, which is also when the
// system's default ALSA device is a sound card and not the server again
// through ALSA's plug-in), the link thread opens the card and the render
// thread hands it the rendering (OutputChoice, audio_output_choice.h). The
// link thread goes on trying the server meanwhile; when one answers, the
// render thread takes the rendering back for the new stream, the link thread
// closes the card, and the move is said once. A card that stops asking for
// blocks (a device unplugged, a driver that gave up) is given back and
// closed the same way, and the server tried again. The render thread never
// waits for a card's close, only for the card's block in progress to leave
// the mix.
#include "platform/audio/audio_output_choice.h"
#include "platform/realtime/realtime_mutex.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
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
// How long a playing stream may go without a word from the server (a request
// for sound, or the answer to whether it is there, asked after half of it)
// before it counts as lost: the server asks every 11.6 ms while it plays.
inline constexpr std::chrono::milliseconds kStreamStallLimit{1000};

class PulseOutput {
public:
    // `render` fills `frames` frames of each buffer (it is the bus's mix).
    using Render = void (*)(void* user, int frames, float* left, float* right);

    // A sound card that renders through the same mix on a thread of its own,
    // and only while Choice() lets it (audio_bus.cpp). Opened and closed on
    // the link thread; a close returns within about a second.
    class Fallback {
    public:
        virtual ~Fallback() = default;
        // True when the card opened; `why` says what failed otherwise.
        virtual bool Open(std::string& why) = 0;
        // Blocks the card asked for since it opened: a count that stops
        // moving means the card stopped.
        virtual uint64_t Blocks() const = 0;
        virtual void Close() = 0;
    };

    struct Options {
        bool tryServer = true;         // false: only the card, if any
        Fallback* fallback = nullptr;  // the card; lives until Stop returns
    };

    PulseOutput() = default;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;
    ~PulseOutput() { Stop(); }

    // Starts the render thread and the link thread and returns at once; the
    // server is found as every client finds it (PULSE_SERVER, the client
    // configuration, or the user's own). False only when a thread or the
    // library could not start; `why` says what failed.
    bool Start(Render render, void* user, int sampleRate, int blockFrames, Options options, std::string& why);
    // Stops both threads and closes the stream or the card; safe when not
    // running.
    void Stop();
    bool Running() const { return renderThread_.joinable(); }

    // The queue the server granted, in frames, while a stream plays (0
    // otherwise).
    int TargetFrames() const { return targetFrames_.load(); }
    // The card renders (and nothing else does).
    bool RendersOnCard() const { return choice_.CardRenders(); }
    // What the card asks before each block it renders.
    OutputChoice& Choice() { return choice_; }
    // Times the server told the stream it had run dry since the start.
    uint64_t Underflows() const { return underflows_.load(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Link;

    void RunRender();
    void RunLink();
    void Play(Link* link);
    Clock::time_point StallCheck(Link* link);
    void WatchCard();
    Link* Attempt(bool mayStartServer, std::string& why, bool& refused);
    void Fill(Link* link, size_t bytes);
    void Say(const char* line);
    void LinkLost(Link* link, bool& away);
    void CardGivenBack();

    static void Dispose(Link* link);
    static void ContextChanged(pa_context* context, void* link);
    static void StreamChanged(pa_stream* stream, void* link);
    static void StreamWants(pa_stream* stream, size_t bytes, void* link);
    static void StreamRanDry(pa_stream* stream, void* link);
    static void StreamAnswers(pa_stream* stream, int success, void* link);

    Render render_ = nullptr;
    void* user_ = nullptr;
    int sampleRate_ = 0;
    int blockFrames_ = 0;
    Options options_;
    std::vector<float> left_, right_, interleaved_;  // the render thread's

    std::thread renderThread_;
    std::thread linkThread_;
    std::atomic<bool> quit_{false};
    std::atomic<int> targetFrames_{0};
    std::atomic<uint64_t> underflows_{0};
    OutputChoice choice_;
    // A ready stream the link thread handed over and the render thread has
    // not taken yet: taken between two blocks without a lock.
    std::atomic<Link*> offered_{nullptr};

    // Between the two threads and Stop: the render thread sleeps on it
    // between blocks of silence, the link thread between attempts. It
    // inherits priority: the real-time render thread never waits for the
    // link thread to get a core back.
    realtime::PriorityMutex mutex_;
    realtime::PriorityWake changed_;
    Link* spent_ = nullptr;               // a lost stream for the link thread to close
    bool linked_ = false;                 // a stream was handed over and not handed back
    pa_mainloop* playingLoop_ = nullptr;  // the loop the render thread runs, for Stop to wake
    bool cardOpen_ = false;               // the link thread's, read by Stop after the join
    bool cardToServer_ = false;           // the card is given back for a stream (link thread's)
};

}  // namespace zl::audio
