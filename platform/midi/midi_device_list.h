#pragma once
// The numbered MIDI output devices, as the environment asks for them:
//
//   normally                  0 = the built-in synthesizer (when a soundfont
//                             is installed), then the ALSA sequencer ports
//   ZEMBRIO_MIDI_DEVICES=none no devices at all (even the mapper fails)
//   ZEMBRIO_MIDI_LOG=<file>   logging devices in place of the real ones: with
//                             ZEMBRIO_MIDI_DEVICES=<n>, n devices named
//                             "Logging device <i>"; otherwise the real list's
//                             names, and at least one device
#include "platform/midi/midi_device.h"

#include <memory>
#include <vector>

namespace zl::midi {

std::vector<std::unique_ptr<MidiOutDevice>> BuildDeviceList();

}  // namespace zl::midi
