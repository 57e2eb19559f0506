/*
 * Fills the synthesizer's channel records from a fixed table of sixteen instruments and sends them
 * to the output. It also converts slider fractions into channel, effect, pan and volume values.
 * Each Apply call writes the record first and then sends the matching controller, so the table and
 * the output agree.
 */
#include "core/synth/channel_table.h"

#include <algorithm>
#include <cmath>

namespace zl::synth {

// Indexed by channel 0..15, the same index that InitChannelTable uses.
const std::array<ChannelDefault, 16> kChannelDefaults{{
    {"Acoustic Grand Piano", 0},
    {"Drawbar Organ", 16},
    {"Nylon Guitar", 24},
    {"Pick Electric Bass", 34},
    {"String Ensemble 1", 48},
    {"Synth Strings 1", 50},
    {"Choir Aahs", 52},
    {"Brass Section", 61},
    {"Lead 1 (square)", 80},
    {"Percussion", 0},
    {"Lead 6 (voice)", 85},
    {"Pad 2 (warm)", 89},
    {"Pad 4 (choir)", 91},
    {"FX 2 (soundtrack)", 97},
    {"Woodblock", 115},
    {"FX 7 (echoes)", 102},
}};

namespace {

// Status bytes take the channel in their low four bits: 0xC0 + 3 is a program change on channel 3.
constexpr int kProgramChange = 0xC0;
constexpr int kController = 0xB0;

int16_t scaled(double f, int range) {
    // Clamping first keeps the result within 0..range. Example: f 0.5 with range 127 gives
    // floor(63.5) = 63, and f 1.2 gives 127.
    return static_cast<int16_t>(std::floor(std::clamp(f, 0.0, 1.0) * range));
}

}  // namespace

void InitChannelTable(ChannelTableArray& table, const SynthOutput& out) {
    for (int ch = 0; ch < 16; ++ch) {
        ChannelRecord& r = *table.find(ch);
        r.Name = QString::fromLatin1(kChannelDefaults[ch].name);
        r.Program = kChannelDefaults[ch].program;
    }
    // Names and programs are all set before the first message goes out.
    for (int ch = 0; ch < 16; ++ch) {
        ChannelRecord& r = *table.find(ch);
        r.Volume = 127;
        r.Pan = 64;
        r.Reverb = r.Chorus = r.Modulation = r.Sustain = r.Mute = 0;
        SendChecked(out, kProgramChange + ch, r.Program);
        SendChecked(out, kController + ch, 7, kStartVolumeSent);
        SendChecked(out, kController + ch, 10, 64);
        SendChecked(out, kController + ch, 91, 0);
        SendChecked(out, kController + ch, 93, 0);
        SendChecked(out, kController + ch, 1, 0);
        SendChecked(out, kController + ch, 64, 0);
    }
}

int16_t ChannelFromFraction(double f) { return scaled(f, 8); }
int16_t EffectFromFraction(double f) { return scaled(f, 127); }
// Example: f 0.5 gives 64 - 64 = 0, and f 1 gives 64.
int16_t PanShownFromFraction(double f) { return static_cast<int16_t>(scaled(f, 128) - 64); }
int16_t VolumeFromFraction(double f) { return scaled(f, 127); }
// Example: value 63 gives 63.5 / 127 = 0.5, which VolumeFromFraction turns back into 63.
double FractionFromVolume(int value) { return std::clamp((value + 0.5) / 127.0, 0.0, 1.0); }

QString ChannelCaption(int16_t channel) {
    return QStringLiteral(" Ch ") + QString::number(channel + 1).rightJustified(2, QLatin1Char('0'));
}

int ControllerOf(Effect e) {
    switch (e) {
        case Effect::Chorus: return 93;
        case Effect::Modulation: return 1;
        case Effect::Pan: return 10;
        case Effect::Reverb: return 91;
    }
    return 1;
}

void ApplyEffect(ChannelTableArray& table, int16_t channel, Effect e, int shownValue, const SynthOutput& out) {
    ChannelRecord* r = table.find(channel);
    if (!r) return;
    // The record keeps pan offset by 64, so a shown -64 is stored and sent as 0.
    const int stored = e == Effect::Pan ? shownValue + 64 : shownValue;
    int16_t* field = nullptr;
    switch (e) {
        case Effect::Chorus: field = &r->Chorus; break;
        case Effect::Modulation: field = &r->Modulation; break;
        case Effect::Pan: field = &r->Pan; break;
        case Effect::Reverb: field = &r->Reverb; break;
    }
    *field = static_cast<int16_t>(std::clamp(stored, -32768, 32767));
    SendChecked(out, kController + channel, ControllerOf(e), stored);
}

void ApplyVolume(ChannelTableArray& table, int16_t channel, int16_t volume, const SynthOutput& out) {
    ChannelRecord* r = table.find(channel);
    if (!r) return;
    r->Volume = volume;
    SendChecked(out, kController + channel, 7, volume);
}

EffectTexts EffectTextsOf(const ChannelTableArray& table, int16_t channel) {
    // Pan is shown as the stored value minus 64, undoing the offset that ApplyEffect adds.
    const ChannelRecord r = table.get(channel);
    return {QString::number(r.Pan - 64), QString::number(r.Reverb), QString::number(r.Chorus),
            QString::number(r.Modulation)};
}

}  // namespace zl::synth
