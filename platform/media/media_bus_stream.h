#pragma once
// The part every media stream shares: its place in the mix bus and its play
// state (range, cursor, pause). Subclasses render their own samples.
//
// The render thread and the user-interface thread share the state under one
// mutex that only the user-interface side ever waits for: the render thread
// only tries it and plays nothing for one block when the other side holds it
// (for microseconds, while a command changes the state), so it never blocks.
//
// A stream that plays counts as a play for the output (PlayRunning): the
// sound server keeps its long queue meanwhile, as for a score's play, and
// gets the live one back when the stream pauses, stops, ends or closes
// (seen at the next call from the user-interface side, which polls a
// playing stream).
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/audio/audio_bus.h"

#include "platform/media/media_stream.h"

namespace zl::audio {

class BusStream : public MediaStream {
public:
    explicit BusStream(int64_t lengthMs) : lengthMs_(lengthMs) {}
    ~BusStream() override;

    int64_t LengthMs() const override { return lengthMs_; }
    int64_t PositionMs() const override;
    bool Play(int64_t fromMs, int64_t toMs) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool Playing() const override;

protected:
    // Joins the mix; the subclass calls it once it can render. False when
    // the source could not be added.
    bool JoinBus();
    // Leaves the mix; after it returns true Render is never called again.
    // Subclasses call it first in their destructors.
    bool LeaveBus();
    // Under the lock: get ready to render from `fromMs` (seek, reset).
    virtual void StartAt(int64_t fromMs) = 0;
    // Render thread, under the lock: add `frames` frames of the stream into
    // the buffers.
    virtual void RenderFrames(int frames, float* left, float* right) = 0;

private:
    static void RenderThunk(void* user, int frames, float* left, float* right);
    void Render(int frames, float* left, float* right);
    // User-interface side: holds the play's queue while the stream sounds.
    void HoldQueueWhileSounding() const;

    const int64_t lengthMs_;
    int sourceId_ = 0;
    mutable std::mutex lock_;
    // Guarded by lock_.
    int64_t cursor_ = 0;      // frames played since the range began
    int64_t rangeFrames_ = 0; // frames of the range
    int64_t fromMs_ = 0, toMs_ = 0;
    bool playing_ = false;    // from Play until Stop or the range's end
    bool paused_ = false;
    mutable std::optional<PlayRunning> sounding_;  // user-interface side only
};

// Milliseconds to frames of the bus and back (whole milliseconds played,
// rounded down).
int64_t MsToFrames(int64_t ms);
int64_t FramesToMs(int64_t frames);

}  // namespace zl::audio
