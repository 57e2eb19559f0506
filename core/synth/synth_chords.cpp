#include "core/synth/synth_chords.h"

#include <algorithm>

#include "core/base/delivery_lookahead.h"
#include "core/base/vb_math.h"

namespace zl::synthchords {
namespace {

constexpr int kFirstKeyNote = 36;
constexpr int kKeyCount = 44;
constexpr int kNoteOn = 0x90;
constexpr int kNoteOff = 0x80;
constexpr int kWordScale = 256;
constexpr int kVelocityScale = 65536;
// A release repaints its own key and the fourteen above it, where a chord's
// tones can lie.
constexpr int kRepaintSpan = 15;
constexpr int kStrumStepMs = 10;
constexpr int kLargestStrumValue = 11;
// Where the strum knob rests; only a knob moved right of it lets a release
// reset the output.
constexpr double kStrumKnobRest = 15;
constexpr int kSpaceBar = 32;
const QString kSpaceHeld = QStringLiteral("32");

bool ChordMode(const ChordPanel& p) { return p.spaceBarChords || p.alwaysChords; }

bool ChordCondition(const ChordEnv& env) {
    return env.panel.alwaysChords || (env.panel.spaceBarChords && env.keyboard.spaceChordState == kSpaceHeld);
}

bool Strummed(const ChordEnv& env) { return env.panel.strum || env.keyboard.spaceKeyCode == kSpaceBar; }

int StrumDelayMs(const ChordPanel& p) {
    const double value = VbRound(Num(p.strumValue));
    return static_cast<int>(std::clamp(value, 0.0, double(kLargestStrumValue))) * kStrumStepMs;
}

void SendWord(const ChordEnv& env, int status, int32_t word, int velocity) {
    if (!env.io.Send || !IsSendable(word)) return;
    env.io.Send(static_cast<uint32_t>(status + env.channel + word + velocity * kVelocityScale));
}

void NoteOn(const ChordEnv& env, int32_t word) { SendWord(env, kNoteOn, word, kChordVelocity); }
void NoteOff(const ChordEnv& env, int32_t word) { SendWord(env, kNoteOff, word, 0); }

bool IsKey(int key) { return key >= 0 && key < kKeyCount; }

void PaintSounding(const ChordEnv& env, int key) {
    if (IsKey(key) && env.io.PaintSounding) env.io.PaintSounding(key);
}

void Repaint(const ChordEnv& env, int key) {
    if (IsKey(key) && env.io.Repaint) env.io.Repaint(key);
}

// Note-ons of words[highest] down to words[0], one strum delay apart, so the
// root goes out again last. With timed sends each tone is handed over a
// lookahead (a delay at most) before its time on a grid from the first tone,
// and read then. Ends early when the program quits.
void Strum(const ChordEnv& env, int highest) {
    const int delay = StrumDelayMs(env.panel);
    NoteOn(env, env.words[highest]);
    if (!env.io.SendAt || !env.io.wait.Now) {
        for (int w = highest - 1; w >= 0; --w) {
            if (!strum::PumpedWait(env.io.wait, delay)) return;
            NoteOn(env, env.words[w]);
        }
        return;
    }
    using namespace std::chrono;
    const nanoseconds start = env.io.wait.Now();
    const nanoseconds gap = milliseconds(delay);
    const nanoseconds lead = std::min<nanoseconds>(gap, duration_cast<nanoseconds>(duration<double>(kDeliveryLookahead)));
    for (int w = highest - 1, n = 1; w >= 0; --w, ++n) {
        const nanoseconds due = start + n * gap;
        if (!strum::PumpedWaitUntil(env.io.wait, due - lead)) return;
        if (IsSendable(env.words[w]))
            env.io.SendAt(static_cast<uint32_t>(kNoteOn + env.channel + env.words[w] + kChordVelocity * kVelocityScale),
                          due);
    }
}

}  // namespace

const ChordType* ChordOfIndexText(const QString& indexText) {
    for (size_t i = 1; i < kChordTable.size(); ++i)
        if (indexText == QString::number(i)) return &kChordTable[i];
    return nullptr;
}

int32_t NoteWord(int key, int transpose, int interval) {
    return (key + kFirstKeyNote + transpose + interval) * kWordScale;
}

bool IsSendable(int32_t word) { return word >= 0 && word <= 127 * kWordScale; }

void ChordStage(const ChordEnv& env, int key) {
    if (!ChordMode(env.panel) || !ChordCondition(env)) return;
    const ChordType* chord = ChordOfIndexText(env.panel.chordIndex);
    if (!chord) return;
    const int tones = chord->toneCount;
    for (int j = 0; j < tones; ++j) env.words[j + 1] = NoteWord(key, env.transpose, chord->intervals[j]);
    const bool octave = tones == 1;
    if (!octave)
        for (int j = 0; j < tones; ++j) PaintSounding(env, key + chord->intervals[j]);

    if (Strummed(env)) {
        Strum(env, tones);
    } else if (tones == 4) {
        // The four-tone rows send the root again before their tones.
        for (int w = 0; w <= 4; ++w) NoteOn(env, env.words[w]);
    } else {
        for (int w = 1; w <= tones; ++w) NoteOn(env, env.words[w]);
    }
    if (octave) PaintSounding(env, key + chord->intervals[0]);
}

void ChordReleaseStage(const ChordEnv& env, int key) {
    if (!ChordMode(env.panel)) return;
    const ChordType* chord = ChordCondition(env) ? ChordOfIndexText(env.panel.chordIndex) : nullptr;
    if (chord) {
        // Computed from the settings of now, not of the press: a chord type or
        // octave changed while the key was held silences the new chord's tones.
        env.words[0] = NoteWord(key, env.transpose, 0);
        NoteOff(env, env.words[0]);
        Repaint(env, key);
        for (int j = 0; j < chord->toneCount; ++j) {
            env.words[j + 1] = NoteWord(key, env.transpose, chord->intervals[j]);
            NoteOff(env, env.words[j + 1]);
        }
        if (chord->toneCount == 1) Repaint(env, key + chord->intervals[0]);
    }
    for (int k = key; k < key + kRepaintSpan; ++k) Repaint(env, k);

    // Strummed tones may still be on their way (a release nested in the
    // strum's wait): resetting the output is what stops them.
    if (env.panel.strum && env.panel.strumKnobLeft > kStrumKnobRest && env.io.ResetOutput) {
        if (env.keyboard.spaceChordState == kSpaceHeld) env.io.ResetOutput();
        if (env.panel.alwaysChords) env.io.ResetOutput();
    }
}

}  // namespace zl::synthchords
