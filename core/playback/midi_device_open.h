#pragma once
// How the main window opens the one MIDI output: from a device number, with
// the fall-backs to the next device and to the mapper, and the program change
// that tells the output it is freshly ours.
#include <cstdint>
#include <functional>

#include "platform/midi_out.h"

namespace zl::mididevice {

// Program change to program 0 on MIDI channel 10.
inline constexpr uint32_t kDrumProgramChange = 0xC9;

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
// device number without it. Returns true when the first opening worked.
bool ReopenOnActivate(Output out, int32_t deviceId);

}  // namespace zl::mididevice
