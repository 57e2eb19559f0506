#pragma once
// A sound card as the sound output sees it: a device that renders the mix on
// a thread of its own once it opened. Its open and close may wait without a
// limit (an ALSA device whose open blocks, a driver thread stuck in a write
// that a close must join), so the output never calls them itself: it goes
// through a CardKeeper (audio_card_keeper.h), which runs each on a thread of
// its own and gives up waiting after a bound.
#include <cstdint>
#include <string>

namespace zl::audio {

class CardDevice {
public:
    virtual ~CardDevice() = default;
    // True when the card opened; `why` says what failed otherwise. May wait
    // without a limit.
    virtual bool Open(std::string& why) = 0;
    // Blocks the card asked for since it opened: a count that stops moving
    // means the card stopped. Never waits.
    virtual uint64_t Blocks() const = 0;
    // Ends the card's rendering and frees it. May wait without a limit.
    virtual void Close() = 0;
};

}  // namespace zl::audio
