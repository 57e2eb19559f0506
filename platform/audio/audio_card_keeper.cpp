/*
 * Runs each card open or close on a detached thread and waits for it no longer than the keeper's
 * limit. Shared holds what that thread and the caller both use under its mutex: busy from launch
 * to end, open, and the last open's result. The thread holds its own shared_ptr copies of the
 * state and the card, so a call that outlives its keeper still has both. A process-wide counter
 * blocks opens on every keeper while any call is running.
 */
#include "platform/audio/audio_card_keeper.h"

#include <atomic>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>

namespace zl::audio {
namespace {

// Card calls of the whole process that have not ended.
std::atomic<int> callsUnderway{0};

}  // namespace

CardKeeper::CardKeeper(std::shared_ptr<CardDevice> card, std::chrono::milliseconds limit)
    : card_(std::move(card)), limit_(limit) {}

bool CardKeeper::IsOpen() const {
    std::lock_guard<std::mutex> lock(shared_->lock);
    return shared_->open;
}

bool CardKeeper::Busy() const {
    std::lock_guard<std::mutex> lock(shared_->lock);
    return shared_->busy || callsUnderway.load() > 0;
}

CardKeeper::Opened CardKeeper::Open(std::string& why) {
    std::unique_lock<std::mutex> lock(shared_->lock);
    // An open is refused, not queued, while this keeper's call or any keeper's call is still
    // running.
    if (shared_->busy || callsUnderway.load() > 0) return Opened::Busy;
    if (shared_->open) return Opened::Yes;
    shared_->busy = true;
    shared_->abandoned = false;
    if (!Launch(&CardKeeper::RunOpen)) {
        shared_->busy = false;
        why = "no thread to open it on";
        return Opened::No;
    }
    // On timeout busy stays set, and abandoned tells RunOpen to close a card that opens late.
    if (!WaitEnded(lock)) {
        shared_->abandoned = true;
        why = "the open did not return";
        return Opened::GaveUp;
    }
    if (shared_->opened) return Opened::Yes;
    why = shared_->why;
    return Opened::No;
}

bool CardKeeper::Close() {
    std::unique_lock<std::mutex> lock(shared_->lock);
    if (!shared_->open || shared_->busy) return !shared_->busy;
    shared_->busy = true;
    // With no thread to spare the card stays open, rendering silence (it
    // was given back), rather than a close that could hold its caller.
    if (!Launch(&CardKeeper::RunClose)) {
        shared_->busy = false;
        return false;
    }
    return WaitEnded(lock);
}

bool CardKeeper::Launch(void (*call)(const std::shared_ptr<Shared>&, const std::shared_ptr<CardDevice>&)) {
    // Counted before the thread exists, so the gate is shut from the launch on; the count is
    // undone when thread creation throws.
    ++callsUnderway;
    try {
        std::thread([call, shared = shared_, card = card_] {
            pthread_setname_np(pthread_self(), "zl-card-call");
            call(shared, card);
        }).detach();
    } catch (const std::system_error&) {
        --callsUnderway;
        return false;
    }
    return true;
}

bool CardKeeper::WaitEnded(std::unique_lock<std::mutex>& lock) {
    // False when the limit passes with the call still running; the predicate also guards against
    // spurious wakeups.
    return shared_->ended.wait_for(lock, limit_, [this] { return !shared_->busy; });
}

void CardKeeper::RunOpen(const std::shared_ptr<Shared>& shared, const std::shared_ptr<CardDevice>& card) {
    std::string why;
    bool opened = card->Open(why);
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        // A failed open, or one the caller still waits for, records its result. A success nobody
        // waits for falls through to the close below.
        if (!shared->abandoned || !opened) {
            shared->opened = opened;
            shared->open = opened;
            shared->why = std::move(why);
            --callsUnderway;
            shared->busy = false;
            shared->ended.notify_all();
            return;
        }
    }
    // Opened after the caller gave up: nobody will render on it.
    card->Close();
    std::lock_guard<std::mutex> lock(shared->lock);
    --callsUnderway;
    shared->busy = false;
    shared->ended.notify_all();
}

void CardKeeper::RunClose(const std::shared_ptr<Shared>& shared, const std::shared_ptr<CardDevice>& card) {
    card->Close();
    std::lock_guard<std::mutex> lock(shared->lock);
    shared->open = false;
    --callsUnderway;
    shared->busy = false;
    shared->ended.notify_all();
}

}  // namespace zl::audio
