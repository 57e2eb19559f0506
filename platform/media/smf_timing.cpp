/*
 * Reads a Standard MIDI File's header, then walks each MTrk chunk's events to collect tempo
 * changes and the latest event tick across all tracks. The tempos are sorted and repaired once in
 * ReadSmfTiming, so MsAtTick and TickAtMs only sum constant-tempo segments from tick 0. Time-code
 * files skip the tempo map and use a fixed tick length.
 */
#include "platform/media/smf_timing.h"

#include <algorithm>

namespace zl::audio {
namespace {

constexpr int64_t kDefaultTempo = 500000;  // 120 beats a minute

uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// A variable-length quantity of at most four bytes; false past the end.
bool readVar(const uint8_t*& p, const uint8_t* end, uint32_t& value) {
    value = 0;
    // At most four bytes are read. After a fourth byte with its high bit still set, the value so
    // far is returned as valid. For example, 0x81 0x00 gives 128.
    for (int i = 0; i < 4; ++i) {
        if (p >= end) return false;
        const uint8_t b = *p++;
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) return true;
    }
    return true;
}

// Walks one track's events, collecting tempo changes; returns its last tick.
int64_t readTrack(const uint8_t* p, const uint8_t* end, std::vector<SmfTiming::Tempo>& tempos) {
    int64_t tick = 0;
    uint8_t running = 0;
    while (p < end) {
        uint32_t delta = 0;
        // A delta that runs off the end, or has no status byte after it, ends the track at the
        // last whole event.
        if (!readVar(p, end, delta) || p >= end) break;
        const int64_t at = tick + delta;
        uint8_t status = *p;
        if (status & 0x80) {
            ++p;
        } else if (running) {
            status = running;
        } else {
            break;  // data without a status
        }
        if (status == 0xFF) {
            if (p >= end) break;
            const uint8_t type = *p++;
            uint32_t len = 0;
            if (!readVar(p, end, len) || len > size_t(end - p)) break;
            tick = at;
            // The tempo is three big-endian bytes of microseconds per quarter note. For example,
            // 0x07 0xA1 0x20 gives 500000.
            if (type == 0x51 && len == 3) tempos.push_back({tick, (int64_t(p[0]) << 16) | (p[1] << 8) | p[2]});
            p += len;
            // End of track stops the walk even when bytes follow it.
            if (type == 0x2F) break;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t len = 0;
            if (!readVar(p, end, len) || len > size_t(end - p)) break;
            tick = at;
            p += len;
        } else {
            const int kind = status & 0xF0;
            // Program change and channel pressure carry one data byte. Every other status reaching
            // this branch skips two.
            const size_t size = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (size > size_t(end - p)) break;
            p += size;
            tick = at;
            running = status;
        }
    }
    return tick;
}

}  // namespace

double SmfTiming::MsAtTick(int64_t tick) const {
    if (msPerTickSmpte > 0) return tick * msPerTickSmpte;
    double ms = 0;
    int64_t fromTick = 0;
    int64_t tempo = kDefaultTempo;
    for (const Tempo& t : tempos) {
        // Only tempos before `tick` shape the result. With division 96 and no tempo change, tick
        // 192 gives 192 * 500000 / 1000 / 96 = 1000 ms.
        if (t.tick >= tick) break;
        ms += double(t.tick - fromTick) * tempo / 1000.0 / division;
        fromTick = t.tick;
        tempo = t.usPerQuarter;
    }
    return ms + double(tick - fromTick) * tempo / 1000.0 / division;
}

int64_t SmfTiming::TickAtMs(double ms) const {
    if (ms <= 0) return 0;
    if (msPerTickSmpte > 0) return static_cast<int64_t>(ms / msPerTickSmpte);
    double doneMs = 0;
    int64_t fromTick = 0;
    int64_t tempo = kDefaultTempo;
    for (const Tempo& t : tempos) {
        const double segment = double(t.tick - fromTick) * tempo / 1000.0 / division;
        // The loop stops in the segment holding `ms`. The remainder is converted at that segment's
        // tempo and truncated to a whole tick.
        if (doneMs + segment >= ms) break;
        doneMs += segment;
        fromTick = t.tick;
        tempo = t.usPerQuarter;
    }
    return fromTick + static_cast<int64_t>((ms - doneMs) * 1000.0 * division / double(tempo));
}

std::optional<SmfTiming> ReadSmfTiming(const uint8_t* data, size_t size) {
    if (size < 14 || be32(data) != 0x4D546864 /* MThd */) return std::nullopt;
    const uint32_t headerLen = be32(data + 4);
    if (headerLen < 6 || headerLen > size - 8) return std::nullopt;
    SmfTiming timing;
    const uint16_t division = be16(data + 12);
    if (division & 0x8000) {
        // The high byte is minus the frames per second. For example, 0xE7 gives 25 fps; with 40
        // ticks a frame, each tick is 1 ms.
        const int fps = -static_cast<int8_t>(division >> 8);
        const int perFrame = division & 0xFF;
        if (fps <= 0 || perFrame == 0) return std::nullopt;
        timing.msPerTickSmpte = 1000.0 / ((fps == 29 ? 29.97 : fps) * perFrame);
    } else {
        if (division == 0) return std::nullopt;
        timing.division = division;
    }
    const uint8_t* p = data + 8 + headerLen;
    const uint8_t* end = data + size;
    const int declaredTracks = be16(data + 10);
    int tracks = 0;
    while (end - p >= 8) {
        const uint32_t id = be32(p);
        const uint32_t len = be32(p + 4);
        p += 8;
        // A chunk length past the end is cut to the end of the data.
        const uint8_t* chunkEnd = len > size_t(end - p) ? end : p + len;
        if (id == 0x4D54726B /* MTrk */) {
            timing.lastTick = std::max(timing.lastTick, readTrack(p, chunkEnd, timing.tempos));
            ++tracks;
        } else if (tracks < declaredTracks) {
            timing.foreignChunkAmongTracks = true;
        }
        p = chunkEnd;
    }
    // A stable sort keeps tempos at the same tick in track order, so MsAtTick applies the last of
    // them.
    std::stable_sort(timing.tempos.begin(), timing.tempos.end(),
                     [](const SmfTiming::Tempo& a, const SmfTiming::Tempo& b) { return a.tick < b.tick; });
    for (SmfTiming::Tempo& t : timing.tempos)
        if (t.usPerQuarter <= 0) t.usPerQuarter = kDefaultTempo;
    return timing;
}

}  // namespace zl::audio
