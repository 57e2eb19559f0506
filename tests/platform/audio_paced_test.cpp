// The silent output renders at the real-time rate: after a stall (the
// process stopped, a block that took long) it starts again from then, rather
// than rendering the missed blocks back to back, which on a real-time thread
// would run into the kernel's limit on real-time CPU time.
#include "midi_test_support.h"

#include "platform/audio/audio_paced_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/resource.h>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using zl::testing::WaitUntil;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 128;
const auto kBlock = std::chrono::duration<double>(double(kFrames) / kRate);

// A source that stalls once, in its `stallAt`th block, for `stall`, and
// notes when each block after the stall began.
struct StallingSource {
    int stallAt = 5;
    std::chrono::milliseconds stall{200};
    std::atomic<int> blocks{0};
    std::mutex lock;
    Clock::time_point stallEnded;
    std::vector<Clock::time_point> after;

    static void Render(void* user, int, float*, float*) {
        auto* s = static_cast<StallingSource*>(user);
        const int block = ++s->blocks;
        if (block == s->stallAt) {
            // The stall itself (a stopped process looks the same to the loop).
            std::this_thread::sleep_for(s->stall);
            std::lock_guard<std::mutex> guard(s->lock);
            s->stallEnded = Clock::now();
        } else if (block > s->stallAt) {
            std::lock_guard<std::mutex> guard(s->lock);
            s->after.push_back(Clock::now());
        }
    }
};

}  // namespace

// 200 ms missed are 69 blocks; rendered at once they would all fall within a
// few milliseconds of the stall's end. Paced, 30 blocks take at least 27
// blocks' time (two blocks of lateness may still be made up). A loaded
// machine only makes the blocks later.
TEST(AudioPaced, ASilentOutputAfterAStallDoesNotRenderTheMissedBlocksAtOnce) {
    StallingSource source;
    zl::audio::PacedOutput output;
    output.Start(&StallingSource::Render, &source, kRate, kFrames);
    ASSERT_TRUE(WaitUntil([&] { return source.blocks.load() > source.stallAt + 30; }));
    output.Stop();
    std::lock_guard<std::mutex> guard(source.lock);
    const auto span = std::chrono::duration<double>(source.after.at(29) - source.stallEnded);
    EXPECT_GE(span.count(), 27 * kBlock.count())
        << "30 blocks after the stall took " << span.count() * 1000 << " ms";
}

// The same for the pacing itself, with times given: a wake-up a block late
// is made up by the next block; one 30 s late (a process stopped that long)
// starts again from then.
TEST(AudioPaced, APacerMakesUpABlockButNotAStall) {
    const auto start = Clock::now();
    const auto block = std::chrono::duration_cast<Clock::duration>(kBlock);
    struct Case {
        Clock::duration late;
        bool madeUp;
    };
    for (const Case& c : {Case{block, true}, Case{std::chrono::seconds(30), false}}) {
        zl::audio::BlockPacer pacer(kRate, kFrames, start);
        const auto wokeAt = start + block + c.late;
        const auto next = pacer.Next(wokeAt);
        if (c.madeUp) {
            EXPECT_LT(next, wokeAt);
        } else {
            EXPECT_GE(next, wokeAt);
            EXPECT_LE(pacer.Next(wokeAt) - wokeAt, 2 * block);
        }
    }
}

// A thread that renders slower than it is asked (a dense play on a busy
// machine, a server catching up after a stop) is never made to wait by its
// device or its clock; both pacers pause it now and then all the same, so a
// real-time thread never runs into the kernel's limit on CPU time without a
// sleep.
TEST(AudioPaced, APacerPausesAThreadThatRendersSlowerThanItIsAsked) {
    // Each block takes twice its length to render.
    const auto renderSlowly = [](void*, int, float*, float*) {
        const auto rendered = Clock::now() + 2 * kBlock;
        while (Clock::now() < rendered) {
        }
    };
    zl::audio::DevicePacer device(kRate, 7 * kFrames, kFrames);
    zl::audio::SilentRenderer silence(renderSlowly, nullptr, kRate, kFrames);
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a device that never waits",
         [&] {
             device.Before(kFrames);
             renderSlowly(nullptr, kFrames, nullptr, nullptr);
             device.After();
         }},
        {"the silent renderer", [&] { std::this_thread::sleep_until(silence.RenderBlock()); }},
    };
    const auto sleeps = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    };
    for (const auto& [name, block] : cases) {
        const long before = sleeps();
        const auto start = Clock::now();
        while (Clock::now() - start < 10 * zl::audio::kLongestRun) block();
        EXPECT_GT(sleeps(), before) << name << ": the thread rendered without a pause";
    }
}
