#pragma once
// What the synthesizer's metronome panel does with a beat, without widgets:
// the colours of its four lamps and the click tone it sends.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace zl::metro {

// Colours as red + green * 256 + blue * 65536.
inline constexpr uint32_t kFirstLampResting = 32768;  // dark green
inline constexpr uint32_t kLampResting = 128;         // dark red
inline constexpr uint32_t kFirstLampLit = 65280;      // green
inline constexpr uint32_t kLampLit = 255;             // red
inline constexpr int kLampCount = 4;

using LampColours = std::array<uint32_t, kLampCount>;

// All lamps at rest, then lamp beat - 1 lit (beats outside 1..4 light none).
LampColours LampsForBeat(int32_t beat);

// The click tone's channel (the fifteenth) and velocity.
inline constexpr int kClickChannel = 14;
inline constexpr int kClickVelocity = 100;

// The packed messages of beat 1..4's click: the note-off of the previous
// beat's key, then the note-on of this beat's (keys 54, 64, 70, 72 plus
// `transpose`). A key outside 0..127 is not sent; other beats send nothing.
std::vector<uint32_t> ClickMessages(int32_t beat, int transpose);

// The tempo the panel's value box sets when the metronome is switched on: the
// number the text starts with (0 when none), rounded. A number that does not
// fit 32 bits leaves `beatsPerMinute` unchanged.
void SetTempoFromText(int32_t& beatsPerMinute, const QString& text);

// The value box takes what the tempo slider can show: a whole number of
// digits alone, 0..kMaxTempo. Anything else (a sign, letters, blanks, a
// fraction, an empty box) is refused, so switching on never reads a tempo
// the box does not show.
inline constexpr int kMaxTempo = 300;
bool TempoTextAllowed(const QString& text);

}  // namespace zl::metro
