#pragma once
// Reads a program's samples before the render thread needs them.
//
// The synthesizer reads a program's samples from the soundfont file when a
// channel first chooses it, and lets them go when no channel holds it any
// more. That read takes tens of milliseconds, far more on a busy disk; made
// on the render thread, it stalls the output: a gap in the sound, and a
// recording of the mix shorter than the play. So the sending side chooses
// each program first on a shadow channel of its own, which no message plays
// on: the samples are read there, and stay loaded while the shadow holds the
// program, however often the real channels change. (The library does not
// hold its render lock while it reads, so the output goes on meanwhile.)
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/midi_message.h"

typedef struct _fluid_synth_t fluid_synth_t;

namespace zl::midi {

class ProgramPreloader {
public:
    static constexpr int kMidiChannels = 16;
    // The synthesizer is made with this many channels: the MIDI channels
    // and, above them, the shadows.
    static constexpr int kSynthChannels = 256;

    // Follows `m` (bank selects and program changes) and reads the program
    // it chooses, if it was not read before. Sending side only.
    void Follow(fluid_synth_t* synth, const ShortMessage& m);

private:
    // What a channel's program change chooses: a drum kit or a melodic
    // program of a bank.
    using Choice = std::tuple<bool, int, int>;  // drum, bank, program

    int ShadowFor(fluid_synth_t* synth, const Choice& choice);

    uint8_t bank_[kMidiChannels] = {};
    std::map<Choice, int> shadows_;
    int next_ = kMidiChannels;
};

}  // namespace zl::midi
