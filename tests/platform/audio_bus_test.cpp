// The mix bus on its paced silent output: sources add up, the tap hands the
// recorder real-time stereo frames, and nothing runs faster than the clock.
#include "midi_test_support.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;
using zl::testing::CollectTap;

namespace {

// Adds a level to the left channel and minus twice the level to the right.
void AddConstant(void* user, int frames, float* left, float* right) {
    const float v = static_cast<std::atomic<float>*>(user)->load();
    for (int i = 0; i < frames; ++i) {
        left[i] += v;
        right[i] -= 2 * v;
    }
}

class AudioBus : public ::testing::Test {
protected:
    void SetUp() override {
        zl::audio::ShutdownAudio();
        zl::audio::ForceSilentOutputForTesting(true);
    }
    void TearDown() override {
        zl::audio::StopTap();
        for (int id : sources) zl::audio::RemoveSource(id);
        zl::audio::ShutdownAudio();
        zl::audio::ForceSilentOutputForTesting(false);
    }
    std::vector<int> sources;
};

// The last frame of a short stretch of the mix, once the bus has settled.
std::pair<float, float> SettledFrame() {
    zl::audio::StartTap();
    const auto frames = CollectTap(2048, 3000ms);
    EXPECT_EQ(frames.size(), 2048u * 2);
    if (frames.size() < 2) return {NAN, NAN};
    return {frames[frames.size() - 2], frames[frames.size() - 1]};
}

}  // namespace

TEST_F(AudioBus, SourcesAddUpAndARemovedSourceFallsSilent) {
    static std::atomic<float> a{0.125f}, b{0.25f};
    sources.push_back(zl::audio::AddSource(AddConstant, &a));
    EXPECT_EQ(zl::audio::OutputDriverName(), "none");
    EXPECT_EQ(SettledFrame(), std::make_pair(0.125f, -0.25f));

    sources.push_back(zl::audio::AddSource(AddConstant, &b));
    EXPECT_EQ(SettledFrame(), std::make_pair(0.375f, -0.75f));

    zl::audio::RemoveSource(sources[0]);
    zl::audio::RemoveSource(sources[1]);
    sources.clear();
    EXPECT_EQ(SettledFrame(), std::make_pair(0.0f, 0.0f));
}

TEST_F(AudioBus, SilentOutputIsPacedAtTheRealTimeRate) {
    zl::audio::StartTap();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(400ms);
    const size_t frames = zl::audio::TapFramesAvailable();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Never ahead of the clock (a free-running loop would give millions of
    // frames); at most a block or two of start-up slack.
    EXPECT_LE(frames, size_t(elapsed * zl::audio::kSampleRate) + 2 * zl::audio::kBlockFrames);
    EXPECT_GE(frames, size_t(0.2 * zl::audio::kSampleRate));
    EXPECT_EQ(zl::audio::TapSampleRate(), 44100);
}

TEST_F(AudioBus, StoppedTapCapturesNothingAndStartDiscardsOldFrames) {
    zl::audio::StartTap();
    std::this_thread::sleep_for(50ms);
    zl::audio::StopTap();
    EXPECT_FALSE(zl::audio::Tapping());
    // A block the render thread had already begun may still land.
    std::this_thread::sleep_for(20ms);
    const size_t kept = zl::audio::TapFramesAvailable();
    EXPECT_GT(kept, 0u);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(zl::audio::TapFramesAvailable(), kept);

    zl::audio::StartTap();
    EXPECT_LT(zl::audio::TapFramesAvailable(), kept);
}

TEST_F(AudioBus, Int16FramesAreRoundedAndClipped) {
    static std::atomic<float> level;
    level = 0.25f;
    sources.push_back(zl::audio::AddSource(AddConstant, &level));
    zl::audio::StartTap();
    std::this_thread::sleep_for(50ms);
    std::vector<int16_t> pcm(2 * 512);
    ASSERT_EQ(zl::audio::ReadTapInt16(pcm.data(), 512), 512u);
    EXPECT_EQ(pcm[0], 8192);    // 0.25 * 32767, rounded
    EXPECT_EQ(pcm[1], -16384);  // -0.5 * 32767, rounded

    level = 1.0f;  // the right channel now gets -2.0
    std::this_thread::sleep_for(30ms);
    zl::audio::StartTap();
    std::this_thread::sleep_for(30ms);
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
