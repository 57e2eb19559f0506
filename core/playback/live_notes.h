#pragma once
// Live note output: single score notes turned into MIDI short messages, as
// the player, the grids' previews and the instrument commands sound them.
//
// The logic is kept free of windows: it reads and writes the score model and
// the main window's shared fields it is given, and reaches the outside world
// only through the hooks of LiveNoteIo (the output, the strum wait, the
// message pump, the chord choice and the Setup toolbar's track switches), so
// a test drives it with its own model and records what is sent.
//
// Channel and key of a note of row v on track t: while TrackIsPercussion(t)
// is set the note goes to channel index 9 with key TrackDrumKey(t); otherwise
// to channel t with key 127 - v. A track outside 0..15 has no channel and
// sends nothing; a key outside 0..127 is not sent (its controllers are).
#include <cstdint>
#include <functional>

#include "core/score/score_model.h"
#include "core/score/shared_state.h"

namespace zl::live {

// The first strum wait of a chord and the waits before its later tones.
inline constexpr int kFirstStrumMs = 45;
inline constexpr int kNextStrumMs = 35;
// Velocity factors of a chord root and its tones.
inline constexpr double kChordRootFactor = 0.8;
inline constexpr double kPreviewChordFactor = 0.85;
inline constexpr double kPreviewToneFactor = 0.65;

struct LiveNoteIo {
    // One packed short message (status + data1 * 256 + data2 * 65536).
    std::function<void(uint32_t)> Send;
    // Blocks for at least n milliseconds without handling any event.
    std::function<void(int ms)> StrumWait;
    // Handles pending input, if there is any.
    std::function<void()> PumpIfInput;
    // Sets ChordIntervals for a chord type and shows that type on the main
    // window (the chord caption and the chord list) without letting the
    // list's own handler replace the intervals.
    std::function<void(int16_t type)> SelectChord;
    // The Setup toolbar's per-track boxes; a missing hook counts as unticked.
    std::function<bool(int track)> ChordTicked;
    std::function<bool(int track)> StrumTicked;
    std::function<bool(int track)> TrackHidden;
};

// What the procedures read and write: the score (arrays, TrackVolume,
// TrackIsPercussion, TrackDrumKey, TrackUsed), the chord in use
// (ChordIntervals) and the main
// window's fields (PlayColumn, FirstVisibleColumn, MouseColumn,
// PreviewColumn, NoteTrackArgument).
struct LiveNoteEnv {
    ScoreModel& model;
    RunState& run;
    MainWindowFields& main;
    const LiveNoteIo& io;
};

struct NoteTarget {
    int channel = 0;
    int key = 0;
};
// The channel index and key of row `row` on `track`; empty for a track
// outside 0..15.
std::optional<NoteTarget> TargetOf(const ScoreModel& model, int track, int row);

// Packed messages. Velocities and controller values are brought into 0..127.
uint32_t NoteOnMessage(int channel, int key, int velocity);
uint32_t NoteOffMessage(int channel, int key);

// Score note on `track` at the player's column PlayColumn: controllers and
// velocity of PlayColumn + 1, chord tones for a chord mark at PlayColumn.
void StartNote(const LiveNoteEnv& env, int16_t row, int16_t track);
// Preview of a press on NoteTrackArgument at column FirstVisibleColumn +
// MouseColumn (the caller sets TrackVolume first).
void StartNoteBtnDn(const LiveNoteEnv& env, int16_t row);
// Release of a score note on NoteTrackArgument, with the chord tones' offs
// when the track's chord box or the marks at PlayColumn or PlayColumn - 1
// call for them; then pending input is handled.
void StopNote(const LiveNoteEnv& env, int16_t row);
// Release of a preview on NoteTrackArgument; the chord test looks at the
// mark one column before FirstVisibleColumn + MouseColumn. Pumps nothing.
void StopNoteBtnUp(const LiveNoteEnv& env, int16_t row);
// After a mouse edit: on every used and shown track 0..12 whose cell at
// FirstVisibleColumn + PreviewColumn holds a note of row 1 or more, gives the
// track that cell's instrument and releases the note. Leaves
// NoteTrackArgument on the last track handled.
void StopShownTracks(const LiveNoteEnv& env);
// A program (0..127: bank select 0, 0 and the program change, and the track
// stops being percussion) or a percussion sound (128 and above: the track
// becomes percussion with key instrument - 93; nothing is sent).
void ChangeInstrument(const LiveNoteEnv& env, int16_t instrument, int16_t track);

// Waits until the high-resolution counter (clock::QueryCounter) has advanced
// by at least `ms` milliseconds, without handling any event (the strum of a
// chord).
void StrumWait(int ms);

}  // namespace zl::live
