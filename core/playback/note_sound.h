#pragma once
// What a score note sounds: the instrument its track is given, its channel,
// its key and its chord tones. One rule for the player, which sends them
// (live::ChangeInstrument, live::StartNote, the player's PlayNotes), and the
// MIDI export, which writes them (StepCell), so that the file holds exactly
// what a play of the score sounds.
//
// A play carries state from cell to cell (PlayCarry), and a note sounds by
// it as much as by its own cells: for each track the instrument last given
// to it in this play, whether it sounds percussion and its drum key, and,
// shared by every track, the chord intervals in force. A play starts with
// no instrument given and with the rest as the live notes left it before
// (the last play, a preview, a track selection): a track whose first onset
// holds instrument -1 (the value that stands for "none given yet") is not
// given it and sounds as it last did.
//
// Instruments, as a track is given them: 0..127 a program (after bank
// select 0, 0); any other value below 128 names no program, so only the bank
// select is sent, and the track sounds melodic with the program it had;
// 128 and above a percussion sound of key instrument - 93, nothing sent,
// silent when that key lies outside 0..127.
//
// Channel and key: a track that sounds percussion plays on channel index 9
// with its drum key, whatever the note's row; any other on its own channel
// with key 127 - row. A percussion track (8 and above) sounds percussion
// from its first note on, whatever instrument it holds (after Undo Effects
// its instrument cells hold a melodic program and its drums keep the key
// last given). A key outside 0..127 is not sounded, but the note still ends
// the one before it.
//
// Chords: a note sounds its chord by the mark in its own onset column (the
// column the player plays it in, where a right-click or the Chord box
// writes it), never by the marks along its held cells. The percussion
// channel and the percussion tracks sound no chord. A mark of a chord type
// sounds that type's tones and leaves its intervals in force; a mark no type
// has (a file from elsewhere may hold one) sounds the intervals in force.
// The tones sound until the note ends, whatever the marks say then.
#include <array>
#include <cstdint>
#include <optional>

#include "core/score/score_model.h"

namespace zl::notesound {

// The intervals in force when the program starts.
inline constexpr ChordOffsets kStartIntervals{3, 7, 12};

// What a play carries to a cell (see above), for tracks 0..15. Its own
// copy: stepping it is no edit of the score.
struct PlayCarry {
    std::array<int16_t, kTableSize> lastInstrument{-1, -1, -1, -1, -1, -1, -1, -1,
                                                   -1, -1, -1, -1, -1, -1, -1, -1};  // none given yet
    std::array<bool, kTableSize> percussion{};
    std::array<int16_t, kTableSize> drumKey{};
    ChordOffsets intervals = kStartIntervals;
};

// What a play started now carries to its first column: no instrument given,
// each track's percussion state and drum key as `model` holds them
// (TrackIsPercussion, TrackDrumKey), and `intervalsInForce`.
PlayCarry CarryIntoPlay(const ScoreModel& model, const ChordOffsets& intervalsInForce);

// Whether a play gives a track the instrument of a cell: at an onset whose
// instrument differs from the last one given to the track in this play.
bool GivesInstrument(int16_t cell, int16_t instrument, int16_t lastGiven);
// Whether the note a track sounds (the cell before was an onset or held)
// ends at `cell`: at a rest and at a new onset.
bool EndsNote(int16_t previousCell, int16_t cell);

// What giving a track `instrument` does (see above).
struct InstrumentChange {
    bool percussion;
    int16_t drumKey;                 // when percussion
    std::optional<uint8_t> program;  // the program change sent, if any
};
InstrumentChange InstrumentChangeOf(int16_t instrument);

// The channel index and key of a note of `row` on `track`, by whether the
// track sounds percussion and its drum key. The key may lie outside 0..127.
struct Target {
    int channel;
    int key;
};
Target TargetOf(int track, int row, bool percussion, int16_t drumKey);

struct NoteChord {
    int16_t mark;            // the chord mark the note sounds by (not 0)
    ChordOffsets intervals;  // the semitone intervals of its tones
};

// The chord of the note that `track` plays at `column` on `channel` (9 for
// percussion): a mark of a chord type gives that type's intervals; a mark no
// type has gives `inForce`, when the caller has any. Nothing for a plain
// note (mark 0), on the percussion channel and on tracks above the melodic
// ones.
std::optional<NoteChord> ChordOfNote(const ScoreModel& model, int track, int64_t column, int channel,
                                     const std::optional<ChordOffsets>& inForce);

// The keys a chord adds to a root of `rootKey`, as the play strikes them:
// the first interval's tone always, the second's and third's only for an
// interval above 0. A key may lie outside 0..127; such a tone is not sent.
std::array<std::optional<int>, 3> ChordToneKeys(int rootKey, const ChordOffsets& intervals);

// What the note of `row` on `track` sounds when it is struck at `column`,
// the track sounding percussion or not and with the drum key as the play
// carries them. Nothing for a track outside 0..15.
struct NoteSound {
    bool percussion;  // the track's state from this note on
    Target target;
    std::optional<NoteChord> chord;
};
std::optional<NoteSound> SoundOf(const ScoreModel& model, int track, int row, int64_t column, bool percussion,
                                 int16_t drumKey, const ChordOffsets& intervalsInForce);

// The intervals in force after a chord of `mark` is struck: its type's,
// when the mark names one.
ChordOffsets IntervalsAfter(int16_t mark, const ChordOffsets& inForce);

// One cell of a play: what track `track` does at `column`, the cell before
// being `previousCell`, in the order the play does it: the instrument given,
// the sounding note ended, the new note struck. Moves `carry` on past it.
// A track outside 0..15 sounds nothing.
struct CellSound {
    int16_t cell;
    std::optional<InstrumentChange> instrument;
    bool endsNote;
    std::optional<NoteSound> note;
};
CellSound StepCell(const ScoreModel& model, int track, int64_t column, int16_t previousCell, PlayCarry& carry);

}  // namespace zl::notesound
