#include "platform/audio/audio_tap.h"

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_ring.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace zl::audio {
namespace {

// About six seconds of stereo audio: the recorder drains it every few
// hundred milliseconds, so this only overflows when the reader stalls.
constexpr size_t kRingSamples = size_t{1} << 19;

struct TapState {
    SpscRing<float> ring{kRingSamples};
    std::atomic<bool> on{false};
    std::atomic<uint64_t> dropped{0};
};

// Never destroyed: the render thread may still feed it while statics are torn
// down at exit.
TapState& State() {
    static TapState* state = new TapState;
    return *state;
}

}  // namespace

void StartTap() {
    TapState& s = State();
    s.on.store(false, std::memory_order_release);
    s.ring.Discard();
    s.dropped.store(0, std::memory_order_relaxed);
    s.on.store(true, std::memory_order_release);
    EnsureOutputRunning();
}

void StopTap() { State().on.store(false, std::memory_order_release); }

bool Tapping() { return State().on.load(std::memory_order_acquire); }

int TapSampleRate() { return kSampleRate; }

size_t ReadTap(float* interleaved, size_t maxFrames) {
    return State().ring.Read(interleaved, maxFrames * kTapChannels) / kTapChannels;
}

size_t ReadTapInt16(int16_t* interleaved, size_t maxFrames) {
    float chunk[512];
    size_t done = 0;
    while (done < maxFrames) {
        const size_t want = std::min(maxFrames - done, sizeof chunk / sizeof chunk[0] / kTapChannels);
        const size_t got = ReadTap(chunk, want);
        for (size_t i = 0; i < got * kTapChannels; ++i) {
            const float v = std::clamp(chunk[i], -1.0f, 1.0f);
            interleaved[done * kTapChannels + i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
        }
        done += got;
        if (got < want) break;
    }
    return done;
}

size_t TapFramesAvailable() { return State().ring.Size() / kTapChannels; }

uint64_t TapDroppedFrames() { return State().dropped.load(std::memory_order_relaxed); }

void FeedTap(const float* left, const float* right, size_t frames) {
    TapState& s = State();
    if (!s.on.load(std::memory_order_acquire)) return;
    float chunk[512];
    const size_t perChunk = sizeof chunk / sizeof chunk[0] / kTapChannels;
    for (size_t start = 0; start < frames; start += perChunk) {
        const size_t n = std::min(perChunk, frames - start);
        for (size_t i = 0; i < n; ++i) {
            chunk[2 * i] = left[start + i];
            chunk[2 * i + 1] = right[start + i];
        }
        // The ring always holds whole frames: its length is even and every
        // write is a whole number of frames, so a short write drops frames
        // at the end, never half a frame.
        const size_t written = s.ring.Write(chunk, n * kTapChannels) / kTapChannels;
        if (written < n) s.dropped.fetch_add(n - written, std::memory_order_relaxed);
    }
}

}  // namespace zl::audio
