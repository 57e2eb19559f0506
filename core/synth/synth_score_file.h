#pragma once
// Saving a take as a score file: the score cells of the conversion (List5)
// become track 0 of a full-layout score file, every other track empty.
//
// The file is the song file of the main window (core/playback/score_file.h),
// with K = the number of cells and M = K - 1:
//   track 0     the K cells, rests after the last note included; the
//               instrument line CurrentInstrument K times
//   tracks 1-12 "-1" and CurrentInstrument
//   tempo       the file-tempo box Text8, rounded ("200" gives " 200 ")
//   line 28     CurrentInstrument 13 times
//   chords      "Polyphonics" and nine lines of K + 1 zeros
//   effects     "Volume" with 13 lines of K values 127, then
//               "Modulation_Change" (0), "Pan_Change" (64), "Reverb_Change"
//               (0) and "Chorus_Change" (0), each 13 lines of K values
// Unlike a song saved from the main window, the chord and effect lines
// follow the cell count, not the last note.
//
// The file replaces an existing one only once it is written whole; the take
// is cleared only after that, and the file's tempo becomes the main window's
// tempo only then. A failed write keeps the old file and the take and tells
// the user why.
#include <cstdint>

#include <QByteArray>
#include <QString>

#include "core/synth/take.h"

namespace zl::takes {

inline constexpr const char* kNothingToSave = "Nothing to save";
inline constexpr const char* kSynthSaveFilter = "SNG(*.sng)|*.sng";
inline constexpr const char* kSynthSaveTitle = "Save As SNG score";
// A take needs this many entries to be saved.
inline constexpr int64_t kSmallestSavedTake = 2;

// What a save uses of the window and the session.
struct TakeExportSettings {
    double compression = 2.5;        // Num(Text12)
    int transpose = 0;               // Transpose
    int16_t currentInstrument = 24;  // CurrentInstrument
    QString fileTempo = QStringLiteral("200");  // Text8
};

// The tempo a file-tempo text gives: its number rounded half to even, or
// `current` when that does not fit a 16-bit value.
int16_t FileTempo(const QString& text8, int16_t current);

// The file's bytes for the score cells `cells`.
QByteArray SynthScoreBytes(const CellList& cells, int16_t currentInstrument, int16_t tempo);

// The take holds fewer than 2 entries: shows "Nothing to save" and returns
// true (the save stops there).
bool TellIfNothingToSave(const TakeLists& lists);

// The name a save-dialog answer gives: blanks trimmed, one trailing NUL
// dropped, ".sng" appended unless it already ends so (in any case). Empty
// when nothing is left of the name.
QString SynthSaveName(const QString& answer);

// SaveSynthScore: writes List5 to `path`. On success `tempo` becomes the
// file's tempo, the four lists are cleared, and the result is true. On
// failure the user is told which file could not be written and why; the
// old file, the lists and `tempo` stay as they were.
bool SaveSynthScore(TakeLists& lists, const QString& path, const TakeExportSettings& settings, int16_t& tempo);

// The Save button after its dialog: a take too short to save gives "Nothing
// to save" and writes nothing; otherwise the take is converted (Command4)
// and saved (SaveSynthScore). True when the file was written.
bool SaveTake(TakeLists& lists, const QString& path, const TakeExportSettings& settings, int16_t& tempo);

}  // namespace zl::takes
