#pragma once
// What the MIDI output layer (midi_out.cpp) dispatches to: a device in the
// numbered list, and one opening of it. Each midiOutOpen makes its own
// MidiOutPort, so a device opened twice keeps the two openings apart.
#include "platform/midi/midi_message.h"
#include "platform/midi/midi_out.h"

#include <memory>
#include <string>

namespace zl::midi {

class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;
    // Messages arrive already decoded and clamped (midi_message.h).
    virtual void Send(const ShortMessage& message) = 0;
    // Readies the port for `message` before it is sent or queued, on the
    // sender's thread without the output layer's lock, so slow work (reading
    // from disk) holds up no delivery. Most ports need nothing.
    virtual void Prepare(const ShortMessage&) {}
    // All notes off and sustain off on all 16 channels; programs are kept.
    virtual void Reset() = 0;
    // An explicit midiOutClose (the destructor alone means the layer was
    // torn down, which a logging device does not record).
    virtual void Close() = 0;
};

class MidiOutDevice {
public:
    virtual ~MidiOutDevice() = default;
    virtual std::string Name() const = 0;
    // `requestedId` is the id the caller gave (-1 for the mapper).
    virtual winmm::MMRESULT Open(int32_t requestedId, std::unique_ptr<MidiOutPort>& port) = 0;
};

}  // namespace zl::midi
