#pragma once
// Opens and closes a sound card without waiting on it for longer than a
// bound. Each open or close runs on a thread of its own that holds the card
// (shared) until the call returns; the caller waits at most `limit` for it
// and goes on without it past that. While a call has not ended the card is
// busy: nothing else is asked of it, so at most one call is ever stuck in the
// device and no thread or descriptor piles up however often the owner comes
// back to it. An open that returns after it was given up closes the card
// again on the same thread: nobody asked for it any more. The gate holds
// across keepers too: no card is opened while a call of any card in the
// process has not ended (an output stopped and started again makes a new
// keeper for the same device).
#include "platform/audio/audio_card_device.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace zl::audio {

// How long an open or a close of a card is waited for.
inline constexpr std::chrono::milliseconds kCardCallLimit{1000};

class CardKeeper {
public:
    enum class Opened { Yes, No, GaveUp, Busy };

    CardKeeper(std::shared_ptr<CardDevice> card, std::chrono::milliseconds limit);
    CardKeeper(const CardKeeper&) = delete;
    CardKeeper& operator=(const CardKeeper&) = delete;

    // Yes: the card plays. No: it did not open (`why`). GaveUp: the open
    // did not return within the limit. Busy: the last open or close has
    // not ended (or one of another card's), so none was tried.
    Opened Open(std::string& why);
    // Closes an open card; false when the close did not end within the
    // limit (the card stays busy until it does).
    bool Close();
    bool IsOpen() const;
    bool Busy() const;
    uint64_t Blocks() const { return card_->Blocks(); }

private:
    struct Shared {
        std::mutex lock;
        std::condition_variable ended;
        bool busy = false;
        bool open = false;
        bool abandoned = false;  // the open in progress was given up
        bool opened = false;     // the last open's answer
        std::string why;
    };
    bool Launch(void (*call)(const std::shared_ptr<Shared>&, const std::shared_ptr<CardDevice>&));
    bool WaitEnded(std::unique_lock<std::mutex>& lock);
    static void RunOpen(const std::shared_ptr<Shared>& shared, const std::shared_ptr<CardDevice>& card);
    static void RunClose(const std::shared_ptr<Shared>& shared, const std::shared_ptr<CardDevice>& card);

    std::shared_ptr<CardDevice> card_;
    std::chrono::milliseconds limit_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace zl::audio
