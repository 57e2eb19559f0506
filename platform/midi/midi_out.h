#pragma once
// MIDI output in the shape the windows use: numbered devices, a handle per
// opening, packed short messages (status + data1 * 256 + data2 * 65536) and
// the usual multimedia result codes.
//
// Devices: 0 is the built-in General MIDI synthesizer (listed only when a
// soundfont is installed), 1..n are ALSA sequencer output ports, and -1 (the
// mapper) reaches the built-in synthesizer (device 0, whatever it is; it
// fails with MMSYSERR_BADDEVICEID when there is no device at all).
//
// Every call may come from any thread (the layer serialises them); sends to
// the built-in synthesizer only queue the event and return at once, once a
// program they choose has its samples read. ShutdownMidiOut waits for a send
// still reading them on another thread.
//
// Handles: never 0 and not reused (the counter wraps only after 2^31
// openings); a closed handle is invalid and every call
// on it returns MMSYSERR_INVALHANDLE and does nothing. A failed open leaves
// *handle as it was. A device may be opened by several handles at once.
//
// Data bytes: a velocity, controller value or pressure outside 0..127 is
// clamped; a message with a key, controller number or program outside 0..127,
// a status below 0x80 or a system status (0xF0..0xFF) is dropped and the call
// returns MMSYSERR_INVALPARAM (midi_message.h).
//
// Test seams, read from the environment when the device list is first built:
//   ZEMBRIO_MIDI_LOG=<file>   every device becomes a logging device that
//                             appends one line per call to <file>
//   ZEMBRIO_MIDI_DEVICES=none no devices at all
//   ZEMBRIO_MIDI_DEVICES=<n>  exactly n logging devices (with the log set)
//   ZEMBRIO_SF2_DIR=<folder>  where the soundfont is looked for instead of
//                             /usr/share/sounds/sf2
// and, when the audio output starts, ZEMBRIO_AUDIO=none (audio_bus.h).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace zl::midi {
class DeliveryClock;
struct Withdrawal;
}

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
// Sends at once, after whatever timed message of any handle was already due;
// a note-off drops the handle's queued note-ons of its channel and key (the
// note was let go before it sounded).
MMRESULT midiOutShortMsg(HMIDIOUT handle, uint32_t message);
// The same message, sent when the steady clock reaches `due` by the layer's
// delivery thread (midi_delivery.h); a time already passed sends it at once.
// It is checked now and the result says so, as midiOutShortMsg's does.
// midiOutReset and midiOutClose drop what the handle has queued, so nothing
// handed over before them sounds after them (a reset sends first what was
// already due). `tag` (not 0) marks it for midiOutWithdraw.
MMRESULT midiOutShortMsgAt(HMIDIOUT handle, uint32_t message, std::chrono::steady_clock::time_point due,
                           uint64_t tag = 0);
// Takes back the handle's timed messages marked with a tag in
// firstTag..lastTag that have not been sent yet. *result (when given) lists,
// tag by tag, the messages taken back and those a note-off sent at once had
// dropped before they sounded; every other message of those tags was sent to
// the device. A sender that marks each message with a tag of its own learns
// exactly which have sounded.
MMRESULT midiOutWithdraw(HMIDIOUT handle, uint64_t firstTag, uint64_t lastTag, midi::Withdrawal* result);
// All notes off and sustain off on all 16 channels; programs are kept.
MMRESULT midiOutReset(HMIDIOUT handle);
MMRESULT midiOutClose(HMIDIOUT handle);

// Packs a short message the way the windows do.
constexpr uint32_t PackShortMsg(int status, int data1, int data2) {
    return static_cast<uint32_t>(status + data1 * 256 + data2 * 65536);
}

// Closes every handle, stops the built-in synthesizer and the audio output
// and joins their threads. The program's exit path calls it; it also runs by
// itself when the process exits. A later call of the API starts afresh.
void ShutdownMidiOut();

// Forgets the device list and every open handle (as ShutdownMidiOut, so the
// audio output's environment is read again too), then re-reads the
// environment seams. For tests only.
void ResetMidiOutForTesting();

// Shuts the layer down and makes its delivery thread read and sleep on
// `clock` (the steady clock again with nullptr). For tests only.
void SetMidiDeliveryClockForTesting(std::shared_ptr<midi::DeliveryClock> clock);

}  // namespace zl::winmm
