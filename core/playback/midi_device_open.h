#pragma once
// How the main window opens the one MIDI output: from a device number, with
// the fall-backs to the next device and to the mapper, and the program change
// that tells the output it is freshly ours.
#include <cstdint>
#include <functional>

#include <QString>

#include "platform/midi/midi_out.h"

namespace zl::mididevice {

// Program change to program 0 on MIDI channel 10.
inline constexpr uint32_t kDrumProgramChange = 0xC9;

// The numbers "Devices" may hold: those whose device-list row (the number
// + 1) is a 16-bit list position. Numbers below -1 name no device but are
// kept, as the fall-backs to the mapper start from them; the bounds keep
// "the next device" and the list row from overflowing.
inline constexpr int32_t kFirstDeviceId = -32768;
inline constexpr int32_t kLastDeviceId = 32766;

// Reads "Devices" into `field` when the text is a whole number in
// kFirstDeviceId..kLastDeviceId; otherwise the field keeps its value, as for
// any setting that cannot be converted. True when the field was written.
bool StoreDeviceId(int32_t& field, const QString& text);

struct Output {
    int32_t& handle;      // the one shared output handle
    int32_t& lastResult;  // result of the last reset, close or open
};

// Reset, close, then open `deviceId`; on success send the drum program change.
// On failure try `deviceId` + 1 once (opened and closed again), `deviceId`
// again, and finally the mapper, calling `selectMapperRow` so the device list
// shows (and stores) the mapper — that list's handler opens the mapper itself.
// A failure with a device number of 9 or more leaves the output closed.
void OpenWithFallbacks(Output out, int32_t deviceId, const std::function<void()>& selectMapperRow);

// What every activation of the main window does: close without a reset and
// open `deviceId`; on success the drum program change, on failure the next
// device number without it (none after the largest number). Returns true
// when the first opening worked.
bool ReopenOnActivate(Output out, int32_t deviceId);

}  // namespace zl::mididevice
