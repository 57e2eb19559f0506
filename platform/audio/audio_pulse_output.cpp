#include "platform/audio/audio_pulse_output.h"

#include "platform/audio/audio_paced_output.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>

namespace zl::audio {
namespace {

// How long Start waits for the server to answer and the stream to run. A
// server answers in milliseconds; one that does not is as good as none.
constexpr std::chrono::seconds kConnectLimit{3};

// How often the server is tried again while it is away: a restart takes a
// second or two, and a try costs a connection attempt on a local socket.
constexpr std::chrono::seconds kRetryPace{1};

constexpr size_t kFrameBytes = 2 * sizeof(float);

bool Debugging() { return std::getenv("ZEMBRIO_AUDIO_DEBUG") != nullptr; }

}  // namespace

bool PulseOutput::Start(Render render, void* user, int sampleRate, int blockFrames, std::string& why) {
    Stop();
    render_ = render;
    user_ = user;
    sampleRate_ = sampleRate;
    blockFrames_ = blockFrames;
    left_.assign(blockFrames, 0.0f);
    right_.assign(blockFrames, 0.0f);
    interleaved_.assign(static_cast<size_t>(blockFrames) * 2, 0.0f);
    quit_ = false;
    underflows_ = 0;
    targetFrames_ = 0;
    phase_ = Phase::Connecting;
    link_ = Link::Connecting;
    played_ = false;
    why_.clear();
    loop_ = pa_mainloop_new();
    if (!loop_) {
        why = "out of memory";
        return false;
    }
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    const bool settled = changed_.wait_for(lock, kConnectLimit, [this] { return phase_ != Phase::Connecting; });
    const bool playing = settled && phase_ == Phase::Playing;
    why = settled ? why_ : "the sound server did not answer";
    lock.unlock();
    if (!playing) Stop();
    return playing;
}

void PulseOutput::Stop() {
    if (thread_.joinable()) {
        quit_ = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            changed_.notify_all();
        }
        pa_mainloop_wakeup(loop_);
        thread_.join();
    }
    if (loop_) pa_mainloop_free(loop_);
    loop_ = nullptr;
    targetFrames_ = 0;
}

void PulseOutput::Publish(Phase phase, const std::string& why) {
    std::lock_guard<std::mutex> lock(mutex_);
    phase_ = phase;
    why_ = why;
    changed_.notify_all();
}

bool PulseOutput::Connect(bool mayStartServer) {
    link_ = Link::Connecting;
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Zembrio Lumo");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "zembrio-lumo");
    context_ = pa_context_new_with_proplist(pa_mainloop_get_api(loop_), "Zembrio Lumo", props);
    pa_proplist_free(props);
    if (!context_) return false;
    pa_context_set_state_callback(context_, &PulseOutput::ContextChanged, this);
    // The client library finds the server as every client does; never
    // through the system bus. A server the user stopped is not started
    // again by our retries.
    const auto flags = mayStartServer ? PA_CONTEXT_NOFLAGS : PA_CONTEXT_NOAUTOSPAWN;
    return pa_context_connect(context_, nullptr, flags, nullptr) >= 0;
}

