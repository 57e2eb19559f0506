#pragma once
// Reads a program's samples before the render thread needs them, and without
// ever making the render thread wait for the read.
//
// The synthesizer reads a program's samples from the soundfont file when a
// channel first chooses it, and lets them go when no channel holds it any
// more. That read takes tens of milliseconds, far more on a busy disk; made
// on the render thread, it stalls the output: a gap in the sound, and a
// recording of the mix shorter than the play. So the sending side chooses
// each program first on a shadow channel of its own, which no message plays
// on, and the samples stay loaded while the shadow holds the program,
// however often the real channels change.
//
// The library holds the synthesizer's own lock while it reads, and the render
// thread takes that lock to apply each event; so the shadow choice is made
// twice. First on a second synthesizer, the reader, loaded with the same
// soundfont, which nothing plays and nothing else locks: the samples are read
// there, into the library's sample cache, which every synthesizer of the
// process shares. Then on the playing synthesizer, where the choice finds the
// samples in that cache and only the file's header is read again; the
// playing synthesizer is touched only under `playerLock`, which the render
// thread merely tries (it renders the block anyway and applies the events at
// the next one), so the render thread never waits for a read.
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/midi/midi_message.h"

typedef struct _fluid_synth_t fluid_synth_t;

namespace zl::midi {

class ProgramPreloader {
public:
    static constexpr int kMidiChannels = 16;
    // Both synthesizers are made with this many channels: the MIDI channels
    // and, above them, the shadows.
    static constexpr int kSynthChannels = 256;

    // Follows `m` (bank selects and program changes) and reads the program
    // it chooses, if it was not read before. Sending side only.
    void Follow(const ShortMessage& m, fluid_synth_t* reader, fluid_synth_t* player, std::mutex& playerLock);

private:
    // What a channel's program change chooses: a drum kit or a melodic
    // program of a bank.
    using Choice = std::tuple<bool, int, int>;  // drum, bank, program

    int ShadowFor(const Choice& choice);

    uint8_t bank_[kMidiChannels] = {};
    std::map<Choice, int> shadows_;
    int next_ = kMidiChannels;
};

}  // namespace zl::midi
