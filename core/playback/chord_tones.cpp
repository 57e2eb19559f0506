/*
 * Decides which chord a note sounds from the mark in its onset column at row track + 1, and
 * expands that chord into at most three keys over a root.
 */
#include "core/playback/chord_tones.h"

namespace zl::chordtones {

std::optional<NoteChord> ChordOfNote(const ScoreModel& model, int track, int64_t column, int channel,
                                     const std::optional<ChordOffsets>& inForce) {
    if (channel == kPercussionChannel || track < 0 || track >= kMelodicTrackCount) return std::nullopt;
    const int64_t row = int64_t{track} + 1;
    if (!model.ChordArray.contains(row, column)) return std::nullopt;
    const int16_t mark = model.ChordArray.get(row, column);
    if (mark == 0) return std::nullopt;
    // A mark that names a chord type wins over the intervals in force.
    if (const auto offsets = ChordTypeOffsets(mark)) return NoteChord{mark, *offsets};
    if (inForce) return NoteChord{mark, *inForce};
    return std::nullopt;
}

std::array<std::optional<int>, 3> ChordToneKeys(int rootKey, const ChordOffsets& intervals) {
    std::array<std::optional<int>, 3> keys;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (i == 0 || intervals[i] > 0) keys[i] = rootKey + intervals[i];
    return keys;
}

}  // namespace zl::chordtones
