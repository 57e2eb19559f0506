#include "platform/audio/audio_server_stream.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zl::audio {
namespace {

// How long one attempt waits for the server to answer and the stream to be
// ready. A server answers in milliseconds; one that does not (stopped,
// wedged) is tried again from the start, which also finds a new one on the
// same socket.
constexpr std::chrono::seconds kConnectLimit{3};

// How long one round of the attempt's loop waits for the server, so that a
// stop is seen within it.
constexpr int kAttemptPollUsec = 100000;

// What one look at the socket answers at most before the judgement whether
// the server stalled: a few rounds of what queued up while we were away.
constexpr int kWaitingRounds = 16;

constexpr size_t kFrameBytes = 2 * sizeof(float);

bool Debugging() { return std::getenv("ZEMBRIO_AUDIO_DEBUG") != nullptr; }

// The target is the whole latency, the server's own buffer included
// (ADJUST_LATENCY, given when the stream connects): the server splits it
// into its sink's buffer and our queue. Playing starts once the target is
// queued.
pa_buffer_attr BufferOf(StreamLatency latency) {
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(latency.targetFrames * kFrameBytes);
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(latency.requestFrames * kFrameBytes);
    attr.fragsize = static_cast<uint32_t>(-1);
    return attr;
}

}  // namespace

std::unique_ptr<ServerStream> ServerStream::Connect(int sampleRate, StreamLatency latency, bool mayStartServer,
                                                    const std::atomic<bool>& quit, std::string& why,
                                                    bool& refused) {
    refused = false;
    std::unique_ptr<ServerStream> link(new ServerStream);
    link->sampleRate_ = sampleRate;
    link->latency_ = link->goal_ = latency;
    link->loop_ = pa_mainloop_new();
    if (!link->loop_) {
        why = "out of memory";
        return nullptr;
    }
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Zembrio Lumo");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "zembrio-lumo");
    link->context_ = pa_context_new_with_proplist(pa_mainloop_get_api(link->loop_), "Zembrio Lumo", props);
    pa_proplist_free(props);
    if (!link->context_) {
        why = "out of memory";
        return nullptr;
    }
    pa_context_set_state_callback(link->context_, &ServerStream::ContextChanged, link.get());
    // The client library finds the server as every client does (PULSE_SERVER,
    // the client configuration, the user's own); never through the system bus.
    const auto flags = mayStartServer ? PA_CONTEXT_NOFLAGS : PA_CONTEXT_NOAUTOSPAWN;
    if (pa_context_connect(link->context_, nullptr, flags, nullptr) < 0) {
        link->state_ = State::Failed;
        link->error_ = pa_context_errno(link->context_);
    }
    const auto giveUpAt = Clock::now() + kConnectLimit;
    while (link->state_ == State::Connecting && !quit.load() && Clock::now() < giveUpAt) {
        if (pa_mainloop_prepare(link->loop_, kAttemptPollUsec) < 0 || pa_mainloop_poll(link->loop_) < 0 ||
            pa_mainloop_dispatch(link->loop_) < 0) {
            link->state_ = State::Failed;
            link->error_ = pa_context_errno(link->context_);
        }
    }
    if (link->state_ == State::Ready) return link;
    if (link->state_ == State::Connecting) {
        why = quit.load() ? "the output stopped" : "the sound server did not answer";
    } else {
        refused = link->error_ == PA_ERR_CONNECTIONREFUSED;
        why = pa_strerror(link->error_);
    }
    return nullptr;
}

ServerStream::~ServerStream() {
    for (pa_operation* pending : {asking_, resizing_}) {
        if (!pending) continue;
        pa_operation_cancel(pending);
        pa_operation_unref(pending);
    }
    if (stream_) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_) pa_mainloop_free(loop_);
}

int ServerStream::GrantedFrames() const {
    const pa_buffer_attr* granted = stream_ ? pa_stream_get_buffer_attr(stream_) : nullptr;
    return granted ? static_cast<int>(granted->tlength / kFrameBytes) : latency_.targetFrames;
}

void ServerStream::AskLatency(StreamLatency latency) {
    goal_ = latency;
    if (latency == latency_ || resizing_ || state_ != State::Ready) return;
    const StreamLatency asked = StepTowards(latency);
    const pa_buffer_attr attr = BufferOf(asked);
    resizing_ = pa_stream_set_buffer_attr(stream_, &attr, &ServerStream::StreamResized, this);
    // Refused at once (the connection went): the loop finds out.
    if (resizing_) latency_ = asked;
}

// PulseAudio sets the sink's share of a new latency while the queue still
// has its old requests, and grows the queue to that share plus two old
// requests if it is shorter: asked for smaller requests straight away (a
// play's end), it grows our queue to more than the play's and tells us a
// length that is not the one it keeps, and the stream runs dry from then on.
// So smaller requests are asked first with a total whose sink share fits
// what the queue has beside two old requests, and the rest of the way on the
// next round, when the requests are the new ones already.
StreamLatency ServerStream::StepTowards(StreamLatency latency) const {
    if (latency.requestFrames >= latency_.requestFrames) return latency;
    // The sink's share of a total is the total less two requests, halved.
    const int shareRoom = GrantedFrames() - 2 * latency_.requestFrames - blockFrames_;
    const int stepTarget = std::max(2 * shareRoom, 0) + 2 * latency.requestFrames;
    return {std::min(latency.targetFrames, stepTarget), latency.requestFrames};
}

