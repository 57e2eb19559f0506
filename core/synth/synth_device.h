#pragma once
// The keyboard synthesizer's MIDI output and start-up values: how it opens
// the program's one output (from "Devices", default -1: the built-in
// synthesizer on a machine without MIDI hardware) with its single fall-back
// to the next device number, and the stored settings it reads at load, each
// validated so that nothing read can divide by zero or leave its range.
#include <QString>
#include <cstdint>

#include "platform/midi/midi_out.h"

namespace zl::synth {

// Program change 0 on MIDI channel 10, sent after the output is opened.
inline constexpr uint32_t kPercussionProgramChange = 0xC9;

struct OutputSlot {
    int32_t& handle;      // the program's one output handle
    int32_t& lastResult;  // result of the last open
};

// Close the output, open `deviceId`; when that fails close again and open
// `deviceId` + 1 (its result is not looked at). True when the first open
// worked.
bool OpenWithNextDeviceFallback(OutputSlot out, int32_t deviceId);
// At load: the opening above, then the percussion program change whatever
// happened.
bool OpenAtStartup(OutputSlot out, int32_t deviceId);
// From the device list: the opening above, the program change only when the
// first open worked.
bool OpenChosenDevice(OutputSlot out, int32_t deviceId);

// "Devices" for the synthesizer: a whole number the device list can show,
// else -1 (the built-in synthesizer).
inline constexpr int32_t kDefaultSynthDevice = -1;
int32_t DeviceIdFromSetting(const QString& text);

// "Volume": 0..127, else 127.
int16_t VolumeFromSetting(const QString& text);

// The keyboard's natural width in twips, written into the window's hidden
// box at load and divided into the window's width at every resize. The box's
// text is validated when read: a text that is not a number of at least one
// key's width (a zero, an empty text) stands for the natural width.
inline constexpr double kNaturalKeyboardWidthTwips = 8325;
double NaturalWidthFromText(const QString& text);
// The scale passed to the key layout: window width / natural width.
float KeyScaleFor(double windowWidthTwips, const QString& naturalWidthText);

}  // namespace zl::synth
