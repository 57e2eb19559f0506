#pragma once
// The score model: the one copy of the song that every window reads and
// writes in place. The grids are indexed (track, column); tracks 0..7 are
// melodic, 8..12 percussion, and every grid has 16 rows (13..15 exist and are
// never edited). Columns run from 0 to SongLength.
//
// Cell encodings:
//   NoteArray        -1 empty; v = 0..127 a note starts on grid row v (row 0
//                    is MIDI key 127, key = 127 - v); v + 1000 the note of
//                    row v is still held here. A note is one onset followed by
//                    its held cells; the row of any note cell is value mod 1000.
//   InstrumentArray  in the onset column: 0..127 a General MIDI program,
//                    128 and above a percussion sound of key value - 93.
//   VolumeArray and the four effect grids (modulation, pan, reverb, chorus):
//                    the values of the note that starts in column c are
//                    stored in column c + 1; a note in the last column has no
//                    cell for them.
//   ChordArray       0 plain note, 1..7 a chord type; track t's marks are in
//                    row t + 1.
//   Clip grids       the last copied columns in the same layout, column 0
//                    being the first copied column.
//
// The model is the document alone: what the user edits, saves and plays. The
// choices and flags of a running session (current track, selection, play
// flags) are in RunState (core/score/run_state.h). Both are plain structs;
// the algorithms are free functions taking them by reference, so tests build
// their own. The program's one instance of each is part of zl::Shared()
// (core/score/shared_state.h).
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include <QString>

#include "core/score/score_grid.h"

namespace zl {

inline constexpr int kTrackCount = 13;          // tracks 0..12
inline constexpr int kTableSize = 16;           // per-track tables and grid rows
inline constexpr int kMelodicTrackCount = 8;    // tracks 0..7
inline constexpr int kPercussionChannel = 9;    // MIDI channel 10, counted from 0
inline constexpr int kNoteRows = 128;           // grid rows 0..127
static_assert(Grid::kRows == kTableSize);

// SongLength is the index of the last column. Column indexes live in 16-bit
// fields all over the windows, and the effect values of a note in the last
// column are addressed at SongLength + 1, so SongLength stays at most 32766.
// The lower bound keeps every view valid: the start-up view shows 39 columns
// and must be able to scroll back from column SongLength - 1, and the pitch
// ruler's SharpRowFlags (sized with the score) holds one flag per visible grid
// row, of which there are at most 128.
inline constexpr int32_t kDefaultSongLength = 1000;
inline constexpr int32_t kMinSongLength = 128;
inline constexpr int32_t kMaxSongLength = 32766;

// Note cell values.
inline constexpr int16_t kEmptyNote = -1;
inline constexpr int16_t kHeldOffset = 1000;
constexpr bool IsNoteCell(int v) { return v > -1; }          // onset or held
constexpr bool IsOnset(int v) { return v >= 0 && v < kHeldOffset; }
constexpr bool IsHeld(int v) { return v >= kHeldOffset; }
constexpr int CellRow(int v) { return v % kHeldOffset; }     // for note cells
constexpr int HeldValue(int row) { return row + kHeldOffset; }
constexpr int KeyOfRow(int row) { return 127 - row; }
constexpr int RowOfKey(int key) { return 127 - key; }

// Instrument cell values.
inline constexpr int16_t kFirstPercussionSound = 128;  // key 35
constexpr bool IsPercussionSound(int instrument) { return instrument >= kFirstPercussionSound; }
constexpr int DrumKeyOfSound(int instrument) { return instrument - 93; }

// Where a note's velocity and effect values are stored.
constexpr int64_t EffectColumn(int64_t onsetColumn) { return onsetColumn + 1; }

// The empty values of a score column, as the clear commands, column insertion
// and a growing song write them.
inline constexpr int16_t kDefaultVelocity = 127;
inline constexpr int16_t kDefaultModulation = 0;
inline constexpr int16_t kCentrePan = 64;
inline constexpr int16_t kDefaultReverb = 0;
inline constexpr int16_t kDefaultChorus = 0;

// The main window's chord types: list text (trailing blanks kept) and three
// semitone offsets of the chord tones from the root.
struct ChordType {
    const char* text;
    std::array<int16_t, 3> offsets;
};
inline constexpr std::array<ChordType, 8> ChordTypes{{
    {"Single Note", {0, 0, 0}},
    {"Major", {4, 7, 12}},
    {"Minor ", {3, 7, 12}},
    {"Major 7th ", {4, 7, 11}},
    {"Minor 7th ", {3, 7, 10}},
    {"Minor 7th -5 ", {3, 6, 10}},
    {"2 Octave combo ", {-12, 0, 0}},
    {"3 Octave combo ", {-12, 12, 0}},
}};
using ChordOffsets = std::array<int16_t, 3>;
// The offsets of chord type `index` (0..7); empty for any other index.
std::optional<ChordOffsets> ChordTypeOffsets(int64_t index);
// The same row as the chord list's click handler uses it: every zero offset
// becomes -1 (a tone that the chord lacks).
std::optional<ChordOffsets> ChordListOffsets(int64_t index);
// The list text of chord type `index`; empty text for any other index.
QString ChordTypeText(int64_t index);

struct ScoreModel {
    int32_t SongLength = kDefaultSongLength;

