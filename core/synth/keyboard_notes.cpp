/*
 * Turns presses and releases of the on-screen keys into note messages and keeps the key-state
 * texts that tell a fresh press from an auto-repeat. The mouse handlers share SynthKeyState with
 * the computer-keyboard ones: MouseKeyDown may pump input, during which MouseKeyUp can run, so the
 * press's state is swapped in and out around the pump. The octave functions map the slider's
 * position to a transposition.
 */
#include "core/synth/keyboard_notes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zl::synth {
namespace {

QString keyText(int key) { return QString::number(key); }

// Strips one trailing "a", the release mark that RecordKeyUp adds.
QString withoutMark(const QString& t) { return t.endsWith(QLatin1Char('a')) ? t.chopped(1) : t; }

void repaintRange(int first, int last, const KeyboardIo& io) {
    if (!io.PaintAtRest) return;
    // The range is clamped to 0..43: a release of key 40 repaints only 40..43.
    for (int k = std::max(first, 0); k <= std::min(last, kKeyCount - 1); ++k) io.PaintAtRest(k);
}

}  // namespace

// Key 0 untransposed is note 36; key 43 transposed by 24 is note 103.
int KeyNote(int key, int transpose) { return key + kFirstKeyNote + transpose; }

void SendNoteOn(const SynthOutput& out, int channel, int note) {
    SendChecked(out, 0x90 + channel, note, kKeyVelocity);
}

void SendNoteOff(const SynthOutput& out, int channel, int note) { SendChecked(out, 0x80 + channel, note, 0); }

bool IsRepeatedPress(const SynthKeyState& s, int key) {
    const QString k = keyText(key);
    // With HeldKeyIndex "5" and ReleasedKeyIndex "3", pressing 5 is a repeat; after 5's release
    // ReleasedKeyIndex is "5", so the next press of 5 is not.
    return withoutMark(s.HeldKeyIndex) == k && s.ReleasedKeyIndex != k;
}

bool AcceptKeyDown(SynthKeyState& s, int key, int& pitchRow) {
    if (key == kNoKey) return false;
    // PressedKeyIndex is set even for a repeat, which RecordKeyUp's comparison then sees.
    s.PressedKeyIndex = keyText(key);
    if (IsRepeatedPress(s, key)) return false;
    pitchRow = RecordKeyDown(s, key);
    return true;
}

int RecordKeyDown(SynthKeyState& s, int key) {
    s.PressedKeyIndex = keyText(key);
    s.HeldKeyIndex = s.PressedKeyIndex;
    return kPitchRowBase - key;
}

int RecordKeyUp(SynthKeyState& s, int& key) {
    // `key` is overwritten, so the caller sees the replacement, which may itself be 44.
    if (key > kKeyCount - 1) key = s.TypedKeyIndex;
    s.ReleasedKeyIndex = keyText(key);
    s.ReleasedKeyMark = s.ReleasedKeyIndex + QLatin1Char('a');
    // HeldKeyIndex gets its mark only while the last recorded press is the held key.
    if (s.PressedKeyIndex == s.HeldKeyIndex) s.HeldKeyIndex = s.PressedKeyIndex + QLatin1Char('a');
    return key;
}

void MouseKeyDown(SynthKeyState& s, int key, int button, int channel, int transpose, const KeyboardIo& io) {
    if (button != 1) return;
    s.PressedKeyIndex = keyText(key);
    // Another press handled in the pump (a second click queued behind this
    // one) keeps its own release; this press's is back in `mine` after.
    const SynthKeyState::MousePress outer = std::exchange(s.Mouse, {true, false, key});
    if (io.PumpIfInput) io.PumpIfInput();
    const SynthKeyState::MousePress mine = std::exchange(s.Mouse, outer);
    // Only keys 0..43 are painted, but the note-on is sent for any key.
    if (io.PaintPressed && key >= 0 && key < kKeyCount) io.PaintPressed(key);
    s.MouseSounding = {KeyNote(key, transpose), channel, true};
    SendNoteOn(io.out, channel, s.MouseSounding.note);
    // A tap's queued release runs only now, after the note-on, so it ends this press's own note.
    if (mine.released) MouseKeyUp(s, mine.releasedKey, io);
}

void MouseKeyUp(SynthKeyState& s, int key, const KeyboardIo& io) {
    if (s.Mouse.pending && !s.Mouse.released) {
        s.Mouse.released = true;
        s.Mouse.releasedKey = key;
        return;
    }
    // PressedKeyIndex never carries the "a", so this drops any release mark.
    s.HeldKeyIndex = s.PressedKeyIndex;
    s.MouseSounding.held = false;
    SendNoteOff(io.out, s.MouseSounding.channel, s.MouseSounding.note);
    // Repainting k..k+14 also covers keys that chord tones up to the widest span may have painted.
    repaintRange(key, key + kWidestChordSpan, io);
}

void EndMouseNote(SynthKeyState& s, const KeyboardIo& io) {
    // The exchange turns a second call into a no-op until the mouse sounds another note.
    if (!std::exchange(s.MouseSounding.held, false)) return;
    SendNoteOff(io.out, s.MouseSounding.channel, s.MouseSounding.note);
}

int MinOctave() {
    // The lowest key's note must stay at or above 0.
    return -static_cast<int>(std::floor(kFirstKeyNote / 12.0));
}

int MaxOctave() {
    // The highest note is 43 + 36 + 14 = 93, and floor((127 - 93) / 12) = floor(34 / 12) = 2.
    const int highest = KeyNote(kKeyCount - 1, 0) + kWidestChordSpan;
    return static_cast<int>(std::floor((127 - highest) / 12.0));
}

// Stop 5 is octave 0; stop 0 gives -5, clamped to -3, and stop 10 gives 5, clamped to 2.
int OctaveFromStop(int v) { return std::clamp(v - kOctaveStops / 2, MinOctave(), MaxOctave()); }

int OctaveFromFraction(double f) {
    // f is clamped first: f = 0.55 gives stop 5 and octave 0, and f = 1 gives stop 10.
    return OctaveFromStop(static_cast<int>(std::floor(std::clamp(f, 0.0, 1.0) * kOctaveStops)));
}

int HoverOctave(double x, double trackWidth, double knobWidth) {
    const double travel = trackWidth - knobWidth / 2;
    // The negated test also catches a NaN travel, which yields octave 0 like a zero or negative
    // one; with a track 1000 wide and a knob 100 wide, travel is 950 and x = 475 gives octave 0.
    if (!(travel > 0)) return 0;
    return OctaveFromFraction(x / travel);
}

}  // namespace zl::synth
