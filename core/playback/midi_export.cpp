#include "core/playback/midi_export.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "core/base/vb_math.h"

namespace zl::midiexport {
namespace {

constexpr int32_t kMaxNumBytes = 64 * 1024 * 1024;
constexpr int kMaxDrumInstrument = 127 + 93;  // key 127

// A byte buffer that starts at the requested capacity and grows by doubling;
// every event first makes room for its largest size, then writes raw bytes.
class ByteWriter {
public:
    explicit ByteWriter(int32_t capacity) {
        out_.resize(std::max<int32_t>(capacity, 64));
        data_ = out_.data();
    }

    // Room for `n` more bytes.
    void need(qsizetype n) {
        if (used_ + n <= out_.size()) return;
        out_.resize(std::max(used_ + n, out_.size() * 2));
        data_ = out_.data();
    }
    // Writes without a check: only after need().
    void raw(uint8_t b) { data_[used_++] = static_cast<char>(b); }
    void raw3(uint8_t a, uint8_t b, uint8_t c) {
        raw(a);
        raw(b);
        raw(c);
    }
    void rawVarLen(uint32_t v) {  // up to 5 bytes
        if (v < 0x80) {
            raw(static_cast<uint8_t>(v));
            return;
        }
        uint8_t groups[5];
        int n = 0;
        do {
            groups[n++] = static_cast<uint8_t>(v & 0x7F);
            v >>= 7;
        } while (v != 0);
        while (n > 1) raw(static_cast<uint8_t>(groups[--n] | 0x80));
        raw(groups[0]);
    }

    void put(std::initializer_list<uint8_t> bytes) {
        need(static_cast<qsizetype>(bytes.size()));
        for (uint8_t b : bytes) raw(b);
    }
    void text(const char* s) {
        const qsizetype n = static_cast<qsizetype>(std::strlen(s));
        need(n);
        for (; *s; ++s) raw(static_cast<uint8_t>(*s));
    }
    void varLen(uint32_t v) {
        need(5);
        rawVarLen(v);
    }
    void be32At(qsizetype at, uint32_t v) {
        char* p = data_ + at;
        p[0] = static_cast<char>(v >> 24);
        p[1] = static_cast<char>(v >> 16);
        p[2] = static_cast<char>(v >> 8);
        p[3] = static_cast<char>(v);
    }
    qsizetype size() const { return used_; }
    QByteArray take() {
        out_.resize(used_);
        return std::move(out_);
    }

private:
    QByteArray out_;
    char* data_ = nullptr;
    qsizetype used_ = 0;
};

// A note cell as the export reads it: -1 for anything that is not a note of
// rows 0..127, which makes every note a key the file can hold.
int16_t exportCell(int16_t v) {
    if (v < 0) return kEmptyNote;
    return CellRow(v) < kNoteRows ? v : kEmptyNote;
}

uint8_t clampData(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 127)); }

// One voice of a track chunk: the track's own notes or one chord tone.
struct Voice {
    int16_t previous = kEmptyNote;
    // The note-on written last and not yet ended, so its note-off names the
    // key and channel that are really sounding.
    bool on = false;
    uint8_t onKey = 0;
    uint8_t onChannel = 0;
};

// The events of one score track chunk.
class TrackWriter {
public:
    TrackWriter(ByteWriter& out, int track) : out_(out), track_(track) {}

    // Delta time of the event at `column` (later events there carry 0),
    // with room for the event after it.
    void delta(int64_t column) {
        out_.need(8);
        out_.rawVarLen(static_cast<uint32_t>((column - lastEventColumn_) * kTicksPerColumn));
        lastEventColumn_ = column;
    }

    // The root's instrument step: a program change, or percussion mode.
    void instrument(int64_t column, int16_t instrument) {
        if (instrument == lastInstrument_) return;
        if (instrument >= 0 && instrument < kFirstPercussionSound) {
            delta(column);
            out_.raw(static_cast<uint8_t>(0xC0 + track_));
            out_.raw(static_cast<uint8_t>(instrument));
            percussion_ = false;
        } else if (instrument >= kFirstPercussionSound && instrument <= kMaxDrumInstrument) {
            percussion_ = true;
            drumKey_ = static_cast<uint8_t>(DrumKeyOfSound(instrument));
        }
        // Any other value names no instrument: nothing changes.
    }
    void rememberInstrument(int16_t instrument) {
        if (instrument >= 0 && instrument <= kMaxDrumInstrument) lastInstrument_ = instrument;
    }

    bool percussion() const { return percussion_; }

