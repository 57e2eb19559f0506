// A media stream's position in milliseconds from the frames it played: a
// stream short of its end never reports the end (pollers take that for the
// natural end and expect the play stopped). A stream counts as a play for
// the sound output while it sounds, so the server keeps the play's queue.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/audio/audio_bus.h"
#include "platform/media/media_bus_stream.h"
#include "support/silent_audio.h"

namespace zl::audio {
namespace {

TEST(MediaPosition, FramesShortOfAnEndReadBelowIt) {
    for (int64_t ms : {1, 999, 1200, 3000, 180000}) {
        const int64_t end = MsToFrames(ms);
        EXPECT_LT(FramesToMs(end - 1), ms) << ms;
        EXPECT_GE(FramesToMs(end - 1), ms - 1) << ms;
    }
    EXPECT_EQ(FramesToMs(0), 0);
}

// Renders nothing, on the bus's own thread (the paced silent output).
class QuietStream : public BusStream {
public:
    explicit QuietStream(int64_t lengthMs) : BusStream(lengthMs) { JoinBus(); }
    ~QuietStream() override { LeaveBus(); }

private:
    void StartAt(int64_t) override {}
    void RenderFrames(int, float*, float*) override {}
};

TEST(MediaPosition, AStreamCountsAsAPlayWhileItSoundsAndNoLonger) {
    zl::testing::StartSilentAudio();
    const int before = RunningPlays();
    {
        auto stream = std::make_unique<QuietStream>(1000);
        ASSERT_TRUE(stream->Play(0, 1000));
        EXPECT_EQ(RunningPlays(), before + 1);
        stream->Pause();
        EXPECT_EQ(RunningPlays(), before);
        stream->Resume();
        EXPECT_EQ(RunningPlays(), before + 1);
        stream->Stop();
        EXPECT_EQ(RunningPlays(), before);
        // A natural end gives the queue back at the next poll.
        ASSERT_TRUE(stream->Play(0, 10));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (stream->Playing() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(stream->Playing());
        EXPECT_EQ(RunningPlays(), before);
        // Closed while it sounds.
        ASSERT_TRUE(stream->Play(0, 1000));
        EXPECT_EQ(RunningPlays(), before + 1);
    }
    EXPECT_EQ(RunningPlays(), before);
    zl::testing::StopSilentAudio();
}

}  // namespace
}  // namespace zl::audio
