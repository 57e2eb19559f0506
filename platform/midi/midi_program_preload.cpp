#include "platform/midi/midi_program_preload.h"

#include <fluidsynth.h>

namespace zl::midi {
namespace {

constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
constexpr int kBankSelect = 0;

void ChooseOnShadow(fluid_synth_t* synth, int shadow, bool drum, int bank, int program) {
    fluid_synth_set_channel_type(synth, shadow, drum ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fluid_synth_bank_select(synth, shadow, bank);
    fluid_synth_program_change(synth, shadow, program);
}

}  // namespace

void ProgramPreloader::Follow(const ShortMessage& m, fluid_synth_t* reader, fluid_synth_t* player,
                              std::mutex& playerLock) {
    const int channel = m.Channel();
    if (m.Kind() == 0xB0 && m.data1 == kBankSelect) bank_[channel] = m.data2;
    if (m.Kind() != 0xC0) return;
    // The drum channel plays kits whatever bank is selected, as the
    // synthesizer's own drum channel does.
    const bool drum = channel == kDrumChannel;
    const int bank = drum ? kDrumBank : bank_[channel];
    const Choice choice{drum, bank, m.data1};
    if (shadows_.count(choice)) return;
    const int shadow = ShadowFor(choice);
    ChooseOnShadow(reader, shadow, drum, bank, m.data1);
    std::lock_guard<std::mutex> lock(playerLock);
    ChooseOnShadow(player, shadow, drum, bank, m.data1);
}

// The shadows are handed out in turn; only a song using more programs than
// there are shadows reuses one, and then the oldest choice may be read again.
int ProgramPreloader::ShadowFor(const Choice& choice) {
    const int shadow = next_;
    next_ = next_ + 1 < kSynthChannels ? next_ + 1 : kMidiChannels;
    for (auto it = shadows_.begin(); it != shadows_.end(); ++it)
        if (it->second == shadow) {
            shadows_.erase(it);
            break;
        }
    shadows_[choice] = shadow;
    return shadow;
}

}  // namespace zl::midi