    // A cell of a voice goes by the track rules: a new onset ends the
    // sounding note and starts its own, an empty cell ends it, a held cell
    // continues. The ending half comes first for every voice of a column.
    void endFor(Voice& voice, int64_t column, int16_t v) {
        const int16_t p = voice.previous;
        if (IsNoteCell(p) && (v == kEmptyNote || IsOnset(v))) {
            delta(column);
            noteOff(voice, p);
        }
    }
    // The starting half; the cell then becomes the voice's previous one.
    void startFor(Voice& voice, int64_t column, int16_t v, uint8_t velocity) {
        if (IsOnset(v)) {
            delta(column);
            noteOn(voice, v, velocity);
        }
        voice.previous = v;
    }

    void end(int64_t usedColumns) {
        delta(usedColumns + 1);
        out_.raw3(0xFF, 0x2F, 0x00);
    }

private:
    void noteOn(Voice& voice, int16_t v, uint8_t velocity) {
        const uint8_t channel = percussion_ ? kPercussionChannel : static_cast<uint8_t>(track_);
        const uint8_t key = percussion_ ? drumKey_ : static_cast<uint8_t>(KeyOfRow(CellRow(v)));
        out_.raw3(static_cast<uint8_t>(0x90 + channel), key, velocity);
        voice.on = true;
        voice.onKey = key;
        voice.onChannel = channel;
    }
    void noteOff(Voice& voice, int16_t p) {
        uint8_t channel = voice.onChannel;
        uint8_t key = voice.onKey;
        if (!voice.on) {  // a run that began on a held cell: name its own key
            channel = percussion_ ? kPercussionChannel : static_cast<uint8_t>(track_);
            key = percussion_ ? drumKey_ : static_cast<uint8_t>(KeyOfRow(CellRow(p)));
        }
        out_.raw3(static_cast<uint8_t>(0x80 + channel), key, 0x00);
        voice.on = false;
    }

    ByteWriter& out_;
    int track_;
    int64_t lastEventColumn_ = 0;
    int16_t lastInstrument_ = -1;
    bool percussion_ = false;
    uint8_t drumKey_ = 0;
};

// The chord types' offsets, copied once so the per-column lookup is inline.
const std::array<ChordOffsets, ChordTypes.size()>& chordOffsets() {
    static const auto table = [] {
        std::array<ChordOffsets, ChordTypes.size()> t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = ChordTypes[i].offsets;
        return t;
    }();
    return table;
}

// The chord tone cells of one column: for each of the three tones, a cell of
// the root's kind on the tone's row, or -1 where the tone does not sound.
// Marks 1..7 name chord types; 0 and any other value add nothing.
std::array<int16_t, 3> chordToneCells(int16_t root, int16_t mark) {
    std::array<int16_t, 3> cells{kEmptyNote, kEmptyNote, kEmptyNote};
    if (!IsNoteCell(root) || mark < 1 || mark >= static_cast<int>(ChordTypes.size())) return cells;
    const ChordOffsets& offsets = chordOffsets()[static_cast<std::size_t>(mark)];
    const int rootKey = KeyOfRow(CellRow(root));
    for (std::size_t j = 0; j < cells.size(); ++j) {
        const int offset = offsets[j];
        // The first tone always sounds; the others only for an upward interval.
        if (j > 0 && offset <= 0) continue;
        const int key = rootKey + offset;
        if (key < 0 || key > 127) continue;
        const int row = RowOfKey(key);
        cells[j] = static_cast<int16_t>(IsHeld(root) ? HeldValue(row) : row);
    }
    return cells;
}

// A chord tone's velocity: the root's stored velocity times 0.65, rounded
// half to even, as a data byte.
uint8_t toneVelocity(int16_t velocity) {
    static const auto table = [] {
        std::array<uint8_t, 128> t{};
        for (int v = 0; v < 128; ++v) t[static_cast<std::size_t>(v)] = clampData(VbToInteger<int64_t>(v * kChordToneVelocityFactor).value_or(0));
        return t;
    }();
    if (velocity >= 0 && velocity < 128) return table[static_cast<std::size_t>(velocity)];
    return clampData(VbToInteger<int64_t>(velocity * kChordToneVelocityFactor).value_or(0));
}

void writeHeaderAndTempoTrack(ByteWriter& out, int tempo, int beats) {
    out.text("MThd");
    out.put({0, 0, 0, 6, 0, 1, 0, kTrackChunks, 0, kTicksPerQuarter});
    out.text("MTrk");
    out.put({0, 0, 0, 0x13});
    const auto t = TempoBytes(tempo);
    out.put({0x00, 0xFF, 0x51, 0x03, t[0], t[1], t[2]});
    out.put({0x00, 0xFF, 0x58, 0x04, 0x04, TimeSignaturePower(beats), 0x18, 0x08});
    out.put({0x00, 0xFF, 0x2F, 0x00});
}