    // Score grids (empty values in braces: what added columns hold and what a
    // read outside the grid gives).
    Grid NoteArray{kEmptyNote};
    Grid InstrumentArray{0};
    Grid VolumeArray{kDefaultVelocity};
    Grid ModulationArray{kDefaultModulation};
    Grid PanArray{kCentrePan};
    Grid ReverbArray{kDefaultReverb};
    Grid ChorusArray{kDefaultChorus};
    Grid ChordArray{0};
    // Clip grids: note cells empty (-1), every other clip cell 0.
    Grid ClipNoteArray{kEmptyNote};
    Grid ClipInstrumentArray{0};
    Grid ClipVolumeArray{0};
    Grid ClipModulationArray{0};
    Grid ClipPanArray{0};
    Grid ClipReverbArray{0};
    Grid ClipChorusArray{0};
    Grid ClipChordArray{0};
    // One flag per visible row of the melodic grid (not per column), sized
    // with the score.
    FlagRow SharpRowFlags;

    // Per-track tables (start-up values).
    CheckedArray<int16_t, kTableSize> TrackVolume{127, 127, 127, 127, 127, 127,
                                                  127, 127, 127, 127, 127, 127};
    CheckedArray<int16_t, kTableSize> TrackDrawn{-1, -1};
    CheckedArray<int16_t, kTrackCount> TrackUsed{-1};
    CheckedArray<int16_t, kTableSize> TrackInstrument;
    CheckedArray<bool, kTableSize> TrackIsPercussion;
    CheckedArray<int16_t, kTableSize> TrackDrumKey;
    // The player's last sounded note value and instrument per track (the
    // player's LastNote and LastInstrument are these tables).
    CheckedArray<int16_t, kTableSize> TrackLastNote;
    CheckedArray<int16_t, kTableSize> TrackLastInstrument;

    // Texts by grid row, built once at start-up (BuildNoteNames).
    CheckedArray<QString, kNoteRows> NoteNames;
    // The song's tempo (saved with it) and its measure (the time signature
    // of an export).
    int16_t Tempo = 100;
    int16_t MeasureBeats = 4;         // "Beats per measure"
    // What the score algorithms compute from the grids. UsedColumns is
    // 32-bit here so it holds SongLength + 1 for any grid a test builds.
    int32_t UsedColumns = 0;
    int16_t TracksInUse = 1;
    int16_t ChordTracksInUse = 0;
};

// A wanted song length brought into kMinSongLength..kMaxSongLength; a
// fractional value is rounded half to even, NaN gives the default.
int32_t ClampSongLength(int64_t wanted);
int32_t ClampSongLength(double wanted);
// The song length a "NumNotes" text gives: the default for a missing or
// non-numeric text, otherwise the number clamped as above.
int32_t SongLengthFromSetting(const QString& text);
// Reads "NumNotes" from the settings store and validates it.
int32_t ReadSongLengthSetting();

// Sizes every score grid, every clip grid and SharpRowFlags to columns
// 0..SongLength (SongLength first clamped), keeping existing contents. Added
// cells hold their grid's empty value (notes -1, velocity 127, pan 64, ...;
// clip cells -1 for notes and 0 otherwise).
void AllocateScore(ScoreModel& model);

// The Setup toolbar's length change: SongLength becomes `newSongLength`
// (clamped; the value used is returned) and NoteArray, InstrumentArray,
// VolumeArray, ModulationArray, PanArray, ReverbArray, ChorusArray,
// ChordArray, SharpRowFlags, ClipNoteArray, ClipInstrumentArray and
// ClipChordArray keep the columns that remain; added columns are empty (note
// -1, instrument 0, chord 0, velocity 127, modulation 0, pan 64, reverb 0,
// chorus 0). The other clip grids keep their size until the next copy.
int32_t ResizeScore(ScoreModel& model, int64_t newSongLength);

// For tracks 0..12 and every column: note cells -1, instrument cells 0 and
// the track's chord marks (row track + 1) 0. Velocity and effects stay.
void ClearNoteArrays(ScoreModel& model);

// The last column of the song holding a note cell (onset or held) on track
// t, scanning from the song's end; empty when the track holds none.
std::optional<int64_t> LastNoteColumn(const ScoreModel& model, int track);

// Whether track t (0..12) is hidden; the Setup toolbar's TrackHide boxes.
using TrackHiddenFn = std::function<bool(int track)>;
using TrackHideFlags = std::array<bool, kTrackCount>;
// 1 + the greatest column holding a note cell (onset or held) over the
// tracks 0..12 that are not hidden, 0 when none of them holds a note. An
// empty `isHidden` hides no track.
int32_t UsedColumnsOf(const ScoreModel& model, const TrackHiddenFn& isHidden = {});
// Sets UsedColumns to UsedColumnsOf and returns it.
int32_t ComputeSongLength(ScoreModel& model, const TrackHiddenFn& isHidden = {});
int32_t ComputeSongLength(ScoreModel& model, const TrackHideFlags& hidden);

// The 128 note names by grid row: octave first, then the pitch name
// ("5C" is key 60 = row 67, "0C" row 127, "10G" row 0).
std::array<QString, kNoteRows> MakeNoteNames();
void BuildNoteNames(ScoreModel& model);

}  // namespace zl
