#pragma once
// The sources the mix bus calls, shared between the editing side (the
// user-interface thread adds and removes them) and the render thread (which
// calls every source once a block).
//
// The render thread never takes a lock: a late block is an audible click, and
// the editing side may be descheduled while it holds one. An edit builds a new
// immutable list under the editing side's own lock and publishes it with one
// atomic pointer swap; the render thread loads the pointer once per block.
//
// Knowing when a replaced list is out of use: the render thread keeps a block
// counter that is odd while it is inside a block (it steps the counter before
// it loads the list and again after the last source returned). Right after a
// swap the editor reads the counter: an even value means no block holds the
// old list (the next one will load the new list); an odd value means the block
// in progress may hold it, until the counter moves on. Remove waits for that
// (bounded), so a removed source is idle when it returns; replaced lists are
// freed by the editing side only, once no block can still use them.
//
// There is one render thread at a time: the output has a single thread, and a
// stopped output has joined it (a stopped output leaves the counter even).
#include "platform/audio/audio_bus.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zl::audio {

class SourceList {
public:
    SourceList();
    ~SourceList();
    SourceList(const SourceList&) = delete;
    SourceList& operator=(const SourceList&) = delete;

    // Editing side. Returns an id for Remove (never 0).
    int Add(RenderFn render, void* user);
    // Editing side. Takes the source out of the list and waits, at most
    // `limit`, until no block can still be calling it. True when it is idle
    // (or was not in the list); false when the block in progress did not end
    // in time - the source may still be running in it, so whatever it uses
    // must stay alive.
    bool Remove(int id, std::chrono::milliseconds limit);

    // Render thread: adds every source's signal into the two buffers.
    void Render(int frames, float* left, float* right);

    // Replaced lists kept because a block was in progress when they were
    // replaced; each edit frees those whose block has ended.
    size_t RetiredLists();
    // For tests: runs `during` while the calling thread holds the editing
    // side's lock.
    void WithEditLockHeldForTesting(const std::function<void()>& during);

private:
    struct Source {
        int id;
        RenderFn render;
        void* user;
    };
    struct List {
        std::vector<Source> sources;
    };
    struct Retired {
        std::unique_ptr<const List> list;
        uint64_t blockSeen;  // the block counter right after the swap
    };

    // Under edit_: swaps `next` in and frees the old list, or keeps it while
    // the block in progress may use it. Returns the block counter read right
    // after the swap.
    uint64_t PublishLocked(std::unique_ptr<List> next);
    bool BlockEnded(uint64_t blockSeen) const;
    void FreeUnusedLocked();

    std::mutex edit_;
    int nextId_ = 1;                 // guarded by edit_
    std::vector<Retired> retired_;   // guarded by edit_
    std::atomic<const List*> current_;
    std::atomic<uint64_t> blocks_{0};  // odd while a block is in progress
};

}  // namespace zl::audio
