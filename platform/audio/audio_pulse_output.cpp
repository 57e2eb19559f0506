#include "platform/audio/audio_pulse_output.h"

#include "platform/audio/audio_paced_output.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <system_error>
#include <utility>

namespace zl::audio {
namespace {

// How long one attempt waits for the server to answer and the stream to be
// ready. A server answers in milliseconds; one that does not (stopped,
// wedged) is tried again from the start, which also finds a new one on the
// same socket.
constexpr std::chrono::seconds kConnectLimit{3};

// How often the server is tried again while it is away: a restart takes a
// second or two, and a try costs a connection attempt on a local socket.
constexpr std::chrono::seconds kRetryPace{1};

// How often a sound card that did not open is tried again while no server
// exists: opening one reads the ALSA configuration.
constexpr std::chrono::seconds kCardRetryPace{10};

// How often the render thread looks whether the card still asks for blocks,
// and how long the card may ask for none before it counts as stopped (it
// asks every few milliseconds while it plays).
constexpr std::chrono::milliseconds kCardLook{250};
constexpr std::chrono::seconds kCardSilence{1};

// How long one round of the attempt's loop waits for the server, so that a
// Stop is seen within it.
constexpr int kAttemptPollUsec = 100000;

constexpr size_t kFrameBytes = 2 * sizeof(float);

bool Debugging() { return std::getenv("ZEMBRIO_AUDIO_DEBUG") != nullptr; }

}  // namespace

// One connection to the server: the library's loop, the context and the
// stream. Created and closed on the link thread, played on the render thread
// in between; never on both at once.
struct PulseOutput::Link {
    enum class State { Connecting, Ready, Failed };
    PulseOutput* out = nullptr;
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    State state = State::Connecting;
    int error = 0;  // the library's error code when it failed
    // While it plays (render thread): when the server last asked for sound
    // or answered the question whether it is there, the question while it
    // is open, and whether the server stopped answering.
    Clock::time_point heardAt;
    pa_operation* asking = nullptr;
    bool stalled = false;
};

bool PulseOutput::Start(Render render, void* user, int sampleRate, int blockFrames, Options options,
                        std::string& why) {
    Stop();
    render_ = render;
    user_ = user;
    sampleRate_ = sampleRate;
    blockFrames_ = blockFrames;
    options_ = options;
    left_.assign(blockFrames, 0.0f);
    right_.assign(blockFrames, 0.0f);
    interleaved_.assign(static_cast<size_t>(blockFrames) * 2, 0.0f);
    quit_ = false;
    underflows_ = 0;
    targetFrames_ = 0;
    choice_.Reset();
    linked_ = false;
    cardToServer_ = false;
    try {
        renderThread_ = std::thread([this] { RunRender(); });
        linkThread_ = std::thread([this] { RunLink(); });
    } catch (const std::system_error& error) {
        why = error.what();
        Stop();
        return false;
    }
    return true;
}

void PulseOutput::Stop() {
    if (!renderThread_.joinable() && !linkThread_.joinable()) return;
    {
        std::lock_guard<realtime::PriorityMutex> lock(mutex_);
        quit_ = true;
        changed_.NotifyAll();
        if (playingLoop_) pa_mainloop_wakeup(playingLoop_);
    }
    if (renderThread_.joinable()) renderThread_.join();
    if (linkThread_.joinable()) linkThread_.join();
    if (Link* link = offered_.exchange(nullptr)) Dispose(link);
    if (spent_) Dispose(std::exchange(spent_, nullptr));
    if (cardOpen_) options_.fallback->Close();
    cardOpen_ = false;
    linked_ = false;
    choice_.Reset();
    targetFrames_ = 0;
}

void PulseOutput::Say(const char* line) { std::fprintf(stderr, "zembrio-lumo: %s\n", line); }

// The render thread: silence at the real-time rate until a stream is handed
// over or the card takes the rendering; the stream until it is lost.
void PulseOutput::RunRender() {
    BlockPacer pacer(sampleRate_, blockFrames_);
    const auto woken = [this] {
        return quit_.load() || offered_.load() != nullptr || choice_.Now() == OutputChoice::Who::CardOffered;
    };
    while (!quit_.load()) {
        if (Link* link = offered_.exchange(nullptr, std::memory_order_acq_rel)) {
            Play(link);
            pacer = BlockPacer(sampleRate_, blockFrames_);
            continue;
        }
        if (choice_.Now() == OutputChoice::Who::CardOffered && choice_.TakeCard()) {
            WatchCard();
            pacer = BlockPacer(sampleRate_, blockFrames_);
            continue;
        }
        render_(user_, blockFrames_, left_.data(), right_.data());
        realtime::PriorityLock lock(mutex_);
        changed_.WaitUntil(lock, pacer.Next(Clock::now()), woken);
    }
}

// Plays a ready stream until the server goes away or stops asking, or the
// output stops, then hands it back to the link thread to close.
void PulseOutput::Play(Link* link) {
    {
        std::lock_guard<realtime::PriorityMutex> lock(mutex_);
        if (!quit_.load()) playingLoop_ = link->loop;
    }
    const pa_buffer_attr* granted = pa_stream_get_buffer_attr(link->stream);
    targetFrames_ = granted ? static_cast<int>(granted->tlength / kFrameBytes) : kPulseTargetFrames;
    pa_stream_set_write_callback(link->stream, &PulseOutput::StreamWants, link);
    pa_stream_set_underflow_callback(link->stream, &PulseOutput::StreamRanDry, link);
    link->heardAt = Clock::now();
    // What the server asked for before the stream was ours to fill: the
    // stream starts playing once its target is queued.
    const size_t asked = pa_stream_writable_size(link->stream);
    if (asked != static_cast<size_t>(-1) && asked > 0) Fill(link, asked);
    while (!quit_.load() && link->state == Link::State::Ready) {
        const auto next = StallCheck(link);
        if (link->stalled) break;
        const auto usec = std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now()).count() + 1;
        if (pa_mainloop_prepare(link->loop, static_cast<int>(std::max<long long>(usec, 0))) < 0 ||
            pa_mainloop_poll(link->loop) < 0 || pa_mainloop_dispatch(link->loop) < 0)
            break;
    }
    pa_stream_set_write_callback(link->stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(link->stream, nullptr, nullptr);
    targetFrames_ = 0;
    {
        std::lock_guard<realtime::PriorityMutex> lock(mutex_);
        playingLoop_ = nullptr;
        spent_ = link;
        changed_.NotifyAll();
    }
}

// Whether the server still answers a stream that it has not asked for sound
// for a while: a server may hold off for more than a second with a queue of
// its own (a null sink that played alone renders two seconds ahead, and a
// new stream waits for that to pass), so after half the limit it is asked
// whether it is there; a server that answers neither that nor a request for
// sound within the limit is stopped or wedged. When to look again.
PulseOutput::Clock::time_point PulseOutput::StallCheck(Link* link) {
    const auto now = Clock::now();
    const auto quiet = now - link->heardAt;
    if (quiet >= kStreamStallLimit) {
        link->stalled = true;
        return now;
    }
    if (quiet < kStreamStallLimit / 2) return link->heardAt + kStreamStallLimit / 2;
    if (!link->asking) link->asking = pa_stream_update_timing_info(link->stream, &PulseOutput::StreamAnswers, link);
    return link->heardAt + kStreamStallLimit;
}

// While the card renders: looks a few times a second whether it still asks
// for blocks; takes the rendering back once it stops, once a stream is
// handed over, or on a stop, and leaves the card to the link thread to close.
void PulseOutput::WatchCard() {
    uint64_t seen = options_.fallback->Blocks();
    auto movedAt = Clock::now();
    {
        realtime::PriorityLock lock(mutex_);
        // The card renders now; the link thread tries the server meanwhile.
        changed_.NotifyAll();
        const auto woken = [this] { return quit_.load() || offered_.load() != nullptr; };
        while (!woken()) {
            changed_.WaitUntil(lock, Clock::now() + kCardLook, woken);
            const uint64_t blocks = options_.fallback->Blocks();
            if (blocks != seen) {
                seen = blocks;
                movedAt = Clock::now();
            } else if (Clock::now() - movedAt >= kCardSilence) {
                break;
            }
        }
    }
    choice_.TakeBack();
    std::lock_guard<realtime::PriorityMutex> lock(mutex_);
    changed_.NotifyAll();
}

// The link thread, once the render thread handed a stream back: closes it
// and says so, once.
void PulseOutput::LinkLost(Link* link, bool& away) {
    const bool stalled = link->stalled;
    Dispose(link);
    if (quit_.load()) return;
    Say(stalled ? "the sound server stopped answering; the built-in synthesizer plays into silence until it "
                  "answers again"
                : "the sound server went away; the built-in synthesizer plays into silence until it is back");
    away = true;
}

// The link thread, once the render thread gave the card back: closes it,
// and says so where the card stopped (a move to the server was said when
// the server answered).
void PulseOutput::CardGivenBack() {
    options_.fallback->Close();
    if (!cardToServer_ && !quit_.load())
        Say("the sound card stopped; the built-in synthesizer plays into silence until a sound server or the "
            "card answers");
}

// The link thread: tries the server (and the card where it stands in, while
// it keeps trying the server) and closes what the render thread hands back;
// says each change once.
void PulseOutput::RunLink() {
    pthread_setname_np(pthread_self(), "zl-audio-link");
    enum class Said { Nothing, NoServer, Away };
    Said said = Said::Nothing;
    // The first attempt may start the server, as any client's does; a server
    // the user stopped is not started again by our retries.
    bool first = true;
    bool cardSaid = false;
    std::string lastWhy;
    auto retryAt = Clock::now();
    auto cardAt = Clock::now();
    using Who = OutputChoice::Who;
    realtime::PriorityLock lock(mutex_);
    while (!quit_.load()) {
        if (Link* spent = std::exchange(spent_, nullptr)) {
            linked_ = false;
            lock.unlock();
            bool away = false;
            LinkLost(spent, away);
            if (away) said = Said::Away;
            retryAt = Clock::now() + kRetryPace;
            lock.lock();
            continue;
        }
        if (choice_.Now() == Who::Closing) {
            lock.unlock();
            CardGivenBack();
            lock.lock();
            cardOpen_ = false;
            choice_.CardClosed();
            changed_.NotifyAll();
            if (!cardToServer_) {
                retryAt = Clock::now();
                cardAt = Clock::now() + kCardRetryPace;
            }
            cardToServer_ = false;
            continue;
        }
        // The server is tried while nothing plays and while the card does.
        const Who who = choice_.Now();
        const bool trying = !linked_ && (who == Who::Self || who == Who::Card);
        if (!trying || Clock::now() < retryAt) {
            const auto woken = [this] {
                return quit_.load() || spent_ != nullptr || choice_.Now() == Who::Closing;
            };
            if (trying)
                changed_.WaitUntil(lock, retryAt, woken);
            else
                changed_.Wait(lock, [&] { return woken() || choice_.Now() != who; });
            continue;
        }
        const bool cardPlays = cardOpen_;
        lock.unlock();
        std::string why;
        bool refused = !options_.tryServer;
        Link* link = nullptr;
        if (options_.tryServer) {
            link = Attempt(first, why, refused);
            first = false;
        }
        if (link) {
            if (cardPlays)
                Say("the sound server answers; the built-in synthesizer moves from the sound card to it");
            else if (said == Said::NoServer)
                Say("the sound server answers; the built-in synthesizer sounds");
            else if (said == Said::Away)
                Say("the sound server is back; the built-in synthesizer sounds again");
            said = Said::Nothing;
            lastWhy.clear();
            lock.lock();
            linked_ = true;
            cardToServer_ = cardPlays;
            offered_.store(link, std::memory_order_release);
            changed_.NotifyAll();
            continue;
        }
        if (options_.tryServer && !quit_.load()) {
            if (Debugging() && why != lastWhy) std::fprintf(stderr, "audio: no sound server: %s\n", why.c_str());
            lastWhy = why;
            if (said == Said::Nothing) {
                Say("no sound server answers; the built-in synthesizer plays into silence until one does");
                said = Said::NoServer;
            }
        }
        retryAt = Clock::now() + kRetryPace;
        // A server that refuses does not run: a sound card may stand in.
        if (options_.fallback && !cardPlays && refused && !quit_.load() && Clock::now() >= cardAt) {
            cardAt = Clock::now() + kCardRetryPace;
            std::string cardWhy;
            if (options_.fallback->Open(cardWhy)) {
                Say("the built-in synthesizer plays on the sound card");
                cardSaid = false;
                lock.lock();
                cardOpen_ = true;
                choice_.OfferCard();
                changed_.NotifyAll();
                continue;
            }
            if (!cardSaid && !options_.tryServer) {
                const std::string line =
                    "the built-in synthesizer has no sound output (alsa: " + cardWhy + "); it plays into silence";
                Say(line.c_str());
            } else if (Debugging() && !cardSaid) {
                std::fprintf(stderr, "audio: no sound card: %s\n", cardWhy.c_str());
            }
            cardSaid = true;
        }
        lock.lock();
    }
}

// One attempt at the server, on the link thread: a ready stream, or null
// with why not (`refused`: no server takes connections there at all).
PulseOutput::Link* PulseOutput::Attempt(bool mayStartServer, std::string& why, bool& refused) {
    refused = false;
    auto* link = new Link;
    link->out = this;
    link->loop = pa_mainloop_new();
    if (!link->loop) {
        delete link;
        why = "out of memory";
        return nullptr;
    }
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Zembrio Lumo");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "zembrio-lumo");
    link->context = pa_context_new_with_proplist(pa_mainloop_get_api(link->loop), "Zembrio Lumo", props);
    pa_proplist_free(props);
    if (!link->context) {
        Dispose(link);
        why = "out of memory";
        return nullptr;
    }
    pa_context_set_state_callback(link->context, &PulseOutput::ContextChanged, link);
    // The client library finds the server as every client does; never
    // through the system bus.
    const auto flags = mayStartServer ? PA_CONTEXT_NOFLAGS : PA_CONTEXT_NOAUTOSPAWN;
    if (pa_context_connect(link->context, nullptr, flags, nullptr) < 0) {
        link->state = Link::State::Failed;
        link->error = pa_context_errno(link->context);
    }
    const auto giveUpAt = Clock::now() + kConnectLimit;
    while (link->state == Link::State::Connecting && !quit_.load() && Clock::now() < giveUpAt) {
        if (pa_mainloop_prepare(link->loop, kAttemptPollUsec) < 0 || pa_mainloop_poll(link->loop) < 0 ||
            pa_mainloop_dispatch(link->loop) < 0) {
            link->state = Link::State::Failed;
            link->error = pa_context_errno(link->context);
        }
    }
    if (link->state == Link::State::Ready) return link;
    if (link->state == Link::State::Connecting) {
        why = quit_.load() ? "the output stopped" : "the sound server did not answer";
    } else {
        refused = link->error == PA_ERR_CONNECTIONREFUSED;
        why = pa_strerror(link->error);
    }
    Dispose(link);
    return nullptr;
}

void PulseOutput::Dispose(Link* link) {
    if (link->asking) {
        pa_operation_cancel(link->asking);
        pa_operation_unref(link->asking);
    }
    if (link->stream) {
        pa_stream_set_state_callback(link->stream, nullptr, nullptr);
        pa_stream_set_write_callback(link->stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(link->stream, nullptr, nullptr);
        pa_stream_disconnect(link->stream);
        pa_stream_unref(link->stream);
    }
    if (link->context) {
        pa_context_set_state_callback(link->context, nullptr, nullptr);
        pa_context_disconnect(link->context);
        pa_context_unref(link->context);
    }
    if (link->loop) pa_mainloop_free(link->loop);
    delete link;
}

void PulseOutput::ContextChanged(pa_context* context, void* self) {
    auto* link = static_cast<Link*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_FLOAT32NE;
        spec.rate = static_cast<uint32_t>(link->out->sampleRate_);
        spec.channels = 2;
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_NAME, "Built-in synthesizer");
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
        link->stream = pa_stream_new_with_proplist(context, "Built-in synthesizer", &spec, nullptr, props);
        pa_proplist_free(props);
        if (!link->stream) {
            link->state = Link::State::Failed;
            link->error = pa_context_errno(context);
            return;
        }
        pa_stream_set_state_callback(link->stream, &PulseOutput::StreamChanged, link);
        // The target is the whole latency, the server's own buffer included
        // (ADJUST_LATENCY): the server splits it into its sink's buffer and
        // our queue (audio_pulse_output.h). The server asks for four blocks
        // at a time; playing starts once the target is queued.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(kPulseTargetFrames * kFrameBytes);
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(kPulseRequestFrames * kFrameBytes);
        attr.fragsize = static_cast<uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(link->stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            link->state = Link::State::Failed;
            link->error = pa_context_errno(context);
        }
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        link->state = Link::State::Failed;
        link->error = pa_context_errno(context);
        break;
    default:
        break;
    }
}

