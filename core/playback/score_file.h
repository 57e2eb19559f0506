#pragma once
// The score file (".sng"): the program's own text format for a song.
//
// Layout, one list per line, every line ended by CR LF, lines taken by their
// position only (there is no signature or version):
//
//   1..26    for each track r = 0..12 its note cells, then its instrument
//            cells, columns 0..last(r) (last(r): the last column holding a
//            note cell, 0 for a track without notes)
//   27       the tempo alone, " 70 " (a blank on either side; a negative
//            number has its "-" in place of the leading blank)
//   28       the 13 per-track instruments
//   29       "Polyphonics", then 9 chord rows, columns 0..M + 1
//   39       "Volume", then 13 rows of velocities, columns 1..M + 1
//   53, 67, 81, 95   "Modulation_Change", "Pan_Change", "Reverb_Change",
//            "Chorus_Change", each followed by 13 rows, columns 1..M + 1
//
// M is the greatest last(r). The effect values of the note that starts in
// column c live in column c + 1, so an effect line's first value belongs to
// column 1. The first 28 lines alone are the "short layout" of the sample
// songs; the whole 108 lines the "full layout".
//
// The readers never stop on bad input. A value that does not fit a 16-bit
// cell, or whose column lies beyond the song, is skipped; a line read past
// the end of the file repeats the text of the last line that was read (stored
// files rely on this: a short file's missing rows take the last row's values).
//
// These functions work on bytes in memory (or a device read as it goes) so
// tests and the fuzzer can feed them directly; the main window's OpenFile,
// OpenPoliFile and SaveScoreFile (windows/main/form1_files.cpp) read or write
// the file and finish the window.
#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QIODevice>

#include "core/score/score_model.h"

namespace zl::scorefile {

inline constexpr int kShortLayoutLines = 28;
inline constexpr int kFullLayoutLines = 108;
inline constexpr int kChordRowsInFile = 9;       // ChordArray rows 0..8
inline constexpr int16_t kMaxTempo = 400;        // a higher tempo is capped on reading
inline constexpr int kPercussionBandHeight = 36; // three 12-pixel rows, in pixels
inline constexpr int16_t kShortLayoutInstrument = 24;  // CurrentInstrument after OpenFile

// The six section header words, in file order.
inline constexpr const char* kSectionWords[6] = {"Polyphonics", "Volume", "Modulation_Change",
                                                 "Pan_Change", "Reverb_Change", "Chorus_Change"};

enum class Layout {
    Short,  // OpenFile: the first 28 lines; CurrentInstrument becomes 24
    Full,   // OpenPoliFile: all sections; marks the tracks that hold notes as used
};

// What a reading did, for the window steps that follow it.
struct ReadResult {
    int linesRead = 0;               // lines of the file consumed (repeats not counted)
    // Lines whose values were parsed into grid rows: each line at most once,
    // also the last one that the rows the file does not reach store again.
    int linesParsed = 0;
    bool tempoRead = false;          // the tempo line was present
    bool trackInstrumentsRead = false;  // line 28 was present (else taken from column 0)
    int sectionsRead = 0;            // full layout: sections whose rows were read
    // Set when a percussion track (8..12) holds an instrument of 1 or more:
    // the percussion grid is then given this height in pixels.
    std::optional<int> percussionBandHeight;
    // The short layout has no instruments of its own: the session's current
    // instrument is to become this.
    std::optional<int16_t> currentInstrument;
};

// The full layout of `model`'s tracks 0..12. Deterministic: the same model
// always gives the same bytes.
QByteArray WriteScore(const ScoreModel& model);

// Replaces the score by the file's contents. Empties notes, instruments and
// the tracks' chord marks first (ClearNoteArrays); the velocity and effect
// values of columns the file does not cover stay as they were. Writes into
// `model`: NoteArray, InstrumentArray, Tempo (capped at 400), TrackInstrument
// (0..12); Layout::Full also ChordArray rows 0..8, the velocity and effect
// grids, and TrackUsed; Layout::Short sets CurrentInstrument to 24.
ReadResult ReadScore(const QByteArray& bytes, ScoreModel& model, Layout layout);
// The same, reading `device` (open for reading) as it goes, piece by piece,
// at most `limit` bytes of it: a large file is parsed without first being
// copied whole into memory.
ReadResult ReadScore(QIODevice& device, ScoreModel& model, Layout layout, qint64 limit);

// What reading a file that cannot be opened does: the score is emptied and
// nothing else changes (Tempo and TrackInstrument keep their values).
ReadResult ReadMissingScore(ScoreModel& model, Layout layout);

// The cell value a file field stands for: the number it starts with (sign,
// digits and decimal point after leading blanks; 0 for an empty or
// non-numeric field) rounded half to even; empty when it does not fit 16
// bits. Exposed for tests.
std::optional<int16_t> FieldValue(const char* begin, const char* end);

}  // namespace zl::scorefile
