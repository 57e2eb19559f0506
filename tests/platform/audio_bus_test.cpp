// The mix bus on its paced silent output: sources add up, a removed source is
// never called again, the tap hands the recorder real-time stereo frames, and
// nothing runs faster than the clock.
#include "midi_test_support.h"
#include "support/silent_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using zl::testing::CollectTap;
using zl::testing::WaitUntil;

namespace {

// Adds its level to the left channel and minus twice the level to the right,
// and counts the blocks it rendered.
struct LevelSource {
    std::atomic<float> level{0};
    std::atomic<uint64_t> blocks{0};

    static void Render(void* user, int frames, float* left, float* right) {
        auto* s = static_cast<LevelSource*>(user);
        const float v = s->level.load();
        for (int i = 0; i < frames; ++i) {
            left[i] += v;
            right[i] -= 2 * v;
        }
        s->blocks.fetch_add(1);
    }
};

// Counts its calls and whether one is in progress; a removed probe must be
// idle and never called again. Each call keeps the render thread busy for a
// millisecond, a third of a block, so removals often land inside one.
struct Probe {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};

    static void Render(void* user, int, float*, float*) {
        auto* p = static_cast<Probe*>(user);
        p->inside = true;
        p->calls.fetch_add(1);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (std::chrono::steady_clock::now() < until) {
        }
        p->inside = false;
    }
};

class AudioBus : public ::testing::Test {
protected:
    void SetUp() override {
        zl::testing::StartSilentAudio();
    }
    void TearDown() override {
        zl::audio::StopTap();
        for (int id : sources) EXPECT_TRUE(zl::audio::RemoveSource(id));
        zl::testing::StopSilentAudio();
    }

    void Add(LevelSource& s) { sources.push_back(zl::audio::AddSource(LevelSource::Render, &s)); }

    // Waits until `s` has rendered two more blocks. Every block still to
    // reach the tap afterwards began after this call, so it carries what was
    // set before it.
    static bool Settle(LevelSource& s) {
        const uint64_t from = s.blocks.load();
        return WaitUntil([&] { return s.blocks.load() >= from + 2; });
    }

    // Members, so they outlive the test body until TearDown removed them.
    LevelSource first, second;
    std::vector<int> sources;
};

// The last frame of a short stretch of the mix, once the bus has settled.
std::pair<float, float> SettledFrame() {
    zl::audio::StartTap();
    const auto frames = CollectTap(2048, zl::testing::kPatience);
    EXPECT_EQ(frames.size(), 2048u * 2);
    if (frames.size() < 2) return {NAN, NAN};
    return {frames[frames.size() - 2], frames[frames.size() - 1]};
}

}  // namespace

TEST_F(AudioBus, SourcesAddUpAndARemovedSourceFallsSilent) {
    first.level = 0.125f;
    second.level = 0.25f;
    Add(first);
    EXPECT_EQ(zl::audio::OutputDriverName(), "none");
    EXPECT_EQ(SettledFrame(), std::make_pair(0.125f, -0.25f));

    Add(second);
    EXPECT_EQ(SettledFrame(), std::make_pair(0.375f, -0.75f));

    EXPECT_TRUE(zl::audio::RemoveSource(sources[0]));
    EXPECT_TRUE(zl::audio::RemoveSource(sources[1]));
    sources.clear();
    EXPECT_EQ(SettledFrame(), std::make_pair(0.0f, 0.0f));
}

TEST_F(AudioBus, ARemovedSourceIsNeverCalledAgainWhileOthersComeAndGo) {
    Add(first);
    // Another thread adds and removes a source as fast as it can meanwhile.
    std::atomic<bool> stop{false};
    std::thread churn([this, &stop] {
        while (!stop.load()) zl::audio::RemoveSource(zl::audio::AddSource(LevelSource::Render, &second));
    });

    int unheard = 0, busyOnReturn = 0, lateCalls = 0;
    for (int i = 0; i < 50; ++i) {
        // Freed right after each round: under the address sanitizer a call
        // after the removal also shows up as a use after free.
        auto probe = std::make_unique<Probe>();
        const int id = zl::audio::AddSource(Probe::Render, probe.get());
        // Removed while it runs, as far as this thread can tell.
        const bool heard = WaitUntil([&] { return probe->inside.load(); });
        if (!zl::audio::RemoveSource(id)) {
            ADD_FAILURE() << "a block did not end within the removal's limit";
            (void)probe.release();  // may still be called
            break;
        }
        if (probe->inside.load()) ++busyOnReturn;
        const int atRemoval = probe->calls.load();
        EXPECT_TRUE(Settle(first));
        lateCalls += probe->calls.load() - atRemoval;
        if (!heard) {
            ++unheard;
            break;
        }
    }
    stop = true;
    churn.join();
    EXPECT_EQ(unheard, 0) << "the render thread stopped calling new sources";
    EXPECT_EQ(busyOnReturn, 0) << "RemoveSource returned while its source was still running";
    EXPECT_EQ(lateCalls, 0) << "removed sources were called after RemoveSource returned";
}

