#include "platform/audio/audio_pulse_output.h"

#include "platform/audio/audio_paced_output.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <system_error>
#include <utility>

namespace zl::audio {
namespace {

using Clock = std::chrono::steady_clock;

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
    renderer_ = Renderer::Self;
    linked_ = false;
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
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        changed_.notify_all();
        if (playingLoop_) pa_mainloop_wakeup(playingLoop_);
    }
    if (renderThread_.joinable()) renderThread_.join();
    if (linkThread_.joinable()) linkThread_.join();
    if (Link* link = offered_.exchange(nullptr)) Dispose(link);
    if (spent_) Dispose(std::exchange(spent_, nullptr));
    if (cardOpen_) options_.fallback->Close();
    cardOpen_ = false;
    linked_ = false;
    renderer_ = Renderer::Self;
    targetFrames_ = 0;
}

void PulseOutput::Say(const char* line) { std::fprintf(stderr, "zembrio-lumo: %s\n", line); }

// The render thread: silence at the real-time rate until a stream is handed
// over or the card takes the rendering; the stream until it is lost.
void PulseOutput::RunRender() {
    // Named, so that ps and top show which thread plays the sound.
    pthread_setname_np(pthread_self(), "zl-audio");
    BlockPacer pacer(sampleRate_, blockFrames_);
    while (!quit_.load()) {
        if (Link* link = offered_.exchange(nullptr, std::memory_order_acq_rel)) {
            Play(link);
            pacer = BlockPacer(sampleRate_, blockFrames_);
            continue;
        }
        if (renderer_.load() != Renderer::Self) {
            WatchCard();
            pacer = BlockPacer(sampleRate_, blockFrames_);
            continue;
        }
        render_(user_, blockFrames_, left_.data(), right_.data());
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_until(lock, pacer.Next(Clock::now()), [this] {
            return quit_.load() || offered_.load() != nullptr || renderer_.load() == Renderer::CardOffered;
        });
    }
}

// Plays a ready stream until the server goes away or the output stops, then
// hands it back to the link thread to close.
void PulseOutput::Play(Link* link) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!quit_.load()) playingLoop_ = link->loop;
    }
    const pa_buffer_attr* granted = pa_stream_get_buffer_attr(link->stream);
    targetFrames_ = granted ? static_cast<int>(granted->tlength / kFrameBytes) : kPulseTargetFrames;
    pa_stream_set_write_callback(link->stream, &PulseOutput::StreamWants, link);
    pa_stream_set_underflow_callback(link->stream, &PulseOutput::StreamRanDry, link);
    // What the server asked for before the stream was ours to fill: the
    // stream starts playing once its target is queued.
    const size_t asked = pa_stream_writable_size(link->stream);
    if (asked != static_cast<size_t>(-1) && asked > 0) Fill(link, asked);
    while (!quit_.load() && link->state == Link::State::Ready)
        if (pa_mainloop_iterate(link->loop, 1, nullptr) < 0) break;
    pa_stream_set_write_callback(link->stream, nullptr, nullptr);
    pa_stream_set_underflow_callback(link->stream, nullptr, nullptr);
    targetFrames_ = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playingLoop_ = nullptr;
        spent_ = link;
        changed_.notify_all();
    }
}

// While the card renders: looks a few times a second whether it still asks
// for blocks; once it stops, takes the rendering back and waits for the link
// thread to close the card.
void PulseOutput::WatchCard() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Between two blocks of ours: from now on the card's callback renders.
    if (renderer_.load() == Renderer::CardOffered) renderer_.store(Renderer::Card, std::memory_order_release);
    uint64_t seen = options_.fallback->Blocks();
    auto movedAt = Clock::now();
    while (!quit_.load() && renderer_.load() == Renderer::Card) {
        changed_.wait_for(lock, kCardLook, [this] { return quit_.load(); });
        const uint64_t blocks = options_.fallback->Blocks();
        if (blocks != seen) {
            seen = blocks;
            movedAt = Clock::now();
        } else if (Clock::now() - movedAt >= kCardSilence) {
            renderer_.store(Renderer::Reclaiming);
            changed_.notify_all();
        }
    }
    changed_.wait(lock, [this] { return quit_.load() || renderer_.load() == Renderer::Self; });
}

// The link thread: tries the server (and the card where it stands in) and
// closes what the render thread hands back; says each change once.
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
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_.load()) {
        if (Link* spent = std::exchange(spent_, nullptr)) {
            linked_ = false;
            lock.unlock();
            Dispose(spent);
            if (!quit_.load()) {
                Say("the sound server went away; the built-in synthesizer plays into silence until it is back");
                said = Said::Away;
            }
            retryAt = Clock::now() + kRetryPace;
            lock.lock();
            continue;
        }
        if (renderer_.load() == Renderer::Reclaiming) {
            lock.unlock();
            options_.fallback->Close();
            Say("the sound card stopped; the built-in synthesizer plays into silence until a sound server or the "
                "card answers");
            lock.lock();
            cardOpen_ = false;
            renderer_.store(Renderer::Self);
            changed_.notify_all();
            retryAt = Clock::now();
            cardAt = Clock::now() + kCardRetryPace;
            continue;
        }
        const bool idle = !linked_ && renderer_.load() == Renderer::Self;
        if (!idle || Clock::now() < retryAt) {
            const auto woken = [this] {
                return quit_.load() || spent_ != nullptr || renderer_.load() == Renderer::Reclaiming;
            };
            if (idle)
                changed_.wait_until(lock, retryAt, woken);
            else
                changed_.wait(lock, woken);
            continue;
        }
        lock.unlock();
        std::string why;
        bool refused = !options_.tryServer;
        Link* link = nullptr;
        if (options_.tryServer) {
            link = Attempt(first, why, refused);
            first = false;
        }
        if (link) {
            if (said == Said::NoServer) Say("the sound server answers; the built-in synthesizer sounds");
            if (said == Said::Away) Say("the sound server is back; the built-in synthesizer sounds again");
            said = Said::Nothing;
            lastWhy.clear();
            lock.lock();
            linked_ = true;
            offered_.store(link, std::memory_order_release);
            changed_.notify_all();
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
        if (options_.fallback && refused && !quit_.load() && Clock::now() >= cardAt) {
            cardAt = Clock::now() + kCardRetryPace;
            std::string cardWhy;
            if (options_.fallback->Open(cardWhy)) {
                Say("the built-in synthesizer plays on the sound card");
                cardSaid = false;
                lock.lock();
                cardOpen_ = true;
                renderer_.store(Renderer::CardOffered);
                changed_.notify_all();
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
    link->out->Fill(link, bytes);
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
