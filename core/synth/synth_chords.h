#pragma once
// The synthesizer's chords: the eleven chord types, the mode that decides
// when a computer key sounds a chord, the chord stage a key press runs after
// its root's note-on (with the strum), and the release stage a key release
// runs after its root's note-off (with the output reset).
//
// Like the live notes, these are procedures over the window's state that
// reach the outside only through ChordIo (the output, the key colours, the
// strum's wait), so a test drives them with its own state and records what
// is sent.
//
// Note words: word w (1..5, stored at words[w - 1]) holds note n as n * 256;
// word 1 is the key's root, words 2..5 its chord tones. The note of key k
// with interval i is k + 36 + transpose + i. Words keep whatever was
// computed; a word whose note lies outside 0..127 is never sent.
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/synth/strum_wait.h"

namespace zl::synthchords {

struct ChordType {
    const char* name;  // with its leading blank, as the chord slider shows it
    int toneCount;
    std::array<int, 4> intervals;
};
inline constexpr std::array<ChordType, 11> kChordTable{{
    {" Note", 0, {}},
    {" Major", 3, {4, 7, 12}},
    {" Minor", 3, {3, 7, 12}},
    {" Major 7th", 3, {4, 7, 11}},
    {" Minor 7th", 3, {3, 7, 10}},
    {" Minor 7th-5", 3, {3, 6, 10}},
    {" Diminished", 3, {3, 6, 9}},
    {" Dominant 7th", 3, {4, 7, 10}},
    {" Major 9th", 4, {4, 7, 11, 14}},
    {" Minor 9th", 4, {3, 7, 10, 14}},
    {" Octave", 1, {12}},
}};

// The chord type a chord index text names: "1".."10" exactly; nothing for
// "0" (the root alone) or any other text.
const ChordType* ChordOfIndexText(const QString& indexText);

// The chord and strum controls, read anew at every press and release.
struct ChordPanel {
    bool spaceBarChords = false;  // mode 2: chords while the space bar is held
    bool alwaysChords = false;    // mode 3: every key sounds its chord
    bool strum = false;           // the strum box
    QString chordIndex = QStringLiteral("0");  // 0..10 as text
    QString strumValue = QStringLiteral("1");  // 1..11; the delay is 10 ms a step
    double strumKnobLeft = 15;                 // twips; 15 at rest
};

// The keyboard's state as the key handlers keep it.
struct KeyboardChordState {
    QString spaceChordState;   // "32" while the space bar is held in mode 2
    int16_t spaceKeyCode = 0;  // 32 while the space bar is held
};

using NoteWords = std::array<int32_t, 5>;

struct ChordIo {
    // One packed short message (status + data1 * 256 + data2 * 65536).
    std::function<void(uint32_t)> Send;
    // Silences the output (all notes off, sustain off).
    std::function<void()> ResetOutput;
    // Paints an existing key 0..43 as sounding, or back at rest.
    std::function<void(int key)> PaintSounding;
    std::function<void(int key)> Repaint;
    strum::WaitIo wait;
    // A message the output sends when wait.Now reaches `due`. With it a
    // strum hands each tone over a little ahead of its time, so the tones
    // lie exactly a strum delay apart; without it each is sent as its wait
    // ends.
    std::function<void(uint32_t, std::chrono::nanoseconds due)> SendAt;
};

struct ChordEnv {
    const ChordPanel& panel;
    const KeyboardChordState& keyboard;
    const int16_t& transpose;
    const int16_t& channel;
    NoteWords& words;
    const ChordIo& io;
};

inline constexpr int kChordVelocity = 100;

// The word of key k's note with `interval` above it.
int32_t NoteWord(int key, int transpose, int interval);
// True when the word holds a note 0..127, the only ones sent.
bool IsSendable(int32_t word);

// After key k's root note-on: in a chord mode, with the chord condition met
// and a chord type chosen, stores and sends the chord tones, strummed from
// the highest down to the root when the strum box is ticked or the space bar
// is held. Each word is read when it is sent, so a press nested in a strum's
// wait changes what the outer strum sends: what the press started is what
// went through io.Send, not the words it stored.
void ChordStage(const ChordEnv& env, int key);

// After key k's root note-off: in a chord mode, the offs of the chord the
// current settings name, the repaint of keys k..k + 14 and, for a strummed
// chord with the strum knob moved, the output resets.
void ChordReleaseStage(const ChordEnv& env, int key);

}  // namespace zl::synthchords
