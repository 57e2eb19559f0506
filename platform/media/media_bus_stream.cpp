/*
 * Implements the play state shared by mixed streams. The user-interface calls set range, cursor
 * and flags under lock_; the render thread's Render advances the cursor by the frames the subclass
 * renders and clears playing_ at the range's end. Each user-interface call then re-checks whether
 * the stream sounds.
 */
#include "platform/media/media_bus_stream.h"

#include <algorithm>

namespace zl::audio {

int64_t MsToFrames(int64_t ms) { return ms * kSampleRate / 1000; }
// Whole milliseconds, rounded down: a position short of the range's end must
// never read as the end while the stream still plays, or a poll would take
// the play for finished before it stopped.
int64_t FramesToMs(int64_t frames) { return frames * 1000 / kSampleRate; }

BusStream::~BusStream() { LeaveBus(); }

// Reads the flags under the lock but changes sounding_ outside it; holding a PlayRunning keeps the
// long queue, so an end found by Render takes effect at the next user-interface call.
void BusStream::HoldQueueWhileSounding() const {
    bool sounds = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        sounds = playing_ && !paused_;
    }
    if (!sounds) sounding_.reset();
    else if (!sounding_) sounding_.emplace();
}

bool BusStream::JoinBus() {
    // Adds the source only once; later calls just report whether it joined.
    if (!sourceId_) sourceId_ = AddSource(&BusStream::RenderThunk, this);
    return sourceId_ != 0;
}

bool BusStream::LeaveBus() {
    // A failed removal keeps sourceId_, so the destructor knows Render may still run.
    if (sourceId_ && !RemoveSource(sourceId_)) return false;
    sourceId_ = 0;
    return true;
}

int64_t BusStream::PositionMs() const {
    HoldQueueWhileSounding();
    std::lock_guard<std::mutex> guard(lock_);
    // Once the cursor reaches the end the position is exactly toMs_; before that the rounded-down
    // offset is capped at the range's length.
    if (rangeFrames_ > 0 && cursor_ >= rangeFrames_) return toMs_;
    return fromMs_ + std::min(FramesToMs(cursor_), toMs_ - fromMs_);
}

bool BusStream::Play(int64_t fromMs, int64_t toMs) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // StartAt runs before the fields change, all under one lock, so Render sees the old range
        // or the new one.
        StartAt(fromMs);
        fromMs_ = fromMs;
        toMs_ = toMs;
        cursor_ = 0;
        rangeFrames_ = MsToFrames(toMs - fromMs);
        // A range of zero or negative length never starts playing.
        playing_ = rangeFrames_ > 0;
        paused_ = false;
    }
    HoldQueueWhileSounding();
    return EnsureOutputRunning();
}

void BusStream::Pause() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (playing_) paused_ = true;
    }
    HoldQueueWhileSounding();
}

void BusStream::Resume() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        paused_ = false;
    }
    HoldQueueWhileSounding();
}

void BusStream::Stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        playing_ = paused_ = false;
        cursor_ = rangeFrames_ = 0;
        fromMs_ = toMs_ = 0;
    }
    HoldQueueWhileSounding();
}

bool BusStream::Playing() const {
    HoldQueueWhileSounding();
    std::lock_guard<std::mutex> guard(lock_);
    return playing_;
}

void BusStream::RenderThunk(void* user, int frames, float* left, float* right) {
    static_cast<BusStream*>(user)->Render(frames, left, right);
}

void BusStream::Render(int frames, float* left, float* right) {
    std::unique_lock<std::mutex> guard(lock_, std::try_to_lock);
    // When the user-interface side holds the lock, this block gets nothing from the stream rather
    // than waiting.
    if (!guard.owns_lock() || !playing_ || paused_) return;
    const int64_t left_ = rangeFrames_ - cursor_;
    const int n = static_cast<int>(left_ < frames ? left_ : frames);
    if (n > 0) RenderFrames(n, left, right);
    cursor_ += n;
    if (cursor_ >= rangeFrames_) playing_ = false;  // a natural end: the position stays at the end
}

}  // namespace zl::audio
