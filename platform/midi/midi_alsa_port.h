#pragma once
// MIDI devices 1..n: the ALSA sequencer ports other programs and hardware
// offer for writing (a synthesizer, a USB keyboard's MIDI in). Listed only
// when /dev/snd/seq exists. The kernel's "Midi Through" ports echo to nobody
// in particular, so they go last: device 1 is then a real instrument when
// there is one.
//
// A port may be opened more than once; each opening gets its own source port
// in our sequencer client, connected to the destination.
#include "platform/midi/midi_device.h"

#include <memory>
#include <string>
#include <vector>

namespace zl::midi {

struct AlsaPortInfo {
    int client = 0;
    int port = 0;
    std::string clientName;
    std::string portName;
};

bool IsMidiThrough(const AlsaPortInfo& info);

// Keeps the sequencer's order but moves the Midi Through ports to the end.
std::vector<AlsaPortInfo> OrderAlsaPorts(std::vector<AlsaPortInfo> ports);

// Writable, subscribable ports of other clients, ordered as above. Empty
// without /dev/snd/seq or when the sequencer cannot be opened.
std::vector<AlsaPortInfo> ListAlsaOutputPorts();

// Our sequencer client is opened with the first opening and closed when the
// last opening is closed or destroyed.
std::unique_ptr<MidiOutDevice> MakeAlsaPortDevice(AlsaPortInfo info);

}  // namespace zl::midi
