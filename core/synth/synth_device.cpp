/*
 * Opens the synthesizer's MIDI output through the winmm wrappers, writing the handle and the open
 * result back through OutputSlot's references. Also parses the device, volume and keyboard-width
 * settings, each with a fall-back value.
 */
#include "core/synth/synth_device.h"

#include <cmath>

#include "core/base/vb_math.h"
#include "core/playback/midi_device_open.h"
#include "core/synth/key_layout.h"

namespace zl::synth {

bool OpenWithNextDeviceFallback(OutputSlot out, int32_t deviceId) {
    // Closes whatever the handle holds before opening again.
    winmm::midiOutClose(out.handle);
    out.lastResult = static_cast<int32_t>(winmm::midiOutOpen(&out.handle, deviceId));
    // A result of 0 is a successful open; any other value takes the fall-back.
    if (out.lastResult == 0) return true;
    winmm::midiOutClose(out.handle);
    // The next number never runs past the last one the list can show.
    if (deviceId < mididevice::kLastDeviceId) winmm::midiOutOpen(&out.handle, deviceId + 1);
    return false;
}

bool OpenAtStartup(OutputSlot out, int32_t deviceId) {
    const bool first = OpenWithNextDeviceFallback(out, deviceId);
    winmm::midiOutShortMsg(out.handle, kPercussionProgramChange);
    return first;
}

bool OpenChosenDevice(OutputSlot out, int32_t deviceId) {
    const bool first = OpenWithNextDeviceFallback(out, deviceId);
    if (first) winmm::midiOutShortMsg(out.handle, kPercussionProgramChange);
    return first;
}

int32_t DeviceIdFromSetting(const QString& text) {
    int32_t id = kDefaultSynthDevice;
    mididevice::StoreDeviceId(id, text);
    return id;
}

int16_t VolumeFromSetting(const QString& text) {
    const auto v = CInt(text);
    // Unparsable or out-of-range text gives full volume, so "200" and "-1" both yield 127.
    return v && *v >= 0 && *v <= 127 ? *v : int16_t{127};
}

double NaturalWidthFromText(const QString& text) {
    const auto v = CDbl(text);
    // Anything narrower than one white key cannot be the keyboard's width.
    if (!v || !std::isfinite(*v) || *v < kWhiteKeyWidthTwips) return kNaturalKeyboardWidthTwips;
    return *v;
}

float KeyScaleFor(double windowWidthTwips, const QString& naturalWidthText) {
    // For example, a 16650-twip window with the text "8325" gives a scale of 2.0. The text "0"
    // falls back to 8325.
    return static_cast<float>(windowWidthTwips / NaturalWidthFromText(naturalWidthText));
}

}  // namespace zl::synth
