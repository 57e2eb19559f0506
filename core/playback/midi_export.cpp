#include "core/playback/midi_export.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "core/base/vb_math.h"
#include "core/playback/note_sound.h"

namespace zl::midiexport {
namespace {

constexpr int32_t kMaxNumBytes = 64 * 1024 * 1024;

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
    void bytes(const QByteArray& b) {
        need(b.size());
        std::memcpy(data_ + used_, b.constData(), static_cast<std::size_t>(b.size()));
        used_ += b.size();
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

uint8_t clampData(int64_t v) { return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 127)); }

bool isKey(int key) { return key >= 0 && key <= 127; }

// A key a track chunk has started and not yet ended: the root's or a chord
// tone's. Its note-off names the key and channel that really sound.
struct Voice {
    bool on = false;
    uint8_t key = 0;
    uint8_t channel = 0;
};

// The events of one score track chunk, written into a buffer of its own:
// the play steps through the tracks column by column (the chord intervals
// in force pass from track to track), the file holds them chunk by chunk.
class TrackWriter {
public:
    explicit TrackWriter(int track) : out_(256), track_(track) {}

    // What the play does at one cell of this track (notesound::StepCell):
    // the instrument given (a program change), the sounding note ended, the
    // new note struck with the velocity stored for it.
    void cell(int64_t column, const notesound::CellSound& cell, int16_t velocity) {
        if (cell.instrument && cell.instrument->program) {
            delta(column);
            out_.raw(static_cast<uint8_t>(0xC0 + track_));
            out_.raw(*cell.instrument->program);
        }
        // Every note that ends in this column ends before any starts: a
        // chord tone ending on the key the next root starts on must not cut
        // that root.
        if (cell.endsNote) endNote(column);
        if (cell.note) startNote(column, *cell.note, clampData(velocity), toneVelocity(velocity));
    }

    // The end of the track and the chunk's events, without its header.
    QByteArray finish(int64_t usedColumns) {
        delta(usedColumns + 1);
        out_.raw3(0xFF, 0x2F, 0x00);
        return out_.take();
    }

private:
    // Delta time of the event at `column` (later events there carry 0),
    // with room for the event after it.
    void delta(int64_t column) {
        out_.need(8);
        out_.rawVarLen(static_cast<uint32_t>((column - lastEventColumn_) * kTicksPerColumn));
        lastEventColumn_ = column;
    }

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

    // A note starts: its root, then the chord tones it sounds, as the play
    // strikes them; keys beyond 0..127 are left out, as the play leaves
    // them.
    void startNote(int64_t column, const notesound::NoteSound& note, uint8_t velocity, uint8_t toneVelocity) {
        const auto ch = static_cast<uint8_t>(note.target.channel);
        const int rootKey = note.target.key;
        if (isKey(rootKey)) noteOn(voices_[0], column, ch, rootKey, velocity);
        if (!note.chord) return;
        const auto keys = notesound::ChordToneKeys(rootKey, note.chord->intervals);
        for (std::size_t j = 0; j < keys.size(); ++j)
            if (keys[j] && isKey(*keys[j])) noteOn(voices_[j + 1], column, ch, *keys[j], toneVelocity);
    }

    // A key struck again while it sounds ends first, as the play ends it.
    void noteOn(Voice& voice, int64_t column, uint8_t ch, int key, uint8_t velocity) {
        for (Voice& other : voices_) {
            if (!other.on || other.channel != ch || other.key != key) continue;
            delta(column);
            out_.raw3(static_cast<uint8_t>(0x80 + ch), other.key, 0x00);
            other.on = false;
        }
        delta(column);
        voice = {true, static_cast<uint8_t>(key), ch};
        out_.raw3(static_cast<uint8_t>(0x90 + ch), voice.key, velocity);
    }

    // A chord tone's velocity: the root's stored velocity times 0.65,
    // rounded half to even, as a data byte.
    static uint8_t toneVelocity(int16_t velocity) {
        static const auto table = [] {
            std::array<uint8_t, 128> t{};
            for (int v = 0; v < 128; ++v)
                t[static_cast<std::size_t>(v)] = clampData(VbToInteger<int64_t>(v * kChordToneVelocityFactor).value_or(0));
            return t;
        }();
        if (velocity >= 0 && velocity < 128) return table[static_cast<std::size_t>(velocity)];
        return clampData(VbToInteger<int64_t>(velocity * kChordToneVelocityFactor).value_or(0));
    }

    ByteWriter out_;
    int track_;
    int64_t lastEventColumn_ = 0;
    std::array<Voice, 4> voices_;  // the root and its three chord tones
};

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

// The score tracks' events as a play started now sounds them: column by
// column, each shown track's cell stepped by the player's own rule
// (notesound::StepCell) from the state the play would start with. A hidden
// track holds only its end of track, and changes nothing a shown track
// sounds.
std::array<QByteArray, kTrackCount> scoreTrackEvents(const ScoreModel& model, const TrackHideFlags& hidden,
                                                     notesound::PlayCarry carry, int32_t used) {
    std::vector<TrackWriter> writers;
    writers.reserve(kTrackCount);
    for (int t = 0; t < kTrackCount; ++t) writers.emplace_back(t);
    std::array<int16_t, kTrackCount> previous;
    previous.fill(kEmptyNote);
    for (int64_t c = 0; c <= used; ++c) {
        for (int t = 0; t < kTrackCount; ++t) {
            if (hidden[static_cast<std::size_t>(t)]) continue;
            const notesound::CellSound cell = notesound::StepCell(model, t, c, previous[static_cast<std::size_t>(t)], carry);
            if (cell.instrument || cell.endsNote || cell.note)
                writers[static_cast<std::size_t>(t)].cell(c, cell, model.VolumeArray.get(t, EffectColumn(c)));
            previous[static_cast<std::size_t>(t)] = cell.cell;
        }
    }
    std::array<QByteArray, kTrackCount> events;
    for (int t = 0; t < kTrackCount; ++t) events[static_cast<std::size_t>(t)] = writers[static_cast<std::size_t>(t)].finish(used);
    return events;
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

ExportResult ExportMidi(ScoreModel& model, const TrackHideFlags& hidden, const notesound::PlayCarry& carry,
                        int32_t numBytes) {
    ExportResult result;
    result.numBytes = numBytes;
    ByteWriter out(std::clamp(numBytes, 1, kMaxNumBytes));
    writeHeaderAndTempoTrack(out, model.Tempo, model.MeasureBeats);
    result.usedColumns = ComputeSongLength(model, hidden);
    const auto events = scoreTrackEvents(model, hidden, carry, result.usedColumns);
    for (const QByteArray& chunk : events) {
        out.text("MTrk");
        out.put({static_cast<uint8_t>(chunk.size() >> 24), static_cast<uint8_t>(chunk.size() >> 16),
                 static_cast<uint8_t>(chunk.size() >> 8), static_cast<uint8_t>(chunk.size())});
        out.bytes(chunk);
        // The setting remembers a size that holds this song next time.
        if (out.size() > result.numBytes) {
            result.numBytes = static_cast<int32_t>(std::min<qsizetype>(out.size() + 1000, std::numeric_limits<int32_t>::max()));
            result.numBytesGrew = true;
        }
    }
    result.bytes = out.take();
    return result;
}

ExportResult ExportMidi(ScoreModel& model, const TrackHideFlags& hidden, int32_t numBytes) {
    return ExportMidi(model, hidden, notesound::CarryIntoPlay(model, notesound::kStartIntervals), numBytes);
}

}  // namespace zl::midiexport
