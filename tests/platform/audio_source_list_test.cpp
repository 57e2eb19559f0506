// The mix bus's source list with the test itself as the render thread: a block
// runs while the editing side holds its lock, and a removal waits for the
// block that may still call the removed source, never longer than it is told.
#include "midi_test_support.h"

#include "platform/audio/audio_source_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;
using zl::audio::SourceList;
using zl::testing::WaitUntil;

namespace {

void CountCalls(void* user, int, float*, float*) { static_cast<std::atomic<int>*>(user)->fetch_add(1); }

// A source that holds the block it is called in until it is released.
struct Gate {
    std::atomic<bool> entered{false}, released{false}, left{false};

    static void Render(void* user, int, float*, float*) {
        auto* g = static_cast<Gate*>(user);
        g->entered = true;
        WaitUntil([g] { return g->released.load(); });
        g->left = true;
    }
};

// One block of the list on a thread of its own.
std::thread RenderOneBlock(SourceList& list) {
    return std::thread([&list] {
        float left[8] = {}, right[8] = {};
        list.Render(8, left, right);
    });
}

}  // namespace

TEST(AudioSourceList, ABlockRendersWhileTheEditingSideHoldsItsLock) {
    SourceList list;
    std::atomic<int> calls{0};
    list.Add(CountCalls, &calls);
    std::thread render;
    bool renderedMeanwhile = false;
    list.WithEditLockHeldForTesting([&] {
        render = RenderOneBlock(list);
        renderedMeanwhile = WaitUntil([&] { return calls.load() == 1; });
    });
    render.join();
    EXPECT_TRUE(renderedMeanwhile) << "the render thread waited for the editing side's lock";
}

TEST(AudioSourceList, RemovalWaitsForTheBlockInProgressAndNoLongerThanItsLimit) {
    SourceList list;
    Gate gate;
    const int id = list.Add(Gate::Render, &gate);
    std::thread render = RenderOneBlock(list);
    ASSERT_TRUE(WaitUntil([&] { return gate.entered.load(); }));

    // The block holds the source: the removal gives up after its limit, and
    // the old list stays alive for the block.
    EXPECT_FALSE(list.Remove(id, 20ms));
    EXPECT_EQ(list.RetiredLists(), 1u);

    gate.released = true;
    render.join();
    std::atomic<int> calls{0};
    list.Add(CountCalls, &calls);  // the next edit frees the list the block used
    EXPECT_EQ(list.RetiredLists(), 0u);
    EXPECT_TRUE(list.Remove(id, 0ms));  // already out: nothing to wait for

    // A removal started while a block holds the source returns once that
    // block has left the source.
    Gate second;
    const int secondId = list.Add(Gate::Render, &second);
    render = RenderOneBlock(list);
    ASSERT_TRUE(WaitUntil([&] { return second.entered.load(); }));
    std::atomic<bool> removing{false}, idleOnReturn{false}, removed{false};
    std::thread remover([&] {
        removing = true;
        removed = list.Remove(secondId, zl::testing::kPatience);
        idleOnReturn = second.left.load();
    });
    ASSERT_TRUE(WaitUntil([&] { return removing.load(); }));
    second.released = true;
    remover.join();
    render.join();
    EXPECT_TRUE(removed);
    EXPECT_TRUE(idleOnReturn) << "the removal returned while the block was still calling the source";
    EXPECT_EQ(list.RetiredLists(), 0u);

    // Blocks after the removal call only what is left.
    second.entered = false;
    const int before = calls.load();
    render = RenderOneBlock(list);
    render.join();
    EXPECT_EQ(calls.load(), before + 1);
    EXPECT_FALSE(second.entered.load());
}
