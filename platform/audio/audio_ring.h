#pragma once
// A fixed-size lock-free ring for exactly one producer thread and one consumer
// thread. The audio thread must never wait on a lock held by the user-interface
// thread (a late block is an audible click), so everything that crosses between
// the two goes through one of these: MIDI events towards the renderer, rendered
// frames towards the recorder.
#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace zl::audio {

template <typename T>
class SpscRing {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // The capacity is rounded up to a power of two so the indices can run
    // freely and wrap by masking.
    explicit SpscRing(size_t minCapacity) {
        size_t cap = 1;
        while (cap < minCapacity) cap <<= 1;
        capacity_ = cap;
        mask_ = cap - 1;
        slots_ = std::make_unique<T[]>(cap);
    }
    SpscRing(const SpscRing&) = delete;
    SpscRing& operator=(const SpscRing&) = delete;

    size_t Capacity() const { return capacity_; }

    // Producer side. False when the ring is full (the item is not stored).
    bool Push(const T& item) { return Write(&item, 1) == 1; }

    // Producer side: stores as many of the n items as fit, in order.
    size_t Write(const T* items, size_t n) {
        const size_t head = head_.load(std::memory_order_relaxed);
        const size_t tail = tail_.load(std::memory_order_acquire);
        const size_t room = capacity_ - (head - tail);
        if (n > room) n = room;
        for (size_t i = 0; i < n; ++i) slots_[(head + i) & mask_] = items[i];
        head_.store(head + n, std::memory_order_release);
        return n;
    }

    // Consumer side. False when the ring is empty.
    bool Pop(T& item) { return Read(&item, 1) == 1; }

    // Consumer side: takes up to n items, oldest first.
    size_t Read(T* items, size_t n) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        const size_t head = head_.load(std::memory_order_acquire);
        const size_t avail = head - tail;
        if (n > avail) n = avail;
        for (size_t i = 0; i < n; ++i) items[i] = slots_[(tail + i) & mask_];
        tail_.store(tail + n, std::memory_order_release);
        return n;
    }

    // Consumer side: throws away everything stored so far.
    void Discard() { tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release); }

    // Either side; only a snapshot while the other side runs.
    size_t Size() const {
        return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
    }

private:
    size_t capacity_ = 0;
    size_t mask_ = 0;
    std::unique_ptr<T[]> slots_;
    // Kept on separate cache lines so the two threads do not fight over one.
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace zl::audio
