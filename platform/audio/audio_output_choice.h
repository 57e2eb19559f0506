#pragma once
// Who renders the mix bus while the server output runs: its own render
// thread (into the server's stream, or into silence at the real-time rate),
// or the sound card standing in for a server that does not answer, on the
// card driver's thread. The mix never runs on two threads at once, and the
// render thread never waits for the card beyond the block the card is in.
//
// The link thread offers the card once it opened; the render thread takes
// it between two of its blocks, and gives it back (the card stopped asking,
// a server answered, the output stops): from then on the card's callback
// plays silence, and once a block of the card's that was mixing ends the
// render thread renders again. The link thread then closes the card and
// says it is closed, and may offer a card again.
#include <atomic>

namespace zl::audio {

class OutputChoice {
public:
    enum class Who { Self, CardOffered, Card, Closing };

    // The card renders (and nothing else does).
    bool CardRenders() const { return who_.load(std::memory_order_acquire) == Who::Card; }
    Who Now() const { return who_.load(std::memory_order_acquire); }
    void Reset() { who_.store(Who::Self); }

    // The card's thread, around each block it renders: false means it
    // renders silence instead (and must not call LeaveCardMix).
    bool EnterCardMix() {
        mixing_.store(true, std::memory_order_seq_cst);
        if (who_.load(std::memory_order_seq_cst) == Who::Card) return true;
        mixing_.store(false, std::memory_order_release);
        return false;
    }
    void LeaveCardMix() { mixing_.store(false, std::memory_order_release); }

    // Link thread: the card opened.
    void OfferCard() { who_.store(Who::CardOffered); }
    // Render thread, between two blocks: true when the card renders now.
    bool TakeCard() {
        Who offered = Who::CardOffered;
        return who_.compare_exchange_strong(offered, Who::Card) || offered == Who::Card;
    }
    // Render thread: takes the rendering back from the card, returning once
    // the card's block in progress, if any, is out of the mix (a block of
    // our own mix, milliseconds). The link thread closes the card then.
    void TakeBack();
    // Link thread: the card given back is closed.
    void CardClosed() { who_.store(Who::Self); }

private:
    std::atomic<Who> who_{Who::Self};
    std::atomic<bool> mixing_{false};
};

}  // namespace zl::audio
