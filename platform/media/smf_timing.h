#pragma once
// The timing of a Standard MIDI File: its division, its tempo map and the
// tick of its last event, from which the media player gives the file's
// length in milliseconds and finds the tick of a start time. Reads any bytes
// without reading out of bounds: a chunk or event that runs past the end
// ends its track where it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zl::audio {

struct SmfTiming {
    int division = 96;             // ticks per quarter note (metrical files)
    double msPerTickSmpte = 0;     // > 0 for time-code files, where ticks have a fixed length
    struct Tempo {
        int64_t tick;
        int64_t usPerQuarter;
    };
    std::vector<Tempo> tempos;     // sorted by tick
    int64_t lastTick = 0;
    // A chunk other than "MTrk" comes before the header's number of tracks
    // was found. The synthesizer's file player loops for good on some such
    // files, so the media player does not hand them to it.
    bool foreignChunkAmongTracks = false;

    double MsAtTick(int64_t tick) const;
    int64_t TickAtMs(double ms) const;
    double LengthMs() const { return MsAtTick(lastTick); }
};

// Empty when the bytes do not begin with a valid "MThd" header.
std::optional<SmfTiming> ReadSmfTiming(const uint8_t* data, size_t size);

}  // namespace zl::audio
