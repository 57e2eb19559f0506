#pragma once
// What every score file fuzz run checks after reading arbitrary bytes into a
// song whose length the input chooses: the grids keep their size, reading
// the bytes piece by piece from a device loads the same, saving what was
// read and reading it back gives the same file (for songs of the short
// lengths), and the MIDI export of it is a well-formed Standard MIDI File in
// which every note that starts also ends. A broken promise traps, so
// libFuzzer reports the input.
#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "core/playback/midi_export.h"
#include "core/playback/score_file.h"
#include "core/score/score_model.h"
#include "tests/support/trickle_device.h"

namespace zl::fuzz {

inline void check(bool ok) {
    if (!ok) __builtin_trap();
}

// The score a run starts from, `songLength` columns long. The last few made
// are kept: building a long one costs more than a whole run.
inline const ScoreModel& startScore(int32_t songLength) {
    static std::map<int32_t, ScoreModel> made;
    if (const auto found = made.find(songLength); found != made.end()) return found->second;
    if (made.size() >= 8) made.erase(made.begin());
    ScoreModel& m = made[songLength];
    m.SongLength = songLength;
    AllocateScore(m);
    m.ChordTracksInUse = 8;
    return m;
}

// The number of fields of the file's longest line: columns past it (and the
// one after it, where a last note's effects go) hold only the start score's
// empty cells, so a longer song shows nothing new and only costs time.
inline int64_t longestLineFields(const QByteArray& file) {
    int64_t longest = 0, fields = 1;
    for (const char c : file) {
        if (c == ',') {
            ++fields;
        } else if (c == '\n' || c == '\r') {
            longest = std::max(longest, fields);
            fields = 1;
        }
    }
    return std::max(longest, fields);
}

// The input's last two bytes choose the song length, so long songs are read
// and exported too; the bytes before them are the file. Below 0xF000 the
// value gives a short song (128..kShortLongest columns: values easily land
// beyond the end); from 0xF000 up it spreads over every length range up to
// the longest song, 0xFFFF giving exactly kMaxSongLength. The song is then
// cut to two columns past the file's longest line (never below
// kMinSongLength), so a run costs what its file holds: a long song is
// reached by a file with a line that long.
//
// A song costs in proportion to its length (one of the longest length, a
// thousand runs of the shortest), and nearly every input mutated from a
// long one asks for the same length again. So an input asking for a song n
// times kFullRunLongest columns gets it only when a hash of its bytes falls
// in the lowest n-th of its range; the others are read into a song of
// kFullRunLongest columns, which tries the reader on lines longer than the
// song. An input
// then costs on average about two runs of that length, however long its
// song, and every length is still reached. (A seed that must reach one, such
// as the last column, has blanks after its last number so that its hash
// takes it there.)
//
// Bit 10 of the value, which the short lengths do not use, also asks for the
// round trip (saving what was read and reading it back): the saved file
// holds every section at the song's full length, reading it costs up to a
// hundred times reading the input, and half the runs then keep the time for
// the input itself. Only songs of the short lengths are saved; the score
// file tests save and read back songs of many lengths up to the longest.
// (A seed file thus reads as a file cut by two bytes.)
inline constexpr int32_t kShortLongest = kMinSongLength + 1023;
inline constexpr int32_t kFullRunLongest = 2 * kMinSongLength;

struct FuzzInput {
    int32_t songLength = kMinSongLength;
    bool roundTrip = true;
    QByteArray file;
};

// FNV-1a over every byte: any mutation gives another value.
inline uint32_t inputHash(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

inline FuzzInput splitInput(const uint8_t* data, size_t size) {
    FuzzInput in;
    const size_t inputSize = size;
    if (size >= 2) {
        const uint32_t pick = (static_cast<uint32_t>(data[size - 2]) << 8) | data[size - 1];
        constexpr uint32_t kLongFrom = 0xF000;
        constexpr uint32_t kLongSteps = 0xFFFF - kLongFrom;
        in.songLength = pick < kLongFrom
                            ? kMinSongLength + static_cast<int32_t>(pick % 1024)
                            : kMinSongLength + static_cast<int32_t>(static_cast<uint64_t>(pick - kLongFrom) *
                                                                     (kMaxSongLength - kMinSongLength) / kLongSteps);
        in.roundTrip = (pick & 0x400) != 0;
        size -= 2;
    }
    in.file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const int64_t needed = longestLineFields(in.file) + 2;
    in.songLength = static_cast<int32_t>(std::max<int64_t>(kMinSongLength, std::min<int64_t>(in.songLength, needed)));
    if (in.songLength > kFullRunLongest) {
        const uint32_t times = static_cast<uint32_t>((in.songLength + kFullRunLongest - 1) / kFullRunLongest);
        // The hash's high bits pick: its low bits follow the last bytes too closely.
        if ((static_cast<uint64_t>(inputHash(data, inputSize)) * times) >> 32 != 0) in.songLength = kFullRunLongest;
    }
    in.roundTrip = in.roundTrip && in.songLength <= kShortLongest;
    return in;
}

// The flags every score target runs with unless its own command line says
// otherwise (a later flag wins). A run costs what its song holds: a song of
// the longest length costs a thousand times a short one, so the inputs kept
// because they ran long (the seed that reaches the last column among them)
// would take most of the fuzzing time if they were picked as often as the
// rest, although most of their mutants run short. Weighting each
// input's turn by its run time keeps them in the corpus and mutated while
// the short songs, where most of the reader's paths are, get most turns.
inline void addDefaultFlags(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char scaleByTime[] = "-entropic_scale_per_exec_time=1";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), scaleByTime);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

inline bool sameLoad(const ScoreModel& a, const ScoreModel& b) {
    return a.NoteArray == b.NoteArray && a.InstrumentArray == b.InstrumentArray && a.ChordArray == b.ChordArray &&
           a.VolumeArray == b.VolumeArray && a.ModulationArray == b.ModulationArray && a.PanArray == b.PanArray &&
           a.ReverbArray == b.ReverbArray && a.ChorusArray == b.ChorusArray && a.Tempo == b.Tempo &&
           a.TrackInstrument == b.TrackInstrument && a.TrackUsed == b.TrackUsed;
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
    const FuzzInput in = splitInput(data, size);
    // The three scores of a run are kept from run to run: assigning a score
    // of the same length reuses their memory, which keeps long songs fast.
    static ScoreModel m, streamed, again;
    m = startScore(in.songLength);
    const scorefile::ReadResult read = scorefile::ReadScore(in.file, m, layout);
    check(m.NoteArray.columns() == m.SongLength + 1 && m.VolumeArray.columns() == m.SongLength + 1);
    check(m.Tempo <= scorefile::kMaxTempo);

    // Read from a device in pieces (their size picked by the input's first
    // byte), the same bytes load the same score.
    const uint8_t pick = size > 0 ? data[0] : 0;
    {
        constexpr qint64 kPieces[] = {1, 2, 3, 5, 64, 4096, 1 << 20};
        streamed = startScore(in.songLength);
        testing::Trickle device(in.file, kPieces[pick % std::size(kPieces)]);
        const scorefile::ReadResult streamedRead = scorefile::ReadScore(device, streamed, layout, in.file.size());
        check(sameLoad(m, streamed) && streamedRead.linesRead == read.linesRead &&
              streamedRead.sectionsRead == read.sectionsRead);
    }

    // Saving what was read and reading that back changes nothing.
    ScoreModel* exported = &m;
    if (in.roundTrip) {
        const QByteArray saved = scorefile::WriteScore(m);
        again = m;
        scorefile::ReadScore(saved, again, scorefile::Layout::Full);
        check(scorefile::WriteScore(again) == saved);
        exported = &again;
    }

    // Whatever the cells hold, the export is a valid file. The input's first
    // byte picks the hidden tracks and the beats per measure.
    TrackHideFlags hidden{};
    for (int t = 0; t < kTrackCount; ++t) hidden[static_cast<std::size_t>(t)] = ((pick >> (t % 8)) & 1) && t % 3 == 0;
    exported->MeasureBeats = static_cast<int16_t>(static_cast<int8_t>(pick));
    checkMidiFile(midiexport::ExportMidi(*exported, hidden, 64).bytes);
}

}  // namespace zl::fuzz
