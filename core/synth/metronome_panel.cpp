#include "core/synth/metronome_panel.h"

#include "core/base/vb_math.h"

namespace zl::metro {
namespace {

constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;
// Beat b sounds kClickKeys[b] and silences kClickKeys[b - 1]; beat 1
// silences the key of beat 4.
constexpr int kClickKeys[kLampCount + 1] = {72, 54, 64, 70, 72};

bool IsKey(int key) { return key >= 0 && key <= 127; }

uint32_t Pack(int status, int key, int velocity) {
    return static_cast<uint32_t>(status + kClickChannel + key * 256 + velocity * 65536);
}

}  // namespace

LampColours LampsForBeat(int32_t beat) {
    LampColours lamps{kFirstLampResting, kLampResting, kLampResting, kLampResting};
    if (beat == 1) lamps[0] = kFirstLampLit;
    if (beat >= 2 && beat <= kLampCount) lamps[beat - 1] = kLampLit;
    return lamps;
}

std::vector<uint32_t> ClickMessages(int32_t beat, int transpose) {
    std::vector<uint32_t> out;
    if (beat < 1 || beat > kLampCount) return out;
    const int off = kClickKeys[beat - 1] + transpose;
    const int on = kClickKeys[beat] + transpose;
    if (IsKey(off)) out.push_back(Pack(kNoteOff, off, 0));
    if (IsKey(on)) out.push_back(Pack(kNoteOn, on, kClickVelocity));
    return out;
}

void SetTempoFromText(int32_t& beatsPerMinute, const QString& text) { StoreInt32(beatsPerMinute, Num(text)); }

bool TempoTextAllowed(const QString& text) {
    // Digits alone: a text that merely starts with a number ("90 bpm"), or
    // none ("abc", "-", ""), would read as a tempo the box does not show.
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    bool ok = false;
    const int tempo = text.toInt(&ok);
    return ok && tempo <= kMaxTempo;
}

}  // namespace zl::metro
