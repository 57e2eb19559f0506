#pragma once
// What every score file fuzz run checks after reading arbitrary bytes: the
// grids keep their size, saving what was read and reading it back gives the
// same file, and the MIDI export of it is a well-formed Standard MIDI File
// in which every note that starts also ends. A broken promise traps, so
// libFuzzer reports the input.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/playback/midi_export.h"
#include "core/playback/score_file.h"
#include "core/score/score_model.h"

namespace zl::fuzz {

inline void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The score every run starts from: the shortest song, so runs are fast and
// values easily land beyond its end.
inline const ScoreModel& startScore() {
    static const ScoreModel m = [] {
        ScoreModel s;
        s.SongLength = kMinSongLength;
        AllocateScore(s);
        s.ChordTracksInUse = 8;
        return s;
    }();
    return m;
}

inline uint32_t be(const QByteArray& b, qsizetype at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// Walks one track chunk's events; traps on running status, a data byte of
// 128 or more, a missing end of track or a note left sounding.
inline void checkTrackEvents(const QByteArray& f, qsizetype at, qsizetype end) {
    static thread_local int on[16][128];
    std::memset(on, 0, sizeof on);
    int sounding = 0;
    bool ended = false;
    while (at < end) {
        check(!ended);
        int n = 0;
        uint8_t b = 0;
        do {
            check(at < end && ++n <= 4);
            b = static_cast<uint8_t>(f[at++]);
        } while (b & 0x80);
        check(at < end);
        const uint8_t status = static_cast<uint8_t>(f[at++]);
        check(status >= 0x80);
        if (status == 0xFF) {
            check(at + 2 <= end);
            const uint8_t type = static_cast<uint8_t>(f[at]);
            const uint8_t len = static_cast<uint8_t>(f[at + 1]);
            at += 2 + len;
            ended = type == 0x2F;
            continue;
        }
        const int kind = status & 0xF0;
        const int size = kind == 0xC0 ? 1 : 2;
        check(kind == 0x80 || kind == 0x90 || kind == 0xC0);
        check(at + size <= end);
        for (int i = 0; i < size; ++i) check(static_cast<uint8_t>(f[at + i]) < 0x80);
        const int ch = status & 0x0F;
        const int key = static_cast<uint8_t>(f[at]);
        if (kind == 0x90 && f[at + 1] != 0) {
            ++on[ch][key];
            ++sounding;
        }
        if (kind == 0x80 && on[ch][key] > 0) {
            --on[ch][key];
            --sounding;
        }
        at += size;
    }
    check(ended && at == end && sounding == 0);
}

inline void checkMidiFile(const QByteArray& f) {
    check(f.size() >= 14 && f.startsWith("MThd") && be(f, 4, 4) == 6 && be(f, 8, 2) == 1);
    check(be(f, 10, 2) == static_cast<uint32_t>(midiexport::kTrackChunks) && be(f, 12, 2) == 48);
    qsizetype at = 14;
    int chunks = 0;
    while (at < f.size()) {
        check(at + 8 <= f.size() && f.mid(at, 4) == "MTrk");
        const qsizetype len = be(f, at + 4, 4);
        check(at + 8 + len <= f.size());
        checkTrackEvents(f, at + 8, at + 8 + len);
        at += 8 + len;
        ++chunks;
    }
    check(chunks == midiexport::kTrackChunks);
}

// Reads the input with one reader and checks everything above.
inline void runReader(const uint8_t* data, size_t size, scorefile::Layout layout) {
    ScoreModel m = startScore();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    scorefile::ReadScore(bytes, m, layout);
    check(m.NoteArray.columns() == m.SongLength + 1 && m.VolumeArray.columns() == m.SongLength + 1);
    check(m.Tempo <= scorefile::kMaxTempo);

    // Saving what was read and reading that back changes nothing.
    const QByteArray saved = scorefile::WriteScore(m);
    ScoreModel again = m;
    scorefile::ReadScore(saved, again, scorefile::Layout::Full);
    check(scorefile::WriteScore(again) == saved);

    // Whatever the cells hold, the export is a valid file. The input's first
    // byte picks the hidden tracks and the beats per measure.
    TrackHideFlags hidden{};
    const uint8_t pick = size > 0 ? data[0] : 0;
    for (int t = 0; t < kTrackCount; ++t) hidden[static_cast<std::size_t>(t)] = ((pick >> (t % 8)) & 1) && t % 3 == 0;
    again.MeasureBeats = static_cast<int16_t>(static_cast<int8_t>(pick));
    checkMidiFile(midiexport::ExportMidi(again, hidden, 64).bytes);
}

}  // namespace zl::fuzz
