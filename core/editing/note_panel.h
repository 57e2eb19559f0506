#pragma once
// The note panel's arithmetic, free of widgets: the pitch ruler's rows
// (labels, their places, and the sharp flags and staff positions that the
// melodic grid draws from), the strips' cell and measure lines and chord
// marks, which score column a strip position addresses, and the cells that
// a note-strip click reads and writes.
//
// The panel sits beside and under the melodic grid: the ruler has one row of
// LineHeight pixels per grid row of the view, the strips one 12-pixel cell per
// view column. The velocity and effect values of the note that starts in
// column c are stored in column c + 1 (see score_model.h).
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/score/score_grid.h"
#include "core/score/score_model.h"

namespace zl::notepanel {

// ---- pitch ruler

inline constexpr int kStaffSlots = 5;
// The staff rows' y is the label's top plus this.
inline constexpr int kStaffYOffset = 5;
// A staff row's label stands on a white band this many pixels high (its
// bottom row included), whatever the row height.
inline constexpr int kStaffBandHeight = 8;

// The slot of a staff row's name: "6F" 0, "6D" 1, "5B" 2, "5G" 3, "5E" 4 (the
// five lines of a treble staff); empty for every other name.
std::optional<int> StaffSlotOfName(const QString& name);

struct RulerRow {
    int viewRow = 0;
    int y = 0;                     // the label's top: viewRow x lineHeight
    bool named = false;            // the grid row exists (0..127)
    bool sharp = false;            // its name ends in "#"
    std::optional<int> staffSlot;  // a staff row: black on a white band
    QString label;                 // empty: the row gets no label
};

struct RulerLayout {
    double fontPoints = 6;
    std::vector<RulerRow> rows;  // view rows 0..visibleRows
};

// The ruler for a view whose top grid row is `firstRow`. Labels put the
// octave digit before the note letter: a natural row reads two blanks, the
// name's first character, three blanks and its second and third ("  5   E");
// a sharp row seven blanks and the second and third characters ("       D#"),
// or nothing when rows are 5 pixels or less. Every row takes exactly
// lineHeight pixels. View rows outside grid rows 0..127 are left unnamed and
// blank. A row height below 1 lays out no rows at all.
RulerLayout PitchRulerLayout(const CheckedArray<QString, kNoteRows>& names, int firstRow, int visibleRows,
                             int lineHeight);

// Stores what the grid reads from the ruler: SharpRowFlags(i) for every view
// row laid out (false for an unnamed one) and the staff position (y + 5) of
// each staff row in view. Flags past the rows laid out and the slots of staff
// rows out of view keep their values.
void StoreRulerResults(const RulerLayout& layout, FlagRow& sharpRowFlags, CheckedArray<int16_t, kStaffSlots>& staffRowY);

// ---- strips

struct StripLines {
    std::vector<int> cells;     // a line at the left edge of every cell
    std::vector<int> measures;  // over it, one where a measure starts
};
// Lines at x = 0, 12, 24, ...: cell lines while x <= cellWidth - 1, measure
// lines while x <= measureWidth - 1 where the absolute column x \ 12 +
// firstColumn is a multiple of measureBeats (none for a beat count of 0).
StripLines StripLineXs(int cellWidth, int measureWidth, int firstColumn, int measureBeats);

// The left x of every view cell whose column (firstColumn .. firstColumn +
// visibleColumns) carries a chord mark above 0 for `track` (row track + 1).
std::vector<int> ChordMarkXs(const Grid& chords, int track, int firstColumn, int visibleColumns);

// A strip position moved down to its cell's left edge: while x >= 1 and the
// whole part of x is not a multiple of 12, x - 1. Positions below 1 stay.
double SnapToCellEdge(double x);
// The column a snapped note-strip x addresses: x / 12 + firstColumn, a
// fractional quotient rounded half to even. Empty when it does not fit.
std::optional<int64_t> NoteStripColumn(double snappedX, int firstColumn);
// The column a snapped chord-strip x addresses: x \ 12 + firstColumn.
std::optional<int64_t> ChordStripColumn(double snappedX, int firstColumn);
// Whether `column` is one of the song's columns (0..SongLength).
bool InSong(const ScoreModel& model, int64_t column);

// ---- the cells of one column

// A left click on an empty column puts its controllers back to their empty
// values (modulation 0, pan 64, reverb 0, chorus 0, in column + 1); the
// velocity stays.
void ResetColumnControllers(ScoreModel& model, int track, int64_t column);

// The note panel's values as a right click writes them. A value whose
// caption is not a number is empty and its cell is left alone.
struct PanelValues {
    int16_t instrument = 0;  // the current program, or drum sound on a percussion track
    int chordRow = 0;        // the chord list's selected row, -1 when none is
    std::optional<int16_t> velocity;
    std::optional<int16_t> modulation;
    std::optional<int16_t> pan;  // as shown, -64..64
    std::optional<int16_t> reverb;
    std::optional<int16_t> chorus;
};
// Pan as stored: the shown value + 64, at most 127.
int StoredPan(int shownPan);
// Writes the values into one column of `track`, whether or not it holds a
// note: the instrument into `column`, velocity and controllers into
// column + 1, and on a melodic track the chord row as the mark of `column`
// (a percussion track gets no mark).
void WriteColumnProperties(ScoreModel& model, int track, int64_t column, const PanelValues& values);

// The controllers of the note starting in `column`, as the panel shows them
// (pan as stored, 0..128); each empty when column + 1 is outside the grid.
struct Controllers {
    std::optional<int> modulation;
    std::optional<int> pan;
    std::optional<int> reverb;
    std::optional<int> chorus;
};
Controllers ReadColumnControllers(const ScoreModel& model, int track, int64_t column);

// The length of a value bar whose full travel is `travel` pixels: in
// proportion to v / 127, within 0..travel.
int BarLength(int travel, int v);

// The pitch name of a note cell value, for a row 0..127 (held or not);
// empty for any other value.
std::optional<QString> CellNoteName(int cellValue);

}  // namespace zl::notepanel
