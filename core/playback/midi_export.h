#pragma once
// Standard MIDI File export of the score (format 1, 48 ticks per quarter
// note, one score column = a sixteenth = 12 ticks).
//
//   header    "MThd", length 6, format 1, 14 tracks, division 48
//   track 1   set tempo (60,000,000 / Tempo), time signature 4/2^dd with
//             24 clocks per click and 8 32nds per quarter, end of track
//   tracks 2..14  score tracks 0..12 in order: program changes, note-ons and
//             note-offs, each event with its own status byte (no running
//             status), then end of track. A hidden track holds only its end
//             of track. At each column a program change comes first, then
//             every note-off, then every note-on.
//
// The file holds what a play of the score started now sounds: every cell
// is asked of the player's own rule (notesound::StepCell), column by column
// over the shown tracks, from the state such a play starts with (each
// track's percussion state and drum key as the live notes left them, the
// chord intervals in force). So a note's program, channel, key and chord
// tones are those the play gives it: a percussion track's notes go to
// channel 10 (index 9) with the track's drum key whatever instrument its
// cells hold, a melodic track given a percussion sound does the same, an
// instrument the play gives no program (-1) writes none and turns
// percussion off, a drum key beyond 127 sounds nothing, and a chord mark no
// chord type has sounds the intervals in force. Chord tones are written in
// the root's own chunk and channel, so the header's 14 tracks always hold;
// each tone starts with the root and ends with it, a key struck again while
// it sounds ends first, and a note-off is written only for a key the chunk
// has started.
//
// Values the export cannot put into a valid file are mended here rather than
// written out: a tempo below 4 is written as 4 (the slowest the 24-bit field
// holds), beats per measure outside 4..20 take the nearest denominator,
// velocities are clamped to 0..127, and keys outside 0..127 (a row beyond
// the grid, a chord tone past the top) are left out, as the play leaves
// them. Positions are 32-bit, so a file of any size is written whole.
#include <array>
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "core/playback/note_sound.h"
#include "core/score/score_model.h"

namespace zl::midiexport {

inline constexpr int kTicksPerQuarter = 48;
inline constexpr int kTicksPerColumn = 12;
inline constexpr int kTrackChunks = 14;        // the tempo track and 13 score tracks
inline constexpr int32_t kDefaultNumBytes = 10000;
inline constexpr double kChordToneVelocityFactor = 0.65;

struct ExportResult {
    QByteArray bytes;
    int32_t usedColumns = 0;   // L: the export covers columns 0..L
    int32_t numBytes = 0;      // the buffer-size setting after the export
    bool numBytesGrew = false; // true when "NumBytes" is to be saved again
};

// Builds the whole file, as a play that starts with `carry` sounds it (the
// main window passes notesound::CarryIntoPlay of the session's score and
// chord intervals). `numBytes` is the buffer's starting capacity (the
// setting "NumBytes"); after each track chunk that ends beyond it, it
// becomes that length + 1000. Sets model.UsedColumns (ComputeSongLength over
// the shown tracks) and changes nothing else in the model.
ExportResult ExportMidi(ScoreModel& model, const TrackHideFlags& hidden, const notesound::PlayCarry& carry,
                        int32_t numBytes = kDefaultNumBytes);
// The same from the model's own percussion state and the start-up chord
// intervals.
ExportResult ExportMidi(ScoreModel& model, const TrackHideFlags& hidden, int32_t numBytes = kDefaultNumBytes);

// The three set-tempo bytes (microseconds per quarter note) for a tempo in
// quarter notes per minute; tempos below 4 count as 4.
std::array<uint8_t, 3> TempoBytes(int tempo);
// The time signature's denominator power for the beats per measure: 2 up to
// 7 beats, 3 for 8..15, 4 from 16 on.
uint8_t TimeSignaturePower(int beatsPerMeasure);
// "NumBytes" as stored: a whole number 1..64 MiB, else the default.
int32_t NumBytesFromSetting(const QString& text);
// A MIDI variable-length quantity.
void AppendVarLen(QByteArray& out, uint32_t value);

}  // namespace zl::midiexport
