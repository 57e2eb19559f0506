/*
 * Tests the single-producer, single-consumer ring: on one thread it checks order across many
 * wraps, refusal when full and partial batch writes; on two threads it checks that each value
 * arrives exactly once and in order.
 */
#include "platform/audio/audio_ring.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using zl::audio::SpscRing;

TEST(AudioRing, KeepsOrderAcrossWrapAndRefusesWhenFull) {
    // Asks for 5 slots and expects a capacity of 8.
    SpscRing<int> ring(5);
    ASSERT_EQ(ring.Capacity(), 8u);
    int next = 0, expect = 0;
    // Each round pushes until refused, then reads three, so ten rounds carry the indices around
    // the 8 slots many times.
    for (int round = 0; round < 10; ++round) {
        while (ring.Push(next)) ++next;
        EXPECT_EQ(ring.Size(), 8u);
        int out[3];
        ASSERT_EQ(ring.Read(out, 3), 3u);
        for (int v : out) EXPECT_EQ(v, expect++);
    }
    const int batch[4] = {100, 101, 102, 103};
    EXPECT_EQ(ring.Write(batch, 4), 3u);  // only three slots free
    ring.Discard();
    int v;
    EXPECT_FALSE(ring.Pop(v));
}

TEST(AudioRing, OneProducerAndOneConsumerThreadSeeEveryItemOnce) {
    SpscRing<uint32_t> ring(64);
    constexpr uint32_t kCount = 200000;
    std::thread producer([&] {
        // A refused Push is retried with the same value, so a full ring delays values but never
        // skips one.
        for (uint32_t i = 0; i < kCount;)
            if (ring.Push(i)) ++i;
    });
    uint32_t expected = 0;
    while (expected < kCount) {
        uint32_t v;
        if (ring.Pop(v)) {
            ASSERT_EQ(v, expected++);
        }
    }
    producer.join();
}