void PulseOutput::Disconnect() {
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

// The connection failed or went away: before the first stream played, Start
// hears why; later the thread renders into silence until the server is back.
void PulseOutput::Lose(const std::string& why) {
    link_ = Link::Lost;
    if (!played_) Publish(Phase::Failed, why);
}

// The library's loop, ours to run (callbacks come on this thread), while the
// connection neither plays nor is lost, or while it plays.
void PulseOutput::Iterate() {
    const Link from = link_;
    while (!quit_.load() && link_ == from) {
        if (pa_mainloop_iterate(loop_, 1, nullptr) < 0) {
            link_ = Link::Lost;
            break;
        }
    }
}

void PulseOutput::Run() {
    // Named, so that ps and top show which thread plays the sound.
    pthread_setname_np(pthread_self(), "zl-audio");
    if (!Connect(true)) {
        Lose(context_ ? pa_strerror(pa_context_errno(context_)) : "out of memory");
    } else {
        Iterate();
        if (link_ == Link::Connecting) Lose("the output stopped");  // quit before the answer
    }
    played_ = link_ == Link::Playing;
    while (played_ && !quit_.load()) {
        Iterate();
        if (quit_.load()) break;
        Disconnect();
        std::fprintf(stderr,
                     "zembrio-lumo: the sound server went away; the built-in synthesizer plays into silence "
                     "until it is back\n");
        if (!RenderInSilenceUntilServerBack()) break;
        std::fprintf(stderr, "zembrio-lumo: the sound server is back; the built-in synthesizer sounds again\n");
    }
    Disconnect();
}

bool PulseOutput::RenderInSilenceUntilServerBack() {
    using Clock = BlockPacer::Clock;
    BlockPacer pacer(sampleRate_, blockFrames_);
    auto retryAt = Clock::now() + kRetryPace;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_.load()) {
        lock.unlock();
        render_(user_, blockFrames_, left_.data(), right_.data());
        const auto now = Clock::now();
        if (!context_ && now >= retryAt) {
            retryAt = now + kRetryPace;
            if (!Connect(false)) link_ = Link::Lost;
        }
        // What the connection has to do now, without waiting for the server
        // (a bounded number of rounds: the next block comes first).
        for (int round = 0; context_ && round < 16; ++round)
            if (pa_mainloop_iterate(loop_, 0, nullptr) <= 0) break;
        if (link_ == Link::Playing) return true;
        if (link_ == Link::Lost) Disconnect();  // tried again at retryAt
        lock.lock();
        changed_.wait_until(lock, pacer.Next(Clock::now()), [this] { return quit_.load(); });
    }
    return false;
}

void PulseOutput::ContextChanged(pa_context* context, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_FLOAT32NE;
        spec.rate = static_cast<uint32_t>(out->sampleRate_);
        spec.channels = 2;
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_NAME, "Built-in synthesizer");
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
        out->stream_ = pa_stream_new_with_proplist(context, "Built-in synthesizer", &spec, nullptr, props);
        pa_proplist_free(props);
        if (!out->stream_) {
            out->Lose(pa_strerror(pa_context_errno(context)));
            return;
        }
        pa_stream_set_state_callback(out->stream_, &PulseOutput::StreamChanged, out);
        pa_stream_set_write_callback(out->stream_, &PulseOutput::StreamWants, out);
        pa_stream_set_underflow_callback(out->stream_, &PulseOutput::StreamRanDry, out);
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
        if (pa_stream_connect_playback(out->stream_, nullptr, &attr, flags, nullptr, nullptr) < 0)
            out->Lose(pa_strerror(pa_context_errno(context)));
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        out->Lose(pa_strerror(pa_context_errno(context)));
        break;
    default:
        break;
    }
}

void PulseOutput::StreamChanged(pa_stream* stream, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY: {
        const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream);
        out->targetFrames_ = granted ? static_cast<int>(granted->tlength / kFrameBytes) : kPulseTargetFrames;
        out->link_ = Link::Playing;
        if (!out->played_) out->Publish(Phase::Playing);
        break;
    }
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        out->Lose(pa_strerror(pa_context_errno(pa_stream_get_context(stream))));
        break;
    default:
        break;
    }
}

void PulseOutput::StreamWants(pa_stream*, size_t bytes, void* self) { static_cast<PulseOutput*>(self)->Fill(bytes); }

void PulseOutput::StreamRanDry(pa_stream*, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const uint64_t count = out->underflows_.fetch_add(1) + 1;
    if (Debugging()) std::fprintf(stderr, "audio: the sound server ran dry (%llu)\n", static_cast<unsigned long long>(count));
}

// What the server asked for, a whole number of blocks at least as long:
// the bus's mix renders a block at a time.
void PulseOutput::Fill(size_t bytes) {
    const size_t blockBytes = static_cast<size_t>(blockFrames_) * kFrameBytes;
    for (size_t done = 0; done < bytes; done += blockBytes) {
        render_(user_, blockFrames_, left_.data(), right_.data());
        for (int i = 0; i < blockFrames_; ++i) {
            interleaved_[2 * i] = left_[i];
            interleaved_[2 * i + 1] = right_[i];
        }
        // The library copies the block into its own memory.
        if (pa_stream_write(stream_, interleaved_.data(), blockBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) break;
    }
}

}  // namespace zl::audio
