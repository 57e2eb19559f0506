#pragma once
// The mix bus's output: the one owner of when the sound goes to the desktop's
// sound server (a stream of ours, audio_server_stream.h) or to a sound card
// standing in for a server that does not run (audio_card_device.h), when
// either is taken back, closed and tried again, and what is said about it.
//
// Two threads. The render thread keeps time: it renders into the stream
// whenever the server asks, and into silence at the real-time rate
// (SilentRenderer) while no stream or card plays and while a stream's server
// has not asked for sound for a second (a suspended sink), so the
// recorder's tap and the synthesizer's queue keep moving whatever the
// server does. It never connects, waits on the server without a limit or
// closes anything. The link thread makes every attempt, a step at a time
// (RunLink): it closes a stream the render thread handed back, closes a
// card given back, tries the server once a second, and tries the card while
// no server takes connections. The caller of Start waits for nothing.
//
// A stream counts as lost when the server goes away (a restart, a crash) or
// stops answering for kStreamStallLimit (stopped, wedged): after half of it
// without a request the server is asked whether it is there, and before the
// judgement the render thread answers whatever already waits in the socket,
// so a freeze of our own process (a debugger, a swap storm) is never taken
// for one of the server's. A lost stream goes back to the link thread to
// close and the server is tried again; what the sources queue meanwhile
// goes on being taken block by block.
//
// The card is only ever opened and closed through a CardKeeper
// (audio_card_keeper.h): each call on a thread of its own, waited for at
// most about a second. A card whose open or close did not end is not opened
// again until it does, so at most one card is stuck in a device call, and
// while it is the link thread goes on trying the server. A card that opens
// and then stops asking for blocks (unplugged, a write that never returns)
// is given back and closed, and tried again at a pace that doubles each
// time it stops, up to kCardRetryLongest. When a server answers while the
// card plays, the render thread takes the rendering back for the stream and
// the card is closed. Stop waits for the two threads of ours, neither of
// which sits in a device call without a limit, and for a card's close at
// most the keeper's bound. Each change is said once on standard error.
#include "platform/audio/audio_card_keeper.h"
#include "platform/audio/audio_output_choice.h"
#include "platform/audio/audio_paced_output.h"
#include "platform/audio/audio_server_stream.h"
#include "platform/realtime/realtime_mutex.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zl::audio {

// How long a playing stream may go without a word from the server (a request
// for sound, or the answer to whether it is there, asked after half of it)
// before it counts as lost; and how long the server may answer without
// asking for sound before the render thread renders into silence meanwhile.
// The server asks every 5.8 ms (live) to 11.6 ms (a play) while it plays.
inline constexpr std::chrono::milliseconds kStreamStallLimit{1000};
// How long the mix waits for the new stream a play's start asks for (a few
// milliseconds as a rule) before it goes on into silence.
inline constexpr std::chrono::milliseconds kRenewWait{100};
// How often a sound card is tried while no server takes connections, and
// the longest the pace grows to for a card that keeps stopping.
inline constexpr std::chrono::milliseconds kCardRetryPace{10000};
inline constexpr std::chrono::milliseconds kCardRetryLongest{160000};

class SoundOutput {
public:
    using Clock = std::chrono::steady_clock;
    using Render = SilentRenderer::Render;

    struct Options {
        bool tryServer = true;              // false: only the card, if any
        std::shared_ptr<CardDevice> card;   // the card standing in; none when null
        // Tests shorten these.
        std::chrono::milliseconds cardCallLimit = kCardCallLimit;
        std::chrono::milliseconds cardRetryPace = kCardRetryPace;
    };

    SoundOutput() = default;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;
    ~SoundOutput() { Stop(); }

    // Starts the render thread and the link thread and returns at once.
    // False only when a thread could not start; `why` says what failed.
    bool Start(Render render, void* user, int sampleRate, int blockFrames, Options options, std::string& why);
    // Stops both threads and closes the stream and the card; safe when not
    // running.
    void Stop();
    bool Running() const { return renderThread_.joinable(); }

    // Whether a play runs: the stream asks for kPlayLatency while one does
    // and kLiveLatency while none does (audio_server_stream.h): the living
    // stream shortened within a request of a play's end, a new stream
    // connected at a play's start. Any thread; kept across stops and starts.
    void SetPlayRuns(bool runs) { playRuns_.store(runs); }
    StreamLatency WantedLatency() const;

    // The queue the server granted, in frames, while a stream plays (0
    // otherwise).
    int TargetFrames() const { return targetFrames_.load(); }
    // The card renders (and nothing else does).
    bool RendersOnCard() const { return choice_.CardRenders(); }
    // What the card asks before each block it renders.
    OutputChoice& Choice() { return choice_; }
    // Times the server told the stream it had run dry since the start.
    uint64_t Underflows() const { return underflows_.load(); }
    // Times the card was due to be tried while its last open or close had
    // not ended, so it was not.
    uint64_t CardTriesHeldBack() const { return cardHeldBack_.load(); }

private:
    enum class Said { Nothing, NoServer, Away };

    // The render thread.
    void RunRender();
    bool Play(ServerStream& stream);
    void AwaitRenewal();
    bool Stalled(ServerStream& stream, Clock::time_point now, Clock::time_point& lookAgain);
    void WatchCard();

    // The link thread and its steps, each taken without the lock.
    void RunLink();
    bool MayTryCard() const;
    void CloseLostStream(std::unique_ptr<ServerStream> stream, bool renew);
    void CloseGivenBackCard();
    void TryServer();
    void TryCard();
    void Offer(std::unique_ptr<ServerStream> stream);
    void Say(const std::string& line);

    Render render_ = nullptr;
    void* user_ = nullptr;
    int sampleRate_ = 0;
    int blockFrames_ = 0;
    Options options_;
    std::optional<CardKeeper> card_;

    std::thread renderThread_;
    std::thread linkThread_;
    std::atomic<bool> quit_{false};
    std::atomic<bool> playRuns_{false};
    std::atomic<int> targetFrames_{0};
    std::atomic<uint64_t> underflows_{0};
    std::atomic<uint64_t> cardHeldBack_{0};
    OutputChoice choice_;
    // A ready stream the link thread handed over and the render thread has
    // not taken yet: taken between two blocks without a lock.
    std::atomic<ServerStream*> offered_{nullptr};

    // Between the two threads and Stop: the render thread sleeps on it
    // between blocks of silence, the link thread between attempts. It
    // inherits priority: the real-time render thread never waits for the
    // link thread to get a core back.
    realtime::PriorityMutex mutex_;
    realtime::PriorityWake changed_;
    std::unique_ptr<ServerStream> spent_;  // a lost stream for the link thread to close
    bool spentForRenew_ = false;           // spent_ was handed back for a longer latency
    bool linked_ = false;                  // a stream was handed over and not handed back
    ServerStream* playing_ = nullptr;      // the stream the render thread plays, for Stop to wake

    // The link thread's own.
    struct LinkState {
        Said said = Said::Nothing;
        bool first = true;          // the first attempt may start the server
        bool refused = false;       // the last attempt found no server at all
        bool cardToServer = false;  // the card was given back for a stream
        bool cardSaid = false;      // why the card did not open was said
        std::string lastWhy;
        Clock::time_point retryAt;
        Clock::time_point cardAt;
        std::chrono::milliseconds cardPace{0};
    } link_;
};

}  // namespace zl::audio
