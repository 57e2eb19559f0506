#pragma once
// Decoding of packed MIDI short messages (status + data1 * 256 + data2 *
// 65536) into the bytes a device receives, and the logging device's line
// format.
//
// The windows pack whatever value they hold, so a data byte may be out of
// range: velocities, controller values and pressure are clamped to 0..127;
// a key, controller number or program outside 0..127 makes the message
// meaningless and it is dropped. Bits above data2 mean data2 itself was out
// of range: below 0 when the packed value is negative, above 127 otherwise.
#include <cstdint>
#include <optional>
#include <string>

namespace zl::midi {

struct ShortMessage {
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;

    int Kind() const { return status & 0xF0; }
    int Channel() const { return status & 0x0F; }
    bool operator==(const ShortMessage&) const = default;
};

// The message a device should receive, or nothing when it is dropped (status
// below 0x80, system messages 0xF0..0xFF, an out-of-range key, controller
// number or program). Program change and channel pressure carry one data
// byte; their data2 is always 0.
std::optional<ShortMessage> DecodeShortMsg(uint32_t packed);

// The one rule for what starts and what ends a note, everywhere a message is
// tracked (the play's record of sounding keys, the output, its delivery
// queue, the ALSA port): a note-on with a velocity above 0 starts one; a
// note-off, or a note-on with velocity 0, ends one. A packed message is read
// as the device receives it (DecodeShortMsg); one that is dropped is neither.
bool IsNoteOn(const ShortMessage& m);
bool IsNoteOff(const ShortMessage& m);
bool IsNoteOn(uint32_t packed);
bool IsNoteOff(uint32_t packed);

// "<seconds with 6 decimals> <what>\n", e.g. "12.345678 short 90 3C 64\n".
std::string LogLine(double seconds, const std::string& what);
std::string LogShort(const ShortMessage& m);  // "short 90 3C 64"

}  // namespace zl::midi
