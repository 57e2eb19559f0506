#pragma once
// The clip of score columns: copy, cut and paste over the score, free of
// windows. The main window's handlers give the keyboard focus to the grid,
// call these and redraw.
//
// The clip lives in the score model's clip grids; its last column index is
// the main window's ClipLength, and ClipTrack names the track the last
// one-track copy came from (a one-track paste reads that track's clip rows
// into the current track). The edited tracks, the eight values of a cell
// and the onset repair are those of core/editing/column_cells.h.
//
// Column arithmetic runs in 64 bits and every loop is bounded by the song:
// a selected column or a paste column past SongLength is skipped, and the
// onset repair after a block is left out when the block ends at SongLength.
#include <cstdint>

#include "core/editing/column_cells.h"

namespace zl::clipboard {

using columns::ColumnEdit;

// A selection that copy and cut act on: SelectionStart 0 or more and
// SelectionEnd not before it. The grids never make an end before the start;
// such a pair counts as no selection.
bool HasSelection(const RunState& run);

// Fills the clip from the selection: ClipLength = SelectionEnd -
// SelectionStart; the clip is emptied; each selected column inside the song
// goes, for each edited track, to clip column c - SelectionStart (in
// one-track mode ClipTrack becomes the current track, also when it is
// hidden); then clip column 0 gets the onset repair in rows 0..12, so a
// selection that starts inside a note yields a clip that starts with an
// onset. Expects HasSelection.
void CopySelectedArea(ColumnEdit& e);

// Copy: with a selection, fills the clip and ends the selection (true: the
// grids need a redraw); without one, changes nothing (false).
bool CopySelection(ColumnEdit& e);

// Cut: with a selection, fills the clip, moves the rest of the song left
// over the selected columns in the edited tracks, splits at SelectionStart
// any note of a shown track held across it, empties the note and instrument
// cells of the song's last columns in the edited tracks (their chord marks,
// velocity and effects stay) and ends the selection (true). Without one,
// changes nothing (false). A selection reaching past the song's end removes
// only the columns inside the song, so the cleared tail never reaches in
// front of the selection.
bool CutSelection(ColumnEdit& e);

// Paste (overwrite): writes clip columns 0..ClipLength over the edited
// tracks from InsertPosition on (in one-track mode from ClipTrack's clip
// rows), dropping columns that would fall past the song's end; when the
// block ends before SongLength, the column after it gets the onset repair in
// every shown track, so a note that was partly overwritten restarts there.
// The selection and InsertPosition stay.
void PasteClip(ColumnEdit& e);

// The repeated copy's first clip: ClipLength = duplicatePlayable - 1; the
// clip is emptied and filled from song columns 0..duplicatePlayable - 1 of
// the edited tracks (in one-track mode ClipTrack becomes the current track);
// then clip column 0 gets the onset repair in rows 0..12.
void PreparePaste(ColumnEdit& e, int16_t duplicatePlayable);

}  // namespace zl::clipboard
