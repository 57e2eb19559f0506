#pragma once
// The notes of the synthesizer's on-screen keyboard: what a key press and
// release send, the key state that keeps a held computer key from sounding
// again on every auto-repeat, and the octave shift.
//
// Key k (0..43) sounds note k + 36 + transposition on the synthesizer's
// channel, note-on with velocity 100, note-off with velocity 0. 44 stands for
// no key. A note outside 0..127 is never sent.
//
// Key state (texts, as the computer-keyboard handlers compare them):
//   PressedKeyIndex   the key last pressed
//   HeldKeyIndex      the key last accepted, with "a" once it was released
//   ReleasedKeyIndex  the key last released; ReleasedKeyMark the same + "a"
// A press of key k is a repeat, and sounds nothing, while HeldKeyIndex
// (without its "a") is k and ReleasedKeyIndex is not: k was accepted and has
// not been released since.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "core/synth/key_layout.h"
#include "core/synth/synth_output.h"

namespace zl::synth {

inline constexpr int kFirstKeyNote = 36;
inline constexpr int kKeyVelocity = 100;
// The pitch row that composing samples: 91 - k (127 minus the untransposed note).
inline constexpr int kPitchRowBase = 91;
// The widest chord reaches 14 semitones above its root.
inline constexpr int kWidestChordSpan = 14;

struct SynthKeyState {
    QString PressedKeyIndex;
    QString HeldKeyIndex;
    QString ReleasedKeyIndex;
    QString ReleasedKeyMark;
    int16_t TypedKeyIndex = 0;
    // The notes of the sounding computer key: 0 its root, 1..4 chord tones.
    std::array<int, 5> NoteWords{};
    // The note the mouse last started and the channel it went to: its
    // release ends that note, whatever the computer keys or the channel
    // slider did meanwhile. `held` from the left press to the release.
    struct MouseNote {
        int note = 0;
        int channel = 0;
        bool held = false;
    };
    MouseNote MouseSounding;
    // A mouse press handling pending input before it sounds, and the release
    // that came with it (a tap), which must wait for the press's note-on.
    struct MousePress {
        bool pending = false;
        bool released = false;
        int releasedKey = 0;
    };
    MousePress Mouse;
};

// What the key handlers touch besides the output: painting a key red, giving
// it back its resting colour (white or black by where its top lies), and
// handling pending input.
struct KeyboardIo {
    SynthOutput out;
    std::function<void(int key)> PaintPressed;
    std::function<void(int key)> PaintAtRest;
    std::function<void()> PumpIfInput;
};

int KeyNote(int key, int transpose);
void SendNoteOn(const SynthOutput& out, int channel, int note);
void SendNoteOff(const SynthOutput& out, int channel, int note);

// True when a press of `key` repeats a key still held.
bool IsRepeatedPress(const SynthKeyState& s, int key);

// The first steps of a computer key's press (NoteDown3): false for key 44
// and for a repeat, which change nothing but PressedKeyIndex. Otherwise the
// key is accepted (HeldKeyIndex), its pitch row returned in `pitchRow` and
// true returned: the caller then paints and sounds it.
bool AcceptKeyDown(SynthKeyState& s, int key, int& pitchRow);
// The same press without the repeat test, for a caller that knows the key
// went down anew (the computer keyboard's handlers, which follow the keys
// that are down themselves): records it and returns its pitch row.
int RecordKeyDown(SynthKeyState& s, int key);
// The first steps of a computer key's release (NoteUp3): a key above 43
// stands for TypedKeyIndex (and is replaced by it); records the release.
// Returns the key to silence, which may be 44 (no key to repaint).
int RecordKeyUp(SynthKeyState& s, int& key);

// The mouse: a left press records and sounds the key; any release marks it
// accepted, silences the note the mouse last started, on its channel, and
// repaints keys k..k+14. A release that runs inside its press's handling of
// pending input (press and release queued together) is held back until the
// press has sounded, so it ends the note of its own press instead of leaving
// it sounding.
void MouseKeyDown(SynthKeyState& s, int key, int button, int channel, int transpose, const KeyboardIo& io);
void MouseKeyUp(SynthKeyState& s, int key, const KeyboardIo& io);
// The window lost the keyboard or went away with the mouse still down on a
// key: that key's note ends now (its release, should it come, ends it again).
void EndMouseNote(SynthKeyState& s, const KeyboardIo& io);

// ---- octave slider
// The slider has 11 stops (v = Int(10 f), 0..10, the middle one at rest);
// each stop is an octave, v - 5. The shift is clamped so that every note the
// keyboard can sound, chord tones included, stays within 0..127: octaves
// -3..+2.
inline constexpr int kOctaveStops = 10;
int MinOctave();
int MaxOctave();
int OctaveFromStop(int v);
int OctaveFromFraction(double f);
inline int TransposeOfOctave(int octave) { return 12 * octave; }
// The octave shown when hovering at pointer x on a track `trackWidth` wide
// with a knob `knobWidth` wide (clamped like a drag).
int HoverOctave(double x, double trackWidth, double knobWidth);

}  // namespace zl::synth
