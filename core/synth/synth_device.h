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

// The window's rectangle at load, in twips: stored values where they read as
// numbers, else width screen - 200, height screen - 400, left 100, top 200;
// a width below 0.3 x the screen's, or a height below `leastHeightTwips`
// (the least the window can be used at: a window a few pixels high shows
// neither its title strip nor the Composer button that brings the hidden
// main window back), moves the window to 500, 500 with the screen's size
// less 1000 each way, and `rescued` says the four values must be stored at
// once.
struct SynthPlacement {
    float left = 0, top = 0, width = 0, height = 0;
    bool rescued = false;
};
struct StoredPlacement {
    QString left, top, width, height;  // empty when the setting is missing
};
SynthPlacement PlacementFromSettings(const StoredPlacement& stored, double screenWidthTwips,
                                     double screenHeightTwips, double leastHeightTwips);

}  // namespace zl::synth
