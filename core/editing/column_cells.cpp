/*
 * Gives the column operations one way to move a whole cell. kCellLayers pairs each of the eight
 * score grids with its clip grid and a row offset. CopyCell and CopyNoteAndInstrument walk that
 * table through CopyLayer. EditedTracks picks tracks through OneTrackMode and ShownTracks, while
 * ResetCell, RepairOnset and EmptyClip write their values into the grids directly.
 */
#include "core/editing/column_cells.h"

#include <algorithm>
#include <array>

namespace zl::columns {
namespace {

// The score grid and the clip grid of each of a cell's eight values, and the
// row offset of the track in them (chord marks sit one row down).
struct CellLayer {
    Grid ScoreModel::*score;
    Grid ScoreModel::*clip;
    int rowOffset;
};

// Order matters here: CopyNoteAndInstrument takes entries 0 and 1 only, so note and instrument
// must stay first. The chord entry's offset of 1 puts track 3's chord mark in row 4 of both chord
// grids.
constexpr std::array<CellLayer, 8> kCellLayers{{
    {&ScoreModel::NoteArray, &ScoreModel::ClipNoteArray, 0},
    {&ScoreModel::InstrumentArray, &ScoreModel::ClipInstrumentArray, 0},
    {&ScoreModel::ChordArray, &ScoreModel::ClipChordArray, 1},
    {&ScoreModel::VolumeArray, &ScoreModel::ClipVolumeArray, 0},
    {&ScoreModel::ModulationArray, &ScoreModel::ClipModulationArray, 0},
    {&ScoreModel::PanArray, &ScoreModel::ClipPanArray, 0},
    {&ScoreModel::ReverbArray, &ScoreModel::ClipReverbArray, 0},
    {&ScoreModel::ChorusArray, &ScoreModel::ClipChorusArray, 0},
}};

Grid& GridOf(ScoreModel& m, const CellLayer& layer, Side side) {
    return side == Side::Score ? m.*layer.score : m.*layer.clip;
}

void CopyLayer(ScoreModel& m, const CellLayer& layer, Side from, int64_t fromRow, int64_t fromColumn, Side to,
               int64_t toRow, int64_t toColumn) {
    const Grid& source = GridOf(m, layer, from);
    Grid& target = GridOf(m, layer, to);
    // A source cell outside its grid leaves the target as it was. The offset is added on both
    // sides so a chord mark moves with its track.
    if (!source.contains(fromRow + layer.rowOffset, fromColumn)) return;
    target.set(toRow + layer.rowOffset, toColumn, source.get(fromRow + layer.rowOffset, fromColumn));
}

bool IsTrack(int t) { return t >= 0 && t <= kLastTrack; }

}  // namespace

bool OneTrackMode(const RunState& run) { return run.CopyonlyOneTrack == -1; }

std::vector<int> ShownTracks(const TrackHideFlags& hidden, int first, int last) {
    std::vector<int> tracks;
    // The bounds are clamped before the loop, so ShownTracks(h, -3, 20) looks at tracks
    // 0..kLastTrack only.
    for (int t = std::max(first, 0); t <= std::min(last, kLastTrack); ++t)
        if (!hidden[static_cast<std::size_t>(t)]) tracks.push_back(t);
    return tracks;
}

std::vector<int> EditedTracks(const ColumnEdit& e) {
    if (!OneTrackMode(e.run)) return ShownTracks(e.hidden);
    const int t = e.run.CurrentTrack;
    // A current track outside 0..kLastTrack, or a hidden one, gives an empty list, so the
    // operation edits nothing.
    if (IsTrack(t) && !e.hidden[static_cast<std::size_t>(t)]) return {t};
    return {};
}

void CopyCell(ScoreModel& m, Side from, int fromTrack, int64_t fromColumn, Side to, int toTrack, int64_t toColumn) {
    for (const CellLayer& layer : kCellLayers) CopyLayer(m, layer, from, fromTrack, fromColumn, to, toTrack, toColumn);
}

void CopyNoteAndInstrument(ScoreModel& m, Side from, int fromTrack, int64_t fromColumn, Side to, int toTrack,
                           int64_t toColumn) {
    for (std::size_t i = 0; i < 2; ++i)
        CopyLayer(m, kCellLayers[i], from, fromTrack, fromColumn, to, toTrack, toColumn);
}

void ResetCell(ScoreModel& m, int track, int64_t column) {
    m.NoteArray.set(track, column, kEmptyNote);
    m.InstrumentArray.set(track, column, 0);
    m.ChordArray.set(int64_t{track} + 1, column, 0);
    m.VolumeArray.set(track, column, kDefaultVelocity);
    m.ModulationArray.set(track, column, kDefaultModulation);
    m.PanArray.set(track, column, kCentrePan);
    m.ReverbArray.set(track, column, kDefaultReverb);
    m.ChorusArray.set(track, column, kDefaultChorus);
}

void RepairOnset(Grid& notes, int row, int64_t column) {
    const int v = notes.get(row, column);
    // Subtracting kHeldOffset turns a held cell into the onset of the same row.
    if (notes.contains(row, column) && IsHeld(v)) notes.set(row, column, v - kHeldOffset);
}

void EmptyClip(ScoreModel& m) {
    const int32_t columns = m.SongLength + 1;
    for (const CellLayer& layer : kCellLayers) (m.*layer.clip).resize(columns);
    // After the resize only the note and instrument rows are cleared; a paste still copies the
    // other six layers with whatever they hold.
    for (int r = 0; r < Grid::kRows; ++r) {
        m.ClipNoteArray.fillRow(r, kEmptyNote);
        m.ClipInstrumentArray.fillRow(r, 0);
    }
}

}  // namespace zl::columns
