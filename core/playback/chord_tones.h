#pragma once
// Which chord tones a score note sounds: one rule for the player, which
// strikes them, and the MIDI export, which writes them, so that the file
// holds exactly the chords the play sounds.
//
// A note sounds its chord by the mark in its own onset column (the column
// the player plays it in, where a right-click or the Chord box writes it),
// never by the marks along its held cells. The percussion channel and the
// percussion tracks (8 and above, always played as percussion) sound no
// chord. The tones sound until the note ends, whatever the marks say then.
#include <array>
#include <cstdint>
#include <optional>

#include "core/score/score_model.h"

namespace zl::chordtones {

struct NoteChord {
    int16_t mark;            // the chord mark the note sounds by (not 0)
    ChordOffsets intervals;  // the semitone intervals of its tones
};

// The chord of the note that `track` plays at `column` on `channel` (9 for
// percussion): a mark of a chord type gives that type's intervals; a mark no
// type has (a foreign file may hold one) gives `inForce`, the intervals last
// chosen or played, when the caller has any. Nothing for a plain note (mark
// 0), on the percussion channel and on tracks above the melodic ones.
std::optional<NoteChord> ChordOfNote(const ScoreModel& model, int track, int64_t column, int channel,
                                     const std::optional<ChordOffsets>& inForce);

// The keys a chord adds to a root of `rootKey`, as the play strikes them:
// the first interval's tone always, the second's and third's only for an
// interval above 0. A key may lie outside 0..127; such a tone is not sent.
std::array<std::optional<int>, 3> ChordToneKeys(int rootKey, const ChordOffsets& intervals);

}  // namespace zl::chordtones
