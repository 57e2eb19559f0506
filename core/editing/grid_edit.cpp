/*
 * Makes the grids' note edits on the score. WriteNote lays down an onset and held cells, and
 * WalkToOnset finds a note's start from any of its cells. The erase and property functions then
 * act from that onset forward through ForHeldCellsAfter. A note's velocity and effect values live
 * in the column after its onset, which is why several functions write onset + 1.
 */
#include "core/editing/grid_edit.h"

#include <algorithm>

#include "core/base/vb_math.h"

namespace zl::gridedit {
namespace {

bool HeldAt(const ScoreModel& m, int track, int64_t column) {
    return m.NoteArray.contains(track, column) && IsHeld(m.NoteArray.get(track, column));
}

// Calls f(c) for the held cells after `onset`, up to the end of the score.
template <typename F>
void ForHeldCellsAfter(const ScoreModel& m, int track, int64_t onset, F f) {
    // The loop stops at the first cell that is not held, so the onset of a following note is never
    // touched. HeldAt also stops it past the grid.
    for (int64_t c = onset + 1; c <= m.SongLength && HeldAt(m, track, c); ++c) f(c);
}

void ResetEffects(ScoreModel& m, int track, int64_t column) {
    m.ModulationArray.set(track, column, kDefaultModulation);
    m.PanArray.set(track, column, kCentrePan);
    m.ReverbArray.set(track, column, kDefaultReverb);
    m.ChorusArray.set(track, column, kDefaultChorus);
}

}  // namespace

void WriteNote(ScoreModel& m, int track, int64_t start, int64_t end, int value, int16_t instrument) {
    m.NoteArray.set(track, start, value);
    m.InstrumentArray.set(track, start, instrument);
    for (int64_t c = start + 1; c <= end; ++c) {
        m.NoteArray.set(track, c, value + kHeldOffset);
        m.InstrumentArray.set(track, c, instrument);
    }
    // max keeps the repair after the onset when end < start: start 5 with end 3 repairs column 6.
    const int64_t after = std::max(start, end) + 1;
    if (HeldAt(m, track, after)) m.NoteArray.set(track, after, m.NoteArray.get(track, after) - kHeldOffset);
}

int64_t WalkToOnset(const ScoreModel& m, int track, int64_t column, const std::function<void(int64_t)>& leaving) {
    int64_t c = column;
    // c > 0 stops the walk at column 0 even when that cell is held, so for a non-negative column
    // the result is never negative.
    while (c > 0 && HeldAt(m, track, c)) {
        if (leaving) leaving(c);
        --c;
    }
    return c;
}

void ResetHeldCellMarks(ScoreModel& m, int track, int64_t column) {
    m.ChordArray.set(int64_t{track} + 1, column, 0);
    ResetEffects(m, track, column + 1);
}

void EraseMelodicNote(ScoreModel& m, int track, int64_t onset) {
    m.NoteArray.set(track, onset, kEmptyNote);
    m.InstrumentArray.set(track, onset, 0);
    m.ChordArray.set(int64_t{track} + 1, onset, 0);
    ResetEffects(m, track, onset + 1);
    ForHeldCellsAfter(m, track, onset, [&](int64_t c) {
        m.NoteArray.set(track, c, kEmptyNote);
        m.InstrumentArray.set(track, c, 0);
        m.ChordArray.set(int64_t{track} + 1, c, 0);
    });
}

void ErasePercussionNote(ScoreModel& m, int track, int64_t onset) {
    m.NoteArray.set(track, onset, kEmptyNote);
    m.InstrumentArray.set(track, onset, 0);
    ForHeldCellsAfter(m, track, onset, [&](int64_t c) {
        m.NoteArray.set(track, c, kEmptyNote);
        m.InstrumentArray.set(track, c, 0);
    });
}

void ApplyNoteProperties(ScoreModel& m, int track, int64_t onset, const NoteProperties& p) {
    m.InstrumentArray.set(track, onset, p.program);
    m.ChordArray.set(int64_t{track} + 1, onset, p.chordType);
    m.VolumeArray.set(track, onset + 1, p.velocity);
    m.TrackVolume.set(track, p.velocity);
    m.ModulationArray.set(track, onset + 1, p.modulation);
    // Pan -64..64 moves to 0..128 and is capped: pan 0 gives 64, and pan 64 gives 128, which is
    // stored as 127.
    m.PanArray.set(track, onset + 1, std::min(VbRound(p.pan + 64), 127.0));
    m.ReverbArray.set(track, onset + 1, p.reverb);
    m.ChorusArray.set(track, onset + 1, p.chorus);
    ForHeldCellsAfter(m, track, onset, [&](int64_t c) {
        m.InstrumentArray.set(track, c, p.program);
        m.ChordArray.set(int64_t{track} + 1, c, p.chordType);
    });
}

}  // namespace zl::gridedit