TEST_F(AudioBus, SilentOutputIsPacedAtTheRealTimeRate) {
    const auto start = std::chrono::steady_clock::now();
    zl::audio::StartTap();
    const size_t fifthOfASecond = zl::audio::kSampleRate / 5;
    ASSERT_TRUE(WaitUntil([&] { return zl::audio::TapFramesAvailable() >= fifthOfASecond; }))
        << "the silent output stopped delivering";
    const size_t frames = zl::audio::TapFramesAvailable();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Never ahead of the clock (a free-running loop would give millions of
    // frames); at most a block or two of start-up slack.
    EXPECT_LE(frames, size_t(elapsed * zl::audio::kSampleRate) + 2 * zl::audio::kBlockFrames);
    EXPECT_EQ(zl::audio::TapSampleRate(), 44100);
}

TEST_F(AudioBus, StoppedTapCapturesNothingAndStartDiscardsOldFrames) {
    LevelSource& src = first;
    src.level = 0.25f;
    Add(src);
    zl::audio::StartTap();
    ASSERT_TRUE(WaitUntil([] { return zl::audio::TapFramesAvailable() > 0; }));
    zl::audio::StopTap();
    EXPECT_FALSE(zl::audio::Tapping());
    // A block the render thread had already begun may still land; none after.
    ASSERT_TRUE(Settle(src));
    const size_t kept = zl::audio::TapFramesAvailable();
    EXPECT_GT(kept, 0u);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Settle(src));
    EXPECT_EQ(zl::audio::TapFramesAvailable(), kept);

    // A new start throws the kept frames away: the first frame read is one
    // rendered after the level changed.
    src.level = 0.5f;
    ASSERT_TRUE(Settle(src));
    zl::audio::StartTap();
    const auto first = CollectTap(1, zl::testing::kPatience);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], 0.5f);
    EXPECT_EQ(first[1], -1.0f);
}

TEST_F(AudioBus, Int16FramesAreRoundedAndClipped) {
    LevelSource& src = first;
    src.level = 0.25f;
    Add(src);
    ASSERT_TRUE(Settle(src));
    zl::audio::StartTap();
    ASSERT_TRUE(WaitUntil([] { return zl::audio::TapFramesAvailable() >= 512; }));
    std::vector<int16_t> pcm(2 * 512);
    ASSERT_EQ(zl::audio::ReadTapInt16(pcm.data(), 512), 512u);
    EXPECT_EQ(pcm[0], 8192);    // 0.25 * 32767, rounded
    EXPECT_EQ(pcm[1], -16384);  // -0.5 * 32767, rounded

    src.level = 1.0f;  // the right channel now gets -2.0
    ASSERT_TRUE(Settle(src));
    zl::audio::StartTap();
    ASSERT_TRUE(WaitUntil([] { return zl::audio::TapFramesAvailable() > 0; }));
    ASSERT_GT(zl::audio::ReadTapInt16(pcm.data(), 512), 0u);
    EXPECT_EQ(pcm[0], 32767);
    EXPECT_EQ(pcm[1], -32767);
}

TEST_F(AudioBus, EnvironmentCanForceTheSilentOutput) {
    zl::audio::ForceSilentOutputForTesting(false);
    zl::testing::ScopedMidiEnv env({{"ZEMBRIO_AUDIO", "none"}});
    ASSERT_TRUE(zl::audio::EnsureOutputRunning());
    EXPECT_EQ(zl::audio::OutputDriverName(), "none");
    zl::audio::ShutdownAudio();
    EXPECT_EQ(zl::audio::OutputDriverName(), "");
}
