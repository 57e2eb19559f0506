/*
 * Turns a packed 32-bit short message into the bytes a device receives, and formats log lines. The
 * note tests on a packed value decode it first, so a message the decoder drops counts as neither a
 * note-on nor a note-off.
 */
#include "platform/midi/midi_message.h"

#include <cstdio>

namespace zl::midi {
namespace {

uint8_t Clamp7(int value) { return static_cast<uint8_t>(value < 0 ? 0 : value > 127 ? 127 : value); }

}  // namespace

// A note-on with velocity 0 ends a note: 90 3C 00 is a note-off for key 3C, not a note-on.
bool IsNoteOn(const ShortMessage& m) { return m.Kind() == 0x90 && m.data2 > 0; }
bool IsNoteOff(const ShortMessage& m) { return m.Kind() == 0x80 || (m.Kind() == 0x90 && m.data2 == 0); }

bool IsNoteOn(uint32_t packed) {
    const auto m = DecodeShortMsg(packed);
    return m && IsNoteOn(*m);
}

bool IsNoteOff(uint32_t packed) {
    const auto m = DecodeShortMsg(packed);
    return m && IsNoteOff(*m);
}

std::optional<ShortMessage> DecodeShortMsg(uint32_t packed) {
    const int status = static_cast<int>(packed & 0xFF);
    const int d1 = static_cast<int>((packed >> 8) & 0xFF);
    int d2 = static_cast<int>((packed >> 16) & 0xFF);
    // Any bit above data2 pushes d2 out of range so Clamp7 picks an edge: 0x01007F90 gives d2 128,
    // clamped to 127; a negative packed value gives -1, clamped to 0.
    if ((packed >> 24) != 0) d2 = static_cast<int32_t>(packed) < 0 ? -1 : 128;
    if (status < 0x80 || status >= 0xF0) return std::nullopt;

    ShortMessage m;
    m.status = static_cast<uint8_t>(status);
    switch (status & 0xF0) {
        case 0x80:  // note off: key, velocity
        case 0x90:  // note on: key, velocity
        case 0xA0:  // key pressure: key, pressure
        case 0xB0:  // controller: number, value
            // A key or controller number above 127 drops the whole message, while the second byte
            // is only clamped.
            if (d1 > 127) return std::nullopt;
            m.data1 = static_cast<uint8_t>(d1);
            m.data2 = Clamp7(d2);
            return m;
        case 0xC0:  // program change: program
            if (d1 > 127) return std::nullopt;
            m.data1 = static_cast<uint8_t>(d1);
            return m;
        case 0xD0:  // channel pressure: pressure
            // Channel pressure clamps its one byte instead of dropping the message; data2 stays 0.
            m.data1 = Clamp7(d1);
            return m;
        // Pitch bend clamps both halves: 0x0000FFE0 gives data1 127 and data2 0.
        default:  // 0xE0 pitch bend: low 7 bits, high 7 bits
            m.data1 = Clamp7(d1);
            m.data2 = Clamp7(d2);
            return m;
    }
}

std::string LogLine(double seconds, const std::string& what) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%.6f ", seconds);
    return stamp + what + "\n";
}

std::string LogShort(const ShortMessage& m) {
    char text[32];
    // Each byte prints as two upper-case hex digits, so the text is always 14 characters.
    std::snprintf(text, sizeof text, "short %02X %02X %02X", m.status, m.data1, m.data2);
    return text;
}

}  // namespace zl::midi