void ServerStream::Begin(Render render, void* user, int blockFrames, std::atomic<uint64_t>* underflows) {
    render_ = render;
    user_ = user;
    blockFrames_ = blockFrames;
    underflows_ = underflows;
    left_.assign(blockFrames, 0.0f);
    right_.assign(blockFrames, 0.0f);
    interleaved_.assign(static_cast<size_t>(blockFrames) * 2, 0.0f);
    breather_.Slept();
    heardAt_ = soundAskedAt_ = Clock::now();
    pa_stream_set_write_callback(stream_, &ServerStream::StreamWants, this);
    pa_stream_set_underflow_callback(stream_, &ServerStream::StreamRanDry, this);
    // What the server asked for before the stream was ours to fill: the
    // stream starts playing once its target is queued.
    const size_t asked = pa_stream_writable_size(stream_);
    if (asked != static_cast<size_t>(-1) && asked > 0) Fill(asked);
}

bool ServerStream::Iterate(Clock::time_point until) {
    const auto usec = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now()).count() + 1;
    if (pa_mainloop_prepare(loop_, static_cast<int>(std::clamp<long long>(usec, 0, 1000000))) < 0) {
        state_ = State::Failed;
        return false;
    }
    // A poll that took a while waited for the server: the thread slept.
    const auto polled = Clock::now();
    const bool failed = pa_mainloop_poll(loop_) < 0;
    if (Clock::now() - polled >= kBreath) breather_.Slept();
    if (failed || pa_mainloop_dispatch(loop_) < 0) {
        state_ = State::Failed;
        return false;
    }
    return state_ == State::Ready;
}

void ServerStream::TakeWaiting() {
    for (int round = 0; round < kWaitingRounds && state_ == State::Ready; ++round) {
        int dispatched = 0;
        if (pa_mainloop_prepare(loop_, 0) < 0 || pa_mainloop_poll(loop_) < 0 ||
            (dispatched = pa_mainloop_dispatch(loop_)) < 0) {
            state_ = State::Failed;
            return;
        }
        if (dispatched == 0) return;
    }
}

void ServerStream::AskWhetherThere(Clock::time_point now) {
    if (asking_) return;
    asking_ = pa_stream_update_timing_info(stream_, &ServerStream::StreamAnswers, this);
    askedAt_ = now;
}

void ServerStream::End() {
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
}

void ServerStream::Wake() { pa_mainloop_wakeup(loop_); }

void ServerStream::ContextChanged(pa_context* context, void* self) {
    auto* link = static_cast<ServerStream*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_FLOAT32NE;
        spec.rate = static_cast<uint32_t>(link->sampleRate_);
        spec.channels = 2;
        pa_proplist* props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_NAME, "Built-in synthesizer");
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
        link->stream_ = pa_stream_new_with_proplist(context, "Built-in synthesizer", &spec, nullptr, props);
        pa_proplist_free(props);
        if (!link->stream_) {
            link->state_ = State::Failed;
            link->error_ = pa_context_errno(context);
            return;
        }
        pa_stream_set_state_callback(link->stream_, &ServerStream::StreamChanged, link);
        const pa_buffer_attr attr = BufferOf(link->latency_);
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(link->stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            link->state_ = State::Failed;
            link->error_ = pa_context_errno(context);
        }
        break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        link->state_ = State::Failed;
        link->error_ = pa_context_errno(context);
        break;
    default:
        break;
    }
}

void ServerStream::StreamChanged(pa_stream* stream, void* self) {
    auto* link = static_cast<ServerStream*>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        link->state_ = State::Ready;
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        link->state_ = State::Failed;
        link->error_ = pa_context_errno(pa_stream_get_context(stream));
        break;
    default:
        break;
    }
}

void ServerStream::StreamWants(pa_stream*, size_t bytes, void* self) {
    auto* link = static_cast<ServerStream*>(self);
    link->heardAt_ = link->soundAskedAt_ = Clock::now();
    link->Fill(bytes);
}

void ServerStream::StreamAnswers(pa_stream*, int, void* self) {
    auto* link = static_cast<ServerStream*>(self);
    link->heardAt_ = Clock::now();
    pa_operation_unref(std::exchange(link->asking_, nullptr));
}

void ServerStream::StreamResized(pa_stream*, int, void* self) {
    auto* link = static_cast<ServerStream*>(self);
    link->heardAt_ = Clock::now();
    pa_operation_unref(std::exchange(link->resizing_, nullptr));
}

void ServerStream::StreamRanDry(pa_stream*, void* self) {
    auto* link = static_cast<ServerStream*>(self);
    const uint64_t count = link->underflows_->fetch_add(1) + 1;
    if (Debugging()) std::fprintf(stderr, "audio: the sound server ran dry (%llu)\n", static_cast<unsigned long long>(count));
}

// What the server asked for, a whole number of blocks at least as long:
// the bus's mix renders a block at a time.
void ServerStream::Fill(size_t bytes) {
    const size_t blockBytes = static_cast<size_t>(blockFrames_) * kFrameBytes;
    for (size_t done = 0; done < bytes; done += blockBytes) {
        breather_.Breathe();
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
