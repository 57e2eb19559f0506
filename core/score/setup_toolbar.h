#pragma once
// The Setup toolbar's rules, free of widgets: the values its sliders give for
// a knob position, the tempo that follows a change of the beats per measure,
// the song length after "Add" or "Subt", its chord rows, and what its chord
// boxes, volume slider, channel reset and effect sync write into the score
// and send to the output.
//
// Slider values take f = d / R, the knob's offset over its travel (0..1).
// Values sent go through the output layer, which brings data bytes into
// 0..127; what is stored (channel records, score rows) is kept as computed,
// so the pan slider's bottom stores 128 and sends 127.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/score/score_model.h"
#include "core/score/shared_state.h"

namespace zl::setupbar {

// Tempo slider: Round(125 f) x 4, 0..500 in steps of 4.
int TempoFromFraction(double f);
// Beats-per-measure slider: Int(12 f) + 4, 4..16.
int BeatsFromFraction(double f);
// Where the knob stands for `beats`: the middle of the stretch that gives
// that value (the ends for values outside 4..16).
double FractionFromBeats(int beats);
// Modulation, reverb, chorus and volume sliders: Int(127 f).
int ZeroTo127FromFraction(double f);
// Pan slider as shown: Int(128 f) - 64; stored and sent as shown + 64.
int PanFromFraction(double f);

// The tempo after the beats per measure change from `oldBeats` to
// `newBeats`: Round(newBeats / oldBeats x tempo). Empty (the tempo stays)
// when the tempo is not above 0, `oldBeats` is 0 or the result does not fit
// 16 bits.
std::optional<int16_t> RescaledTempo(int16_t tempo, int16_t oldBeats, double newBeats);

// "Add" (sign +1) and "Subt" (sign -1): Round(total +/- step), kept within
// kMinSongLength..kMaxSongLength so that the views always have columns to
// show and every column fits a 16-bit index.
int32_t SongLengthAfter(double total, double step, int sign);

// The stored beats per measure and row height, validated: outside 4..16 and
// 2..16 (or not a number) they read as 4 and 8. The guides flag reads 0 or
// 1, anything else as 1.
int16_t BeatsFromSetting(const QString& text);
int16_t RowHeightFromSetting(const QString& text);
int16_t GuidesFromSetting(const QString& text);

// The chord rows of the toolbar's chord list: text, offsets into
// ChordIntervals, and the chord mark (the score model's chord type, row + 1).
struct ChordRow {
    const char* text;
    ChordOffsets offsets;
};
inline constexpr std::array<ChordRow, 7> kChordRows{{
    {"Major (4 note chord: 5C 5E 5G 6C )", {4, 7, 12}},
    {"Minor (4 note chord: 5C 5D#  5G 6C )", {3, 7, 12}},
    {"Major 7th (4 note chord: 5C 5E 5G  5B )", {4, 7, 11}},
    {"Minor 7th (4 note chord: 5C 5D# 5G 5A# )", {3, 7, 10}},
    {"Minor 7th -5 (4 note chord: 5C 5D 5F# 5A# )", {3, 6, 10}},
    {"2 Octave combo (2 notes: 5C 4C )", {-12, 0, 0}},
    {"3 Octave combo (3 notes: 5C 4C 6C )", {-12, 12, 0}},
}};
// The row selected when the toolbar loads (Minor).
inline constexpr int kStartChordRow = 1;
std::optional<ChordOffsets> ChordRowOffsets(int row);
// row + 1 for a chord row; 0 (a plain note) for no row or any other index.
int16_t ChordRowMark(int row);

// A chord box: `mark` into every column 0..SongLength of melodic track
// `track`'s chord row (track + 1). Any other track is skipped.
void WriteChordMarks(ScoreModel& model, int track, int16_t mark);
// The volume slider: every column's velocity of `track` becomes `velocity`.
void FillTrackVelocity(ScoreModel& model, int track, int16_t velocity);

// Where the channel messages go: one packed short message each.
using SendFn = std::function<void(uint32_t)>;

// The effect controllers and their numbers.
inline constexpr int kModulation = 1;
inline constexpr int kPan = 10;
inline constexpr int kReverb = 91;
inline constexpr int kChorus = 93;
uint32_t ControllerMessage(int channel, int controller, int value);
uint32_t ProgramMessage(int channel, int program);

// Channels 0..12, one per track: program (the melodic instrument on 0..7,
// the drum sound on 8..12), volume 100, pan 64, no effects, hold or mute; each
// channel is sent the program change to `instrument` and controllers 10 (64),
// 91, 93 and 1 (0), in that order. Names stay; nothing else is sent.
void ResetChannels(CheckedArray<ChannelRecord, kTableSize>& table, int16_t instrument, int16_t drumSound,
                   const SendFn& send);

// The channel's effect settings replace the per-note effect values of its
// whole score row (modulation, pan, reverb and chorus, columns 0..SongLength).
void CopyChannelEffects(ScoreModel& model, int channel, const ChannelRecord& record);

// The effects a song brings become its channels' settings: each channel's
// modulation, pan, reverb and chorus are those of its track's first note
// (kept one column after the note's start, as the score file keeps them;
// column 1 on a track without notes), so that copying the channel back into
// the score keeps the song's values.
void TakeSongEffects(CheckedArray<ChannelRecord, kTableSize>& table, const ScoreModel& model);

// An effect slider's value, as shown, stored into the channel's record (pan
// shown -64..64 is stored + 64) and sent as its controller with the stored
// value. `controller` is one of the four above; any other changes nothing.
void ApplyEffect(ChannelRecord& record, int channel, int controller, int shown, const SendFn& send);

}  // namespace zl::setupbar
