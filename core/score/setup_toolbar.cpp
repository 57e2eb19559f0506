/*
 * Holds the Setup toolbar's rules as plain functions over numbers, the ScoreModel and the channel
 * record table. Knob fractions go through Fraction before any scaling, and setting texts go
 * through WholeInRange, which falls back to a default. Each score writer uses FillRow, which stops
 * at SongLength or at the end of the grid, whichever comes first. The channel functions change
 * ChannelRecord fields and, only when a SendFn is given, send packed short messages built by
 * ControllerMessage and ProgramMessage.
 */
#include "core/score/setup_toolbar.h"

#include <algorithm>
#include <cmath>

#include "core/base/vb_math.h"
#include "platform/midi/midi_out.h"

namespace zl::setupbar {

namespace {

constexpr int kControlChange = 0xB0;
constexpr int kProgramChange = 0xC0;
constexpr int kResetVolume = 100;
constexpr int kPanOffset = 64;

// Knob fractions come from the slider's geometry; a value outside 0..1
// cannot happen there, but nothing here may leave the slider's range.
double Fraction(double f) { return std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0); }

// Every column of one row of a grid, as far as both the song and the grid go.
void FillRow(Grid& grid, int64_t row, int32_t songLength, int16_t value) {
    // The loop stops at the first column outside the grid, so a grid shorter than SongLength + 1
    // is filled only as far as it goes; a value that does not fit a cell is skipped cell by cell.
    for (int64_t c = 0; c <= songLength && grid.contains(row, c); ++c) grid.set(row, c, value);
}

}  // namespace

// Example: f = 0.5 gives 62.5, which rounds half to even to 62, and 62 x 4 = 248; f = 1 gives 500.
int TempoFromFraction(double f) { return static_cast<int>(VbRound(125 * Fraction(f))) * 4; }
// Example: f = 0.99 gives Int(11.88) + 4 = 15; only f = 1 reaches 16.
int BeatsFromFraction(double f) { return static_cast<int>(VbInt(12 * Fraction(f))) + 4; }
// Example: beats 10 gives 6.5 / 12, about 0.542, and BeatsFromFraction maps that back to Int(6.5)
// + 4 = 10.
double FractionFromBeats(int beats) { return std::clamp((beats - 4 + 0.5) / 12.0, 0.0, 1.0); }
int ZeroTo127FromFraction(double f) { return static_cast<int>(VbInt(127 * Fraction(f))); }
// f = 0 gives -64 and f = 1 gives 128 - 64 = 64, the top value that ApplyEffect stores as 128.
int PanFromFraction(double f) { return static_cast<int>(VbInt(128 * Fraction(f))) - kPanOffset; }

std::optional<int16_t> RescaledTempo(int16_t tempo, int16_t oldBeats, double newBeats) {
    if (tempo <= 0 || oldBeats == 0) return std::nullopt;
    // Example: tempo 120 going from 4 to 3 beats gives 3 / 4 x 120 = 90; a result beyond 16 bits
    // makes VbToInteger give no value.
    return VbToInteger<int16_t>(VbRound(newBeats / oldBeats * tempo));
}

int32_t SongLengthAfter(double total, double step, int sign) {
    // Any sign other than a negative one adds. Example: total 1000, step 50, sign -1 gives 950.
    return ClampSongLength(sign < 0 ? total - step : total + step);
}

namespace {

std::optional<int16_t> WholeInRange(const QString& text, int16_t low, int16_t high) {
    const auto v = CDbl(text);
    if (!v) return std::nullopt;
    // Rounding comes before the range check, so "4.5" reads as 4 (half to even), while "16.6"
    // rounds to 17 and is rejected.
    const auto n = VbToInteger<int16_t>(VbRound(*v));
    if (!n || *n < low || *n > high) return std::nullopt;
    return n;
}

}  // namespace

int16_t BeatsFromSetting(const QString& text) { return WholeInRange(text, 4, 16).value_or(4); }
int16_t RowHeightFromSetting(const QString& text) { return WholeInRange(text, 2, 16).value_or(8); }
int16_t GuidesFromSetting(const QString& text) { return WholeInRange(text, 0, 1).value_or(1); }

std::optional<ChordOffsets> ChordRowOffsets(int row) {
    if (row < 0 || row >= static_cast<int>(kChordRows.size())) return std::nullopt;
    return kChordRows[static_cast<std::size_t>(row)].offsets;
}

