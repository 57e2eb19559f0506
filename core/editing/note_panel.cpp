/*
 * Works out the note panel's geometry and cell edits without widgets: the pitch ruler's rows, the
 * strips' line and chord-mark positions, the score column a strip position points at, and the
 * reads and writes of one column's cells. PitchRulerLayout builds the ruler rows from the grid's
 * row names, and StoreRulerResults must run on that layout before the grid can read the sharp
 * flags and staff y positions. A strip x goes through SnapToCellEdge before NoteStripColumn or
 * ChordStripColumn turn it into a column. Column writes put the instrument and chord mark in the
 * column itself, and velocity and controllers in EffectColumn(column).
 */
#include "core/editing/note_panel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/vb_math.h"
#include "core/editing/grid_geometry.h"

namespace zl::notepanel {
namespace {

// Every conversion between strip pixels and columns divides or steps by this width, so lines,
// marks and clicks stay in step with the grid's columns.
constexpr int kCell = grid::kColumnWidth;
// Rows of this height or less have no room for a sharp's label.
constexpr int kSmallestSharpLabelRow = 6;
// Rows higher than this get the larger label font.
constexpr int kSmallFontRowLimit = 8;

// For example, "5E" gives "  5   E", and "5D#" at row height 6 gives seven blanks and "D#". At
// height 5 it gives an empty label. mid(1, 2) takes at most two characters, so a two-character
// name keeps only its second.
QString RulerLabel(const QString& name, bool sharp, int lineHeight) {
    if (sharp) return lineHeight >= kSmallestSharpLabelRow ? QString(7, QLatin1Char(' ')) + name.mid(1, 2) : QString();
    return QStringLiteral("  ") + name.left(1) + QStringLiteral("   ") + name.mid(1, 2);
}

}  // namespace

// Linear search with exact comparison, so "5E#" or a lowercase name gets no slot. The result is
// the array index, which StoreRulerResults uses as the staffRowY slot.
std::optional<int> StaffSlotOfName(const QString& name) {
    static const std::array<const char*, kStaffSlots> kStaffNames{"6F", "6D", "5B", "5G", "5E"};
    for (int i = 0; i < kStaffSlots; ++i)
        if (name == QLatin1String(kStaffNames[static_cast<size_t>(i)])) return i;
    return std::nullopt;
}

RulerLayout PitchRulerLayout(const CheckedArray<QString, kNoteRows>& names, int firstRow, int visibleRows,
                             int lineHeight) {
    RulerLayout layout;
    // The font size is chosen before the height check, so even an empty layout carries one: height
    // 9 gives 7 points, and height 8 gives 6.
    layout.fontPoints = lineHeight > kSmallFontRowLimit ? 7 : 6;
    // Without this guard, a zero or negative height would stack every row at one y or run them
    // upward.
    if (lineHeight < 1) return layout;
    // The inclusive bound lays out visibleRows + 1 rows.
    for (int i = 0; i <= visibleRows; ++i) {
        RulerRow row;
        row.viewRow = i;
        row.y = i * lineHeight;
        // The addition is done in 64 bits so it cannot overflow int. Rows outside the names array
        // stay unnamed and unlabelled. For example, firstRow 125 with visibleRows 5 leaves view
        // rows 3..5 (grid rows 128..130) blank.
        const int64_t gridRow = int64_t{firstRow} + i;
        if (names.contains(gridRow)) {
            const QString& name = names.get(gridRow);
            // A row that exists but has an empty name gets no label, and its sharp flag stays
            // false.
            row.named = !name.isEmpty();
            row.sharp = name.endsWith(QLatin1Char('#'));
            row.staffSlot = StaffSlotOfName(name);
            if (row.named) row.label = RulerLabel(name, row.sharp, lineHeight);
        }
        layout.rows.push_back(std::move(row));
    }
    return layout;
}

// Flags are written only for the rows laid out, and staff y only for slots whose row is in view.
// For example, a staff row at view row 3 with height 10 stores 30 + 5 = 35.
void StoreRulerResults(const RulerLayout& layout, FlagRow& sharpRowFlags, CheckedArray<int16_t, kStaffSlots>& staffRowY) {
    for (const RulerRow& row : layout.rows) {
        sharpRowFlags.set(row.viewRow, row.sharp);
        if (row.staffSlot) staffRowY.set(*row.staffSlot, int64_t{row.y} + kStaffYOffset);
    }
}

StripLines StripLineXs(int cellWidth, int measureWidth, int firstColumn, int measureBeats) {
    StripLines lines;
    // Lines are drawn at each multiple of kCell up to cellWidth - 1. For example, cellWidth 30
    // gives 0, 12 and 24.
    for (int x = 0; x <= cellWidth - 1; x += kCell) lines.cells.push_back(x);
    for (int x = 0; x <= measureWidth - 1; x += kCell)
        if (grid::IsMeasureColumn(int64_t{x / kCell} + firstColumn, measureBeats)) lines.measures.push_back(x);
    return lines;
}

std::vector<int> ChordMarkXs(const Grid& chords, int track, int firstColumn, int visibleColumns) {
    std::vector<int> xs;
    // The bound is inclusive, so visibleColumns + 1 columns are checked. A chord mark is read from
    // row track + 1, the same row WriteColumnProperties writes.
    for (int64_t c = firstColumn; c <= int64_t{firstColumn} + visibleColumns; ++c)
        if (chords.get(int64_t{track} + 1, c) > 0) xs.push_back(static_cast<int>((c - firstColumn) * kCell));
    return xs;
}

// For example, 30.5 has floor 30, and 30 mod 12 is 6, so the result is 24.5; the fraction is kept.
// A NaN fails x >= 1 and is returned as it is.
double SnapToCellEdge(double x) {
    // Far beyond any strip the whole part no longer steps by one: such a
    // position addresses no column anyway.
    if (!(x >= 1) || x > 1.0e15) return x;
    return x - std::fmod(std::floor(x), kCell);
}

std::optional<int64_t> NoteStripColumn(double snappedX, int firstColumn) {
    // The quotient is rounded: 24.5 / 12 is about 2.04, which gives view column 2, and with
    // firstColumn 100 that is column 102. The ±2^40 bound keeps the addition of firstColumn inside
    // int64.
    const auto view = VbRoundToInt64(snappedX / kCell);
    if (!view || *view < -(int64_t{1} << 40) || *view > (int64_t{1} << 40)) return std::nullopt;
    return *view + firstColumn;
}

std::optional<int64_t> ChordStripColumn(double snappedX, int firstColumn) {
    // This strip uses an integer quotient where the note strip rounds, so the two strips can name
    // different columns for the same x.
    const auto view = VbIntDiv(snappedX, kCell);
    if (!view || *view < -(int64_t{1} << 40) || *view > (int64_t{1} << 40)) return std::nullopt;
    return *view + firstColumn;
}

// The bound is inclusive, so column SongLength itself counts as part of the song.
bool InSong(const ScoreModel& model, int64_t column) { return column >= 0 && column <= model.SongLength; }

void ResetColumnControllers(ScoreModel& model, int track, int64_t column) {
    const int64_t e = EffectColumn(column);
    model.ModulationArray.set(track, e, kDefaultModulation);
    model.PanArray.set(track, e, kCentrePan);
    model.ReverbArray.set(track, e, kDefaultReverb);
    model.ChorusArray.set(track, e, kDefaultChorus);
}

// For example, -64 stores 0, 0 stores 64, and 64 gives 128, which is capped to 127.
int StoredPan(int shownPan) { return std::min(shownPan + 64, 127); }

void WriteColumnProperties(ScoreModel& model, int track, int64_t column, const PanelValues& v) {
    const int64_t e = EffectColumn(column);
    model.InstrumentArray.set(track, column, v.instrument);
    if (v.velocity) model.VolumeArray.set(track, e, *v.velocity);
    // The chord row goes into the note's own column, not EffectColumn. Percussion tracks get no
    // mark at all.
    if (track < kMelodicTrackCount) model.ChordArray.set(int64_t{track} + 1, column, v.chordRow);
    if (v.modulation) model.ModulationArray.set(track, e, *v.modulation);
    if (v.pan) model.PanArray.set(track, e, StoredPan(*v.pan));
    if (v.reverb) model.ReverbArray.set(track, e, *v.reverb);
    if (v.chorus) model.ChorusArray.set(track, e, *v.chorus);
}

Controllers ReadColumnControllers(const ScoreModel& model, int track, int64_t column) {
    const int64_t e = EffectColumn(column);
    const auto read = [&](const Grid& g) -> std::optional<int> {
        // Checking contains first turns an out-of-grid effect column into an empty value instead
        // of a failed read.
        if (!g.contains(track, e)) return std::nullopt;
        return g.get(track, e);
    };
    return {read(model.ModulationArray), read(model.PanArray), read(model.ReverbArray), read(model.ChorusArray)};
}

int BarLength(int travel, int v) {
    if (travel <= 0) return 0;
    // For example, travel 100 with v 64 gives 50.39, which rounds to 50. v 200 gives 157, which
    // the clamp cuts to 100, and a negative v gives 0.
    const double length = VbRound(static_cast<double>(travel) * v / 127.0);
    return static_cast<int>(std::clamp(length, 0.0, static_cast<double>(travel)));
}

std::optional<QString> CellNoteName(int cellValue) {
    // Rows at kNoteRows or above are rejected before the name lookup, even when the value is a
    // note cell.
    if (!IsNoteCell(cellValue) || CellRow(cellValue) >= kNoteRows) return std::nullopt;
    return grid::NoteNameOfValue(cellValue);
}

}  // namespace zl::notepanel
