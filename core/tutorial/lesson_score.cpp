/*
 * Writes the lessons make to the score: a track's chord row filled column by column, and
 * instrument values set over a column range, on every cell or only where the note value is 0..999.
 */
#include "core/tutorial/lesson_score.h"

namespace zl::tutorial {

void MarkChordRow(ScoreModel& m, int16_t track, int32_t songLength, const std::function<int16_t()>& chordType) {
    if (!chordType) return;
    for (int32_t c = 0; c <= songLength; ++c) {
        // The first column the chord grid lacks ends the loop, so every later column stays
        // unmarked.
        if (!m.ChordArray.contains(track + 1, c)) break;
        m.ChordArray.set(track + 1, c, chordType());
    }
}

void SetInstrumentCells(ScoreModel& m, int16_t track, int32_t first, int32_t last, int16_t instrument) {
    for (int32_t c = first; c <= last; ++c) m.InstrumentArray.set(track, c, instrument);
}

void SetOnsetInstruments(ScoreModel& m, int16_t track, int32_t first, int32_t last, int16_t instrument) {
    for (int32_t c = first; c <= last; ++c) {
        const int16_t v = m.NoteArray.get(track, c);
        if (v >= 0 && v < 1000) m.InstrumentArray.set(track, c, instrument);
    }
}

}  // namespace zl::tutorial
