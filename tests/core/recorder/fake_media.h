#pragma once
// A media stream on a fake clock: the position runs with the test's clock
// while playing, so the player device's answers can be checked exactly.
#include <memory>

#include "core/recorder/mpeg_video_device.h"
#include "platform/media/media_stream.h"

namespace zl::mci::testing {

struct FakeClock {
    int64_t nowMs = 0;
};

class FakeStream : public audio::MediaStream {
public:
    FakeStream(FakeClock& clock, int64_t length) : clock_(clock), length_(length) {}
    int64_t LengthMs() const override { return length_; }
    int64_t PositionMs() const override {
        if (!playing_ || paused_) return position_;
        return std::min(to_, position_ + (clock_.nowMs - startedAt_));
    }
    bool Play(int64_t from, int64_t to) override {
        position_ = from;
        to_ = to;
        startedAt_ = clock_.nowMs;
        playing_ = true;
        paused_ = false;
        return true;
    }
    void Pause() override {
        position_ = PositionMs();
        paused_ = true;
    }
    void Resume() override {
        startedAt_ = clock_.nowMs;
        paused_ = false;
    }
    void Stop() override {
        playing_ = paused_ = false;
        position_ = 0;
    }
    bool Playing() const override { return playing_ && PositionMs() < to_; }

private:
    FakeClock& clock_;
    int64_t length_;
    int64_t position_ = 0, to_ = 0, startedAt_ = 0;
    bool playing_ = false, paused_ = false;
};

// An opener that knows files by name: "*.wav" of 3000 ms, "*.mid" of 1500 ms,
// "missing*" not found, anything else unsupported.
inline MediaOpener FakeOpener(FakeClock& clock) {
    return [&clock](const QString& path, audio::MediaOpenResult& result) -> std::unique_ptr<audio::MediaStream> {
        if (path.startsWith(QLatin1String("missing"))) {
            result = audio::MediaOpenResult::NotFound;
            return nullptr;
        }
        if (path.endsWith(QLatin1String(".wav"))) return std::make_unique<FakeStream>(clock, 3000);
        if (path.endsWith(QLatin1String(".mid"))) return std::make_unique<FakeStream>(clock, 1500);
        result = audio::MediaOpenResult::Unsupported;
        return nullptr;
    };
}

}  // namespace zl::mci::testing
