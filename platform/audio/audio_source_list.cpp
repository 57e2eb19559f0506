#include "platform/audio/audio_source_list.h"

#include <algorithm>
#include <thread>

namespace zl::audio {

SourceList::SourceList() : current_(new List) {}

SourceList::~SourceList() { delete current_.load(); }

int SourceList::Add(RenderFn render, void* user) {
    std::lock_guard<std::mutex> lock(edit_);
    FreeUnusedLocked();
    auto next = std::make_unique<List>(*current_.load(std::memory_order_acquire));
    const int id = nextId_++;
    next->sources.push_back({id, render, user});
    // A block still using the old list simply does not call the new source
    // yet; nothing to wait for.
    PublishLocked(std::move(next));
    return id;
}

bool SourceList::Remove(int id, std::chrono::milliseconds limit) {
    std::lock_guard<std::mutex> lock(edit_);
    FreeUnusedLocked();
    const List& now = *current_.load(std::memory_order_acquire);
    auto next = std::make_unique<List>();
    for (const Source& s : now.sources)
        if (s.id != id) next->sources.push_back(s);
    if (next->sources.size() == now.sources.size()) return true;
    const uint64_t seen = PublishLocked(std::move(next));

    // Only this side waits, and only for the block that was in progress at
    // the swap: every later block loads the new list.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!BlockEnded(seen)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    FreeUnusedLocked();
    return true;
}

void SourceList::Render(int frames, float* left, float* right) {
    // Step to odd before loading the list: an editor that swaps the list and
    // then reads an even count knows this block will see the new list.
    blocks_.fetch_add(1, std::memory_order_seq_cst);
    const List* list = current_.load(std::memory_order_seq_cst);
    for (const Source& s : list->sources) s.render(s.user, frames, left, right);
    blocks_.fetch_add(1, std::memory_order_release);
}

size_t SourceList::RetiredLists() {
    std::lock_guard<std::mutex> lock(edit_);
    return retired_.size();
}

void SourceList::WithEditLockHeldForTesting(const std::function<void()>& during) {
    std::lock_guard<std::mutex> lock(edit_);
    during();
}

uint64_t SourceList::PublishLocked(std::unique_ptr<List> next) {
    std::unique_ptr<const List> old(current_.exchange(next.release(), std::memory_order_seq_cst));
    const uint64_t seen = blocks_.load(std::memory_order_seq_cst);
    if (!BlockEnded(seen)) retired_.push_back({std::move(old), seen});
    return seen;
}

bool SourceList::BlockEnded(uint64_t blockSeen) const {
    // Even: no block was in progress. Odd: that block has ended once the
    // counter moved past it (the acquire makes its last reads of the old list
    // happen before whatever the caller does next).
    return blockSeen % 2 == 0 || blocks_.load(std::memory_order_acquire) != blockSeen;
}

void SourceList::FreeUnusedLocked() {
    retired_.erase(std::remove_if(retired_.begin(), retired_.end(),
                                  [this](const Retired& r) { return BlockEnded(r.blockSeen); }),
                   retired_.end());
}

}  // namespace zl::audio
