#include "core/playback/midi_export.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <span>

#include "core/base/vb_math.h"
#include "core/playback/chord_tones.h"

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

// A key a track chunk has started and not yet ended: the root's or a chord
// tone's. Its note-off names the key and channel that really sound.
struct Voice {
    bool on = false;
    uint8_t key = 0;
    uint8_t channel = 0;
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

    // The channel a note starting now goes to.
    uint8_t channel() const { return percussion_ ? kPercussionChannel : static_cast<uint8_t>(track_); }

    // The sounding note ends: its root and every tone it struck, and
    // nothing else (a run of held cells after a rest struck nothing).
    void endNote(int64_t column) {
        for (Voice& voice : voices_) {
            if (!voice.on) continue;
            delta(column);
            out_.raw3(static_cast<uint8_t>(0x80 + voice.channel), voice.key, 0x00);
            voice.on = false;
        }
    }

    // A note of onset cell `v` starts: its root, then the chord tones it
    // sounds, as the play strikes them; tones beyond the keys are left out.
    void startNote(int64_t column, int16_t v, uint8_t velocity, const std::optional<chordtones::NoteChord>& chord,
                   uint8_t toneVelocity) {
        const uint8_t ch = channel();
        const int rootKey = percussion_ ? drumKey_ : KeyOfRow(CellRow(v));
        noteOn(voices_[0], column, ch, rootKey, velocity);
        if (!chord) return;
        const auto keys = chordtones::ChordToneKeys(rootKey, chord->intervals);
        for (std::size_t j = 0; j < keys.size(); ++j)
            if (keys[j] && *keys[j] >= 0 && *keys[j] <= 127) noteOn(voices_[j + 1], column, ch, *keys[j], toneVelocity);
    }

    void end(int64_t usedColumns) {
        delta(usedColumns + 1);
        out_.raw3(0xFF, 0x2F, 0x00);
    }

private:
    void noteOn(Voice& voice, int64_t column, uint8_t ch, int key, uint8_t velocity) {
        delta(column);
        voice = {true, static_cast<uint8_t>(key), ch};
        out_.raw3(static_cast<uint8_t>(0x90 + ch), voice.key, velocity);
    }

    ByteWriter& out_;
    int track_;
    int64_t lastEventColumn_ = 0;
    int16_t lastInstrument_ = -1;
    bool percussion_ = false;
    uint8_t drumKey_ = 0;
    std::array<Voice, 4> voices_;  // the root and its three chord tones
};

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

// A track's notes by the play's rules: an onset ends the sounding note and
// starts its own, a rest ends it, a held cell continues it, and a held cell
// after a rest starts nothing. A note's chord tones are the ones the player
// strikes for it (chordtones::ChordOfNote, asked at its onset column) and
// end with it.
void writeScoreTrack(ByteWriter& out, const ScoreModel& model, int t, bool hidden, int32_t used) {
    TrackWriter track(out, t);
    if (!hidden) {
        const auto notes = model.NoteArray.row(t);
        const auto instruments = model.InstrumentArray.row(t);
        const auto velocities = model.VolumeArray.row(t);
        const int16_t defaultVelocity = model.VolumeArray.emptyValue();
        int16_t previous = kEmptyNote;
        for (int64_t c = 0; c <= used; ++c) {
            const int16_t v = exportCell(cellAt(notes, c, kEmptyNote));
            const int16_t instrument = IsOnset(v) ? cellAt(instruments, c, 0) : 0;
            if (IsOnset(v)) track.instrument(c, instrument);
            // Every note that ends in this column ends before any starts: a
            // chord tone ending on the key the next root starts on must not
            // cut that root.
            if (IsNoteCell(previous) && !IsHeld(v)) track.endNote(c);
            if (IsOnset(v)) {
                const int16_t velocity = cellAt(velocities, EffectColumn(c), defaultVelocity);
                // The file holds no history: a mark no chord type has adds nothing.
                const auto chord = chordtones::ChordOfNote(model, t, c, track.channel(), std::nullopt);
                track.startNote(c, v, clampData(velocity), chord, toneVelocity(velocity));
                track.rememberInstrument(instrument);
            }
            previous = v;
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