void PulseOutput::StreamChanged(pa_stream* stream, void* self) {
    auto* link = static_cast<Link*>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        link->state = Link::State::Ready;
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        link->state = Link::State::Failed;
        link->error = pa_context_errno(pa_stream_get_context(stream));
        break;
    default:
        break;
    }
}

void PulseOutput::StreamWants(pa_stream*, size_t bytes, void* self) {
    auto* link = static_cast<Link*>(self);
    link->heardAt = Clock::now();
    link->out->Fill(link, bytes);
}

void PulseOutput::StreamAnswers(pa_stream*, int, void* self) {
    auto* link = static_cast<Link*>(self);
    link->heardAt = Clock::now();
    pa_operation_unref(std::exchange(link->asking, nullptr));
}

void PulseOutput::StreamRanDry(pa_stream*, void* self) {
    auto* out = static_cast<Link*>(self)->out;
    const uint64_t count = out->underflows_.fetch_add(1) + 1;
    if (Debugging()) std::fprintf(stderr, "audio: the sound server ran dry (%llu)\n", static_cast<unsigned long long>(count));
}

// What the server asked for, a whole number of blocks at least as long:
// the bus's mix renders a block at a time.
void PulseOutput::Fill(Link* link, size_t bytes) {
    const size_t blockBytes = static_cast<size_t>(blockFrames_) * kFrameBytes;
    for (size_t done = 0; done < bytes; done += blockBytes) {
        render_(user_, blockFrames_, left_.data(), right_.data());
        for (int i = 0; i < blockFrames_; ++i) {
            interleaved_[2 * i] = left_[i];
            interleaved_[2 * i + 1] = right_[i];
        }
        // The library copies the block into its own memory.
        if (pa_stream_write(link->stream, interleaved_.data(), blockBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) break;
    }
}

}  // namespace zl::audio