// The mark matches the main window's chord type index: row 1 (offsets 3, 7, 12) gives mark 2, and
// ChordTypes[2] has the same offsets.
int16_t ChordRowMark(int row) { return ChordRowOffsets(row) ? static_cast<int16_t>(row + 1) : int16_t{0}; }

void WriteChordMarks(ScoreModel& model, int track, int16_t mark) {
    // Only melodic tracks 0..7 are written, so only chord rows 1..8 change.
    if (track < 0 || track >= kMelodicTrackCount) return;
    FillRow(model.ChordArray, track + 1, model.SongLength, mark);
}

void FillTrackVelocity(ScoreModel& model, int track, int16_t velocity) {
    if (track < 0 || track >= kTrackCount) return;
    FillRow(model.VolumeArray, track, model.SongLength, velocity);
}

uint32_t ControllerMessage(int channel, int controller, int value) {
    return winmm::PackShortMsg(kControlChange + channel, controller, value);
}

uint32_t ProgramMessage(int channel, int program) { return winmm::PackShortMsg(kProgramChange + channel, program, 0); }

void ResetChannels(CheckedArray<ChannelRecord, kTableSize>& table, int16_t instrument, int16_t drumSound,
                   const SendFn& send) {
    for (int t = 0; t < kTrackCount; ++t) {
        // The non-const find counts as a score write on every call, so a reset moves the score
        // revision even though it changes only the channel table.
        ChannelRecord* r = table.find(t);
        if (!r) continue;
        r->Program = t < kMelodicTrackCount ? instrument : drumSound;
        r->Volume = kResetVolume;
        r->Pan = kCentrePan;
        r->Reverb = r->Chorus = r->Modulation = r->Sustain = r->Mute = 0;
        if (!send) continue;
        // The percussion channels are sent the melodic program too: their
        // notes sound on channel 10 anyway.
        send(ProgramMessage(t, instrument));
        send(ControllerMessage(t, kPan, kCentrePan));
        send(ControllerMessage(t, kReverb, 0));
        send(ControllerMessage(t, kChorus, 0));
        send(ControllerMessage(t, kModulation, 0));
    }
}

void CopyChannelEffects(ScoreModel& model, int channel, const ChannelRecord& record) {
    if (channel < 0 || channel >= kTrackCount) return;
    FillRow(model.ModulationArray, channel, model.SongLength, record.Modulation);
    FillRow(model.PanArray, channel, model.SongLength, record.Pan);
    FillRow(model.ReverbArray, channel, model.SongLength, record.Reverb);
    FillRow(model.ChorusArray, channel, model.SongLength, record.Chorus);
}

namespace {

// The column where the track's first note starts; 0 on a track without one.
int64_t firstNoteStart(const ScoreModel& model, int track) {
    for (int64_t c = 0; c <= model.SongLength && model.NoteArray.contains(track, c); ++c) {
        const int16_t v = model.NoteArray.get(track, c);
        if (v >= 0 && v < kHeldOffset) return c;
    }
    return 0;
}

}  // namespace

void TakeSongEffects(CheckedArray<ChannelRecord, kTableSize>& table, const ScoreModel& model) {
    for (int t = 0; t < kTrackCount; ++t) {
        ChannelRecord* r = table.find(t);
        if (!r) continue;
        // The effect column is one after the onset. A track with no onset reads column 1, and a
        // column outside a grid reads that grid's empty value, for example pan 64.
        const int64_t column = firstNoteStart(model, t) + 1;
        r->Modulation = model.ModulationArray.get(t, column);
        r->Pan = model.PanArray.get(t, column);
        r->Reverb = model.ReverbArray.get(t, column);
        r->Chorus = model.ChorusArray.get(t, column);
    }
}

void ApplyEffect(ChannelRecord& record, int channel, int controller, int shown, const SendFn& send) {
    int16_t* field = nullptr;
    // Pan is shifted by 64, so shown -64..64 is stored as 0..128; the other three controllers
    // store the shown value as it is.
    int stored = shown;
    switch (controller) {
        case kModulation: field = &record.Modulation; break;
        case kPan: field = &record.Pan; stored = shown + kPanOffset; break;
        case kReverb: field = &record.Reverb; break;
        case kChorus: field = &record.Chorus; break;
        default: return;
    }
    // When StoreInt16 reports failure nothing is sent; otherwise the controller carries the stored
    // value, not the shown one.
    if (!StoreInt16(*field, stored)) return;
    if (send) send(ControllerMessage(channel, controller, *field));
}

}  // namespace zl::setupbar
