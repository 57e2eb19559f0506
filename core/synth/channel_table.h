#pragma once
// The keyboard synthesizer's side of the channel table (Shared().ChannelTable):
// the sixteen start-up records and the messages that put them on the output,
// the values its sound sliders compute from the knob's fraction f (0 at the
// track's start, 1 at its end), and what the sliders store and send.
//
// The table itself lives in the shared state; the Setup toolbar keeps its
// own entries 0..12 there too.
#include <QString>
#include <array>
#include <cstdint>

#include "core/score/score_grid.h"
#include "core/score/score_model.h"
#include "core/score/shared_state.h"
#include "core/synth/synth_output.h"

namespace zl::synth {

using ChannelTableArray = CheckedArray<ChannelRecord, kTableSize>;

// The instrument each channel starts with when the synthesizer loads.
struct ChannelDefault {
    const char* name;
    int16_t program;
};
extern const std::array<ChannelDefault, 16> kChannelDefaults;

// The channel volume sent at start-up: 100, although the records read 127.
inline constexpr int kStartVolumeSent = 100;

// Fills all sixteen records (names, programs, volume 127, pan 64, the rest 0)
// and sends, channel after channel, the program change and controllers 7
// (100), 10 (64), 91, 93, 1 and 64 (all 0): seven messages a channel.
void InitChannelTable(ChannelTableArray& table, const SynthOutput& out);

// ---- slider values from the fraction f = d / R (0..1)
int16_t ChannelFromFraction(double f);  // Int(8 f): 0..8
int16_t EffectFromFraction(double f);   // Int(127 f): 0..127
int16_t PanShownFromFraction(double f); // Int(128 f) - 64: -64..64
int16_t VolumeFromFraction(double f);   // Int(127 f): 0..127
// Where a knob stands for a volume or effect value 0..127: the middle of
// the stretch that gives it (an end for a value outside).
double FractionFromVolume(int value);

// " Ch " and the channel counted from 1 as two digits: " Ch 01" .. " Ch 09".
QString ChannelCaption(int16_t channel);

// The controllers of the four effect sliders.
enum class Effect { Chorus, Modulation, Pan, Reverb };
int ControllerOf(Effect e);

// Stores a shown effect value (for pan: -64..64, stored + 64) into the
// channel's record and sends the controller on that channel. The stored pan
// may reach 128; the message carries at most 127. A channel outside the
// table changes and sends nothing.
void ApplyEffect(ChannelTableArray& table, int16_t channel, Effect e, int shownValue, const SynthOutput& out);
// The volume slider: the record's Volume and controller 7.
void ApplyVolume(ChannelTableArray& table, int16_t channel, int16_t volume, const SynthOutput& out);

// The four effect labels of a channel, as shown: pan minus 64.
struct EffectTexts {
    QString pan, reverb, chorus, modulation;
};
EffectTexts EffectTextsOf(const ChannelTableArray& table, int16_t channel);

}  // namespace zl::synth
