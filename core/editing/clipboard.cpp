#include "core/editing/clipboard.h"

#include <algorithm>

#include "core/base/column16.h"

namespace zl::clipboard {
namespace {

using columns::CopyCell;
using columns::RepairOnset;
using columns::Side;

// Clip column 0 starts with an onset in every track's row.
void RepairClipStart(ScoreModel& m) {
    for (int t = 0; t <= columns::kLastTrack; ++t) RepairOnset(m.ClipNoteArray, t, 0);
}

// Copies score columns first..last (those inside the song) of the edited
// tracks into the clip, score column c going to clip column c - first.
void FillClip(ColumnEdit& e, int64_t first, int64_t last) {
    if (last < first) return;
    // The current track is noted as the clip's track even when it is hidden
    // and nothing of it is copied.
    if (columns::OneTrackMode(e.run)) e.main.ClipTrack = e.run.CurrentTrack;
    const int64_t end = std::min<int64_t>(last, e.score.SongLength);
    for (int t : columns::EditedTracks(e))
        for (int64_t c = std::max<int64_t>(first, 0); c <= end; ++c)
            CopyCell(e.score, Side::Score, t, c, Side::Clip, t, c - first);
}

void EndSelection(RunState& run) {
    run.SelectionStart = -1;
    run.SelectionEnd = -1;
}

}  // namespace

bool HasSelection(const RunState& run) {
    return run.SelectionStart >= 0 && run.SelectionEnd >= run.SelectionStart;
}

void CopySelectedArea(ColumnEdit& e) {
    const int64_t start = e.run.SelectionStart;
    const int64_t end = e.run.SelectionEnd;
    e.main.ClipLength = NarrowColumn(end - start);
    columns::EmptyClip(e.score);
    FillClip(e, start, end);
    RepairClipStart(e.score);
}

bool CopySelection(ColumnEdit& e) {
    if (!HasSelection(e.run)) return false;
    CopySelectedArea(e);
    EndSelection(e.run);
    return true;
}

bool CutSelection(ColumnEdit& e) {
    if (!HasSelection(e.run)) return false;
    CopySelectedArea(e);
    ScoreModel& m = e.score;
    const int64_t song = m.SongLength;
    const int64_t start = e.run.SelectionStart;
    // Only the selected columns inside the song are removed.
    const int64_t n = std::min<int64_t>(e.run.SelectionEnd, song) - start + 1;
    if (n > 0) {
        const auto edited = columns::EditedTracks(e);
        for (int t : edited)
            for (int64_t c = start; c <= song - n; ++c) CopyCell(m, Side::Score, t, c + n, Side::Score, t, c);
        for (int t : columns::ShownTracks(e.hidden)) RepairOnset(m.NoteArray, t, start);
        for (int t : edited) {
            for (int64_t c = song - n + 1; c <= song; ++c) {
                m.NoteArray.set(t, c, kEmptyNote);
                m.InstrumentArray.set(t, c, 0);
            }
        }
    }
    EndSelection(e.run);
    return true;
}

void PasteClip(ColumnEdit& e) {
    ScoreModel& m = e.score;
    const int64_t song = m.SongLength;
    const int64_t p = e.main.InsertPosition;
    const int64_t end = std::min<int64_t>(p + e.main.ClipLength, song);
    const bool oneTrack = columns::OneTrackMode(e.run);
    for (int t : columns::EditedTracks(e)) {
        const int clipRow = oneTrack ? e.main.ClipTrack : t;
        for (int64_t c = std::max<int64_t>(p, 0); c <= end; ++c)
            CopyCell(m, Side::Clip, clipRow, c - p, Side::Score, t, c);
    }
    if (end < song)
        for (int t : columns::ShownTracks(e.hidden)) RepairOnset(m.NoteArray, t, end + 1);
}

void PreparePaste(ColumnEdit& e, int16_t duplicatePlayable) {
    e.main.ClipLength = NarrowColumn(int64_t{duplicatePlayable} - 1);
    columns::EmptyClip(e.score);
    FillClip(e, 0, int64_t{duplicatePlayable} - 1);
    RepairClipStart(e.score);
}

}  // namespace zl::clipboard
