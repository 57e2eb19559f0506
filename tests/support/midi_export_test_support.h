#pragma once
// A strict reader of the exported files for the tests: chunks by their
// length fields, events with absolute ticks, and a failure for anything a
// Standard MIDI File may not hold (running status, data bytes of 128 and
// above, a chunk running past the file).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zl::testing {

// Bytes from a text of hexadecimal pairs: "00 C0 18".
inline QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

inline uint32_t BigEndian(const QByteArray& b, qsizetype at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b.at(at + i));
    return v;
}

struct MidiFileParts {
    bool ok = false;
    int format = -1;
    int declaredTracks = -1;
    int division = -1;
    std::vector<QByteArray> tracks;  // each chunk's event bytes
};

inline MidiFileParts SplitChunks(const QByteArray& file) {
    MidiFileParts out;
    if (file.size() < 14 || !file.startsWith("MThd") || BigEndian(file, 4, 4) != 6) return out;
    out.format = static_cast<int>(BigEndian(file, 8, 2));
    out.declaredTracks = static_cast<int>(BigEndian(file, 10, 2));
    out.division = static_cast<int>(BigEndian(file, 12, 2));
    qsizetype at = 14;
    while (at < file.size()) {
        if (at + 8 > file.size() || file.mid(at, 4) != "MTrk") return out;
        const qsizetype len = BigEndian(file, at + 4, 4);
        if (at + 8 + len > file.size()) return out;
        out.tracks.push_back(file.mid(at + 8, len));
        at += 8 + len;
    }
    out.ok = true;
    return out;
}

struct MidiEvent {
    int64_t tick = 0;
    uint8_t status = 0;  // 0xFF for a meta event
    uint8_t a = 0;       // data 1 (meta: type)
    uint8_t b = 0;       // data 2
    bool operator==(const MidiEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const MidiEvent& e) {
    return os << "{" << e.tick << " " << std::hex << int(e.status) << " " << int(e.a) << " " << int(e.b)
              << std::dec << "}";
}

// The events of one chunk. Adds a test failure for anything malformed.
inline std::vector<MidiEvent> ParseEvents(const QByteArray& chunk) {
    std::vector<MidiEvent> events;
    qsizetype i = 0;
    int64_t tick = 0;
    auto byte = [&](void) -> int {
        if (i >= chunk.size()) {
            ADD_FAILURE() << "event runs past its chunk";
            return -1;
        }
        return static_cast<uint8_t>(chunk.at(i++));
    };
    while (i < chunk.size()) {
        uint32_t delta = 0;
        int b = 0;
        int n = 0;
        do {
            b = byte();
            if (b < 0) return events;
            delta = (delta << 7) | (b & 0x7F);
            if (++n > 4) {
                ADD_FAILURE() << "delta time longer than 4 bytes";
                return events;
            }
        } while (b & 0x80);
        tick += delta;
        MidiEvent e;
        e.tick = tick;
        const int status = byte();
        if (status < 0x80) {
            ADD_FAILURE() << "running status or bad status byte at " << i - 1;
            return events;
        }
        e.status = static_cast<uint8_t>(status);
        if (status == 0xFF) {
            e.a = static_cast<uint8_t>(byte());
            const int len = byte();
            for (int k = 0; k < len; ++k) byte();
        } else {
            const int kind = status & 0xF0;
            const int d1 = byte();
            if (d1 < 0 || d1 > 127) ADD_FAILURE() << "data byte " << d1;
            e.a = static_cast<uint8_t>(d1);
            if (kind != 0xC0 && kind != 0xD0) {
                const int d2 = byte();
                if (d2 < 0 || d2 > 127) ADD_FAILURE() << "data byte " << d2;
                e.b = static_cast<uint8_t>(d2);
            }
        }
        events.push_back(e);
    }
    if (events.empty() || events.back().status != 0xFF || events.back().a != 0x2F)
        ADD_FAILURE() << "chunk does not end with end of track";
    return events;
}

// Note-ons still sounding at the end of the chunk (by channel and key):
// every note-on must be ended by a note-off of its channel and key.
inline int HangingNotes(const std::vector<MidiEvent>& events) {
    int on[16][128] = {};
    for (const MidiEvent& e : events) {
        const int kind = e.status & 0xF0;
        const int ch = e.status & 0x0F;
        if (kind == 0x90 && e.b > 0) ++on[ch][e.a];
        if (kind == 0x80 && on[ch][e.a] > 0) --on[ch][e.a];
    }
    int hanging = 0;
    for (auto& ch : on)
        for (int k : ch) hanging += k;
    return hanging;
}

}  // namespace zl::testing