// A cell of one grid row, or the grid's empty value outside it.
int16_t cellAt(std::span<const int16_t> row, int64_t c, int16_t empty) {
    return c < static_cast<int64_t>(row.size()) ? row[static_cast<std::size_t>(c)] : empty;
}

void writeScoreTrack(ByteWriter& out, const ScoreModel& model, int t, bool hidden, int32_t used) {
    TrackWriter track(out, t);
    if (!hidden) {
        const bool chords = t < kMelodicTrackCount && t <= model.ChordTracksInUse;
        const auto notes = model.NoteArray.row(t);
        const auto instruments = model.InstrumentArray.row(t);
        const auto velocities = model.VolumeArray.row(t);
        const auto marks = model.ChordArray.row(t + 1);
        const int16_t defaultVelocity = model.VolumeArray.emptyValue();
        Voice root;
        std::array<Voice, 3> tones;
        const std::array<int16_t, 3> noTones{kEmptyNote, kEmptyNote, kEmptyNote};
        for (int64_t c = 0; c <= used; ++c) {
            const int16_t v = exportCell(cellAt(notes, c, kEmptyNote));
            const int16_t velocity = IsOnset(v) ? cellAt(velocities, EffectColumn(c), defaultVelocity) : 0;
            const int16_t instrument = IsOnset(v) ? cellAt(instruments, c, 0) : 0;
            if (IsOnset(v)) track.instrument(c, instrument);
            // Tones sound only with a melodic root, as the live player does.
            const int16_t mark = !chords || track.percussion() ? 0 : cellAt(marks, EffectColumn(c), 0);
            const auto toneCells = chords ? chordToneCells(v, mark) : noTones;

            // Every note that ends in this column ends before any starts: a
            // chord tone ending on the key the next root starts on must not
            // cut that root.
            track.endFor(root, c, v);
            if (chords)
                for (std::size_t j = 0; j < tones.size(); ++j) track.endFor(tones[j], c, toneCells[j]);

            track.startFor(root, c, v, clampData(velocity));
            if (IsOnset(v)) track.rememberInstrument(instrument);
            if (!chords) continue;
            const uint8_t tonesVelocity = IsOnset(v) ? toneVelocity(velocity) : 0;
            for (std::size_t j = 0; j < tones.size(); ++j) track.startFor(tones[j], c, toneCells[j], tonesVelocity);
        }
    }
    track.end(used);
}

}  // namespace

std::array<uint8_t, 3> TempoBytes(int tempo) {
    const int64_t microseconds = 60'000'000 / std::max(tempo, 4);
    return {static_cast<uint8_t>(microseconds >> 16), static_cast<uint8_t>(microseconds >> 8),
            static_cast<uint8_t>(microseconds)};
}

uint8_t TimeSignaturePower(int beatsPerMeasure) {
    if (beatsPerMeasure >= 16) return 4;
    if (beatsPerMeasure >= 8) return 3;
    return 2;
}

int32_t NumBytesFromSetting(const QString& text) {
    const auto v = CLng(text);
    if (!v || *v < 1 || *v > kMaxNumBytes) return kDefaultNumBytes;
    return *v;
}

void AppendVarLen(QByteArray& out, uint32_t value) {
    ByteWriter w(8);
    w.varLen(value);
    out.append(w.take());
}

ExportResult ExportMidi(ScoreModel& model, const TrackHideFlags& hidden, int32_t numBytes) {
    ExportResult result;
    result.numBytes = numBytes;
    ByteWriter out(std::clamp(numBytes, 1, kMaxNumBytes));
    writeHeaderAndTempoTrack(out, model.Tempo, model.MeasureBeats);
    result.usedColumns = ComputeSongLength(model, hidden);
    for (int t = 0; t < kTrackCount; ++t) {
        out.text("MTrk");
        const qsizetype lengthAt = out.size();
        out.put({0, 0, 0, 0});
        writeScoreTrack(out, model, t, hidden[static_cast<std::size_t>(t)], result.usedColumns);
        out.be32At(lengthAt, static_cast<uint32_t>(out.size() - lengthAt - 4));
        // The setting remembers a size that holds this song next time.
        if (out.size() > result.numBytes) {
            result.numBytes = static_cast<int32_t>(std::min<qsizetype>(out.size() + 1000, std::numeric_limits<int32_t>::max()));
            result.numBytesGrew = true;
        }
    }
    result.bytes = out.take();
    return result;
}

}  // namespace zl::midiexport
