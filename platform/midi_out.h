#pragma once
// MIDI output in the shape the windows use: numbered devices, a handle per
// opening, packed short messages (status + data1 * 256 + data2 * 65536) and
// the usual multimedia result codes.
//
// Devices: 0 is the built-in General MIDI synthesizer (listed only when a
// soundfont is installed), 1..n are ALSA sequencer output ports, and -1 (the
// mapper) reaches the built-in synthesizer.
//
// Test seams, read from the environment when the device list is first built:
//   ZEMBRIO_MIDI_LOG=<file>   every device becomes a logging device that
//                             appends one line per call to <file>
//   ZEMBRIO_MIDI_DEVICES=none no devices at all
//   ZEMBRIO_MIDI_DEVICES=<n>  exactly n logging devices (with the log set)
#include <cstdint>
#include <string>

namespace zl::winmm {

using MMRESULT = uint32_t;
using HMIDIOUT = int32_t;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_NOTENABLED = 3;
inline constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_NOMEM = 7;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT MIDIERR_NODEVICE = 68;

inline constexpr int32_t MIDI_MAPPER = -1;

uint32_t midiOutGetNumDevs();
// The device's name; MMSYSERR_BADDEVICEID for an id outside -1..n-1.
MMRESULT midiOutGetDevCapsA(int32_t deviceId, std::string& name);
// Opens a device into *handle (handles are never 0). No callback is used.
MMRESULT midiOutOpen(HMIDIOUT* handle, int32_t deviceId);
MMRESULT midiOutShortMsg(HMIDIOUT handle, uint32_t message);
// All notes off and sustain off on all 16 channels; programs are kept.
MMRESULT midiOutReset(HMIDIOUT handle);
MMRESULT midiOutClose(HMIDIOUT handle);

// Packs a short message the way the windows do.
constexpr uint32_t PackShortMsg(int status, int data1, int data2) {
    return static_cast<uint32_t>(status + data1 * 256 + data2 * 65536);
}

// Forgets the device list and every open handle, then re-reads the
// environment seams. For tests only.
void ResetMidiOutForTesting();

}  // namespace zl::winmm
