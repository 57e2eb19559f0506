/*
 * Builds a motif clip from the song's first columns, then pastes it again and again from the
 * insertion position. FillRepeatClip must run first, because PasteClipRange reads the ClipLength
 * and clip cells it leaves behind. Both choose tracks through RepeatedTracks. The onset repair
 * runs at clip column 0 and after each block that stops before the song's end.
 */
#include "core/editing/repeat_copy.h"

#include <algorithm>
#include <vector>

#include "core/base/column16.h"

namespace zl::repeatcopy {
namespace {

using columns::Side;

// The tracks whose cells are copied and written.
std::vector<int> RepeatedTracks(const ColumnEdit& e, int first, int last) {
    // One-track mode ignores the first..last range entirely.
    if (columns::OneTrackMode(e.run)) return columns::EditedTracks(e);
    return columns::ShownTracks(e.hidden, first, last);
}

// One block from column q: clip columns 0..ClipLength, cut at the song's end.
void WriteBlock(ColumnEdit& e, const std::vector<int>& tracks, const std::vector<int>& shownInRange, int64_t q) {
    ScoreModel& m = e.score;
    const int64_t song = m.SongLength;
    // For example, q 90 with ClipLength 15 and a song of 100 writes columns 90..100 from clip
    // columns 0..10.
    const int64_t end = std::min<int64_t>(q + e.main.ClipLength, song);
    // Starting at max(q, 0) skips the clip columns that would land before column 0.
    for (int t : tracks)
        for (int64_t c = std::max<int64_t>(q, 0); c <= end; ++c)
            columns::CopyNoteAndInstrument(m, Side::Clip, t, c - q, Side::Score, t, c);
    if (end < song)
        for (int t : shownInRange) columns::RepairOnset(m.NoteArray, t, end + 1);
}

}  // namespace

void FillRepeatClip(ColumnEdit& e, int first, int last, int16_t playable) {
    ScoreModel& m = e.score;
    // The clip is emptied first, so clip columns past the new length keep no earlier cells.
    columns::EmptyClip(m);
    e.main.ClipLength = playable;
    // ClipTrack is set only for a playable of 0 or more.
    if (playable >= 0 && columns::OneTrackMode(e.run)) e.main.ClipTrack = e.run.CurrentTrack;
    const int64_t end = std::min<int64_t>(playable, m.SongLength);
    for (int t : RepeatedTracks(e, first, last))
        for (int64_t c = 0; c <= end; ++c) columns::CopyNoteAndInstrument(m, Side::Score, t, c, Side::Clip, t, c);
    // The repair covers every track of the clamped range, hidden or not.
    for (int t = std::max(first, 0); t <= std::min(last, columns::kLastTrack); ++t)
        columns::RepairOnset(m.ClipNoteArray, t, 0);
}

void PasteClipRange(ColumnEdit& e, int first, int last, const RepeatValues& values) {
    const auto tracks = RepeatedTracks(e, first, last);
    const auto shownInRange = columns::ShownTracks(e.hidden, first, last);
    const int64_t s = e.main.InsertPosition;
    const int64_t bound = s + values.total;
    if (values.cycle <= 0) {
        if (s <= bound) WriteBlock(e, tracks, shownInRange, s);
        return;
    }
    int64_t q = s;
    // For example, s 10, total 20 and cycle 8 give starts 10, 18 and 26. q ends at 34, which
    // becomes InsertPosition.
    for (; q <= bound; q += values.cycle)
        if (q <= e.score.SongLength) WriteBlock(e, tracks, shownInRange, q);
    e.main.InsertPosition = NarrowColumn(q);
}

}  // namespace zl::repeatcopy
