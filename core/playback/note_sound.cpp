/*
 * Works out what the player sounds at each score cell; the live player and the file export both
 * use these rules. StepCell reads one track's note and instrument at a column and compares them
 * with the previous cell and a PlayCarry. It returns the instrument change, whether the sounding
 * note ends, and the new note's channel, key and chord. PlayCarry carries per-track percussion
 * flags, drum keys and last instruments, plus the chord intervals in force. A chord mark on any
 * track changes those intervals for later notes, so cells must be stepped in column order through
 * one shared carry.
 */
#include "core/playback/note_sound.h"

namespace zl::notesound {

// Takes each track's percussion state and drum key from the model; lastInstrument keeps
// PlayCarry's own initial value.
PlayCarry CarryIntoPlay(const ScoreModel& model, const ChordOffsets& intervalsInForce) {
    PlayCarry carry;
    for (std::size_t t = 0; t < carry.percussion.size(); ++t) {
        carry.percussion[t] = model.TrackIsPercussion.get(static_cast<int64_t>(t));
        carry.drumKey[t] = model.TrackDrumKey.get(static_cast<int64_t>(t));
    }
    carry.intervals = intervalsInForce;
    return carry;
}

bool GivesInstrument(int16_t cell, int16_t instrument, int16_t lastGiven) {
    return IsOnset(cell) && instrument != lastGiven;
}

// A rest after a rest ends nothing; a note cell followed by anything not held ends the note.
bool EndsNote(int16_t previousCell, int16_t cell) { return IsNoteCell(previousCell) && !IsHeld(cell); }

InstrumentChange InstrumentChangeOf(int16_t instrument) {
    // A percussion sound gives its drum key and no program; a negative instrument gives neither,
    // so the track turns melodic without a program change.
    if (IsPercussionSound(instrument)) return {true, static_cast<int16_t>(DrumKeyOfSound(instrument)), std::nullopt};
    if (instrument < 0) return {false, 0, std::nullopt};
    return {false, 0, static_cast<uint8_t>(instrument)};
}

Target TargetOf(int track, int row, bool percussion, int16_t drumKey) {
    if (percussion) return {kPercussionChannel, drumKey};
    return {track, KeyOfRow(row)};
}

std::optional<NoteChord> ChordOfNote(const ScoreModel& model, int track, int64_t column, int channel,
                                     const std::optional<ChordOffsets>& inForce) {
    // The mark for track t sits in chord row t + 1.
    if (channel == kPercussionChannel || track < 0 || track >= kMelodicTrackCount) return std::nullopt;
    const int64_t row = int64_t{track} + 1;
    if (!model.ChordArray.contains(row, column)) return std::nullopt;
    const int16_t mark = model.ChordArray.get(row, column);
    if (mark == 0) return std::nullopt;
    if (const auto offsets = ChordTypeOffsets(mark)) return NoteChord{mark, *offsets};
    // A mark with no known type falls back to the intervals in force; mark 0 means no chord.
    if (inForce) return NoteChord{mark, *inForce};
    return std::nullopt;
}

std::array<std::optional<int>, 3> ChordToneKeys(int rootKey, const ChordOffsets& intervals) {
    std::array<std::optional<int>, 3> keys;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (i == 0 || intervals[i] > 0) keys[i] = rootKey + intervals[i];
    return keys;
}

std::optional<NoteSound> SoundOf(const ScoreModel& model, int track, int row, int64_t column, bool percussion,
                                 int16_t drumKey, const ChordOffsets& intervalsInForce) {
    if (track < 0 || track >= kTableSize) return std::nullopt;
    // The percussion tracks sound percussion whatever they were given.
    const bool drums = percussion || track >= kMelodicTrackCount;
    const Target target = TargetOf(track, row, drums, drumKey);
    return NoteSound{drums, target, ChordOfNote(model, track, column, target.channel, intervalsInForce)};
}

ChordOffsets IntervalsAfter(int16_t mark, const ChordOffsets& inForce) {
    return ChordTypeOffsets(mark).value_or(inForce);
}

CellSound StepCell(const ScoreModel& model, int track, int64_t column, int16_t previousCell, PlayCarry& carry) {
    // A cell outside the array counts as empty, so a note reaching past it still ends.
    const int16_t cell = model.NoteArray.contains(track, column) ? model.NoteArray.get(track, column) : kEmptyNote;
    CellSound out{cell, std::nullopt, EndsNote(previousCell, cell), std::nullopt};
    if (track < 0 || track >= kTableSize) return out;
    const auto t = static_cast<std::size_t>(track);
    const int16_t instrument = model.InstrumentArray.get(track, column);
    if (GivesInstrument(cell, instrument, carry.lastInstrument[t])) {
        out.instrument = InstrumentChangeOf(instrument);
        carry.percussion[t] = out.instrument->percussion;
        if (out.instrument->percussion) carry.drumKey[t] = out.instrument->drumKey;
    }
    // Held and empty cells stop here, leaving lastInstrument unchanged.
    if (!IsOnset(cell)) return out;
    out.note = SoundOf(model, track, CellRow(cell), column, carry.percussion[t], carry.drumKey[t], carry.intervals);
    if (out.note) {
        carry.percussion[t] = out.note->percussion;
        // A typed mark's intervals stay in force for later notes on every track.
        if (out.note->chord) carry.intervals = IntervalsAfter(out.note->chord->mark, carry.intervals);
    }
    carry.lastInstrument[t] = instrument;
    return out;
}

}  // namespace zl::notesound
