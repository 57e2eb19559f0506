// Chord tones in the MIDI export: which tones a mark gives, at what
// velocity, held with the root, in the root's own chunk and channel, and
// never left sounding.
#include <gtest/gtest.h>

#include "support/midi_export_test_support.h"
#include "core/playback/midi_export.h"
#include "support/score_file_test_support.h"

using namespace zl;
using namespace zl::testing;
using zl::midiexport::ExportMidi;

namespace {

// A note on track t with chord mark `type` in each of its columns, as the
// Chord box writes it (the player reads the mark of the onset column).
ScoreModel chordScore(int t, int row, int first, int last, int type, int instrument = 0) {
    ScoreModel m = MakeScore();
    PutNote(m, t, row, first, last, instrument, 127);
    for (int c = first; c <= last; ++c) m.ChordArray.set(t + 1, c, type);
    return m;
}

std::vector<MidiEvent> trackEvents(ScoreModel& m, int t) {
    const MidiFileParts parts = SplitChunks(ExportMidi(m, TrackHideFlags{}).bytes);
    EXPECT_TRUE(parts.ok);
    EXPECT_EQ(parts.tracks.size(), 14u);
    EXPECT_EQ(parts.declaredTracks, 14);
    return ParseEvents(parts.tracks[static_cast<std::size_t>(t + 1)]);
}

// The keys of the note-ons, in file order.
std::vector<int> noteOnKeys(const std::vector<MidiEvent>& events) {
    std::vector<int> keys;
    for (const MidiEvent& e : events)
        if ((e.status & 0xF0) == 0x90) keys.push_back(e.a);
    return keys;
}

}  // namespace

TEST(MidiExportChords, AMajorMarkAddsItsTonesInTheRootsChunkAtSixtyFivePercent) {
    ScoreModel m = chordScore(0, 67, 0, 0, 1);
    const QByteArray file = ExportMidi(m, TrackHideFlags{}).bytes;
    EXPECT_EQ(SplitChunks(file).tracks[1], Hex("00C000 00903C7F 00904053 00904353 00904853 "
                                               "0C803C00 00804000 00804300 00804800 0CFF2F00"));
}

TEST(MidiExportChords, EachChordTypeSoundsTheLivePlayersTones) {
    const struct {
        int type;
        int row;
        std::vector<int> keys;
    } cases[] = {
        {1, 67, {60, 64, 67, 72}}, {2, 67, {60, 63, 67, 72}}, {3, 67, {60, 64, 67, 71}},
        {4, 67, {60, 63, 67, 70}}, {5, 67, {60, 63, 66, 70}}, {6, 67, {60, 48}},
        {7, 67, {60, 48, 72}},
        // Tones beyond the keys are left out.
        {1, 7, {120, 124, 127}}, {6, 120, {7}},
        // A mark that names no chord type sounds the intervals in force
        // (here the start-up ones, as the play would).
        {9, 67, {60, 63, 67, 72}}, {-2, 67, {60, 63, 67, 72}},
    };
    for (const auto& c : cases) {
        ScoreModel m = chordScore(4, c.row, 3, 5, c.type);
        const auto events = trackEvents(m, 4);
        EXPECT_EQ(noteOnKeys(events), c.keys) << "type " << c.type << " row " << c.row;
        EXPECT_EQ(HangingNotes(events), 0) << "type " << c.type;
        for (const MidiEvent& e : events) {
            if (e.status != 0xFF) {
                EXPECT_EQ(e.status & 0x0F, 4) << "type " << c.type;
            }
        }
    }
}

TEST(MidiExportChords, EveryMelodicTrackCarriesTonesWhateverChordTracksInUseSays) {
    // The count of tracks painted on is raised only by some editors and a
    // file's open leaves it at 0; the play does not look at it.
    for (const int t : {0, 3, 7}) {
        for (const int inUse : {0, 2, 8}) {
            ScoreModel m = chordScore(t, 67, 0, 1, 1);
            m.ChordTracksInUse = static_cast<int16_t>(inUse);
            EXPECT_EQ(noteOnKeys(trackEvents(m, t)).size(), 4u) << "track " << t << " in use " << inUse;
        }
    }
}

TEST(MidiExportChords, TonesAreHeldWithTheRootAndEndWithIt) {
    ScoreModel m = chordScore(1, 67, 2, 5, 7);
    const auto events = trackEvents(m, 1);
    for (const MidiEvent& e : events) {
        if ((e.status & 0xF0) == 0x90) {
            EXPECT_EQ(e.tick, 2 * 12);
        }
        if ((e.status & 0xF0) == 0x80) {
            EXPECT_EQ(e.tick, 6 * 12);
        }
    }
    EXPECT_EQ(noteOnKeys(events).size(), 3u);
}

TEST(MidiExportChords, ARunOfToneCellsBeginningOnAHeldCellSoundsNothing) {
    ScoreModel m = chordScore(0, 67, 0, 3, 0);
    m.ChordArray.set(1, 2, 1);  // marked only while the root is held
    const auto events = trackEvents(m, 0);
    EXPECT_EQ(noteOnKeys(events), std::vector<int>{60});
    EXPECT_EQ(HangingNotes(events), 0);
}

TEST(MidiExportChords, AChordTypeChangingUnderAHeldRootLeavesNoToneSounding) {
    ScoreModel m = chordScore(2, 67, 0, 5, 1);
    m.ChordArray.set(3, 3, 2);  // Major, then Minor from column 3
    m.ChordArray.set(3, 4, 2);
    m.ChordArray.set(3, 5, 2);
    EXPECT_EQ(HangingNotes(trackEvents(m, 2)), 0);
}

TEST(MidiExportChords, APercussionSoundOnAMelodicTrackHasNoTones) {
    ScoreModel m = chordScore(0, 67, 0, 1, 1, 130);
    const auto events = trackEvents(m, 0);
    EXPECT_EQ(noteOnKeys(events), std::vector<int>{37});
    EXPECT_EQ(events.front().status, 0x99);
}

TEST(MidiExportChords, EveryNoteOffOfAColumnComesBeforeItsNoteOns) {
    // C major (60, 64, 67, 72) held for two columns, then G major on 67: the
    // C chord's tone 67 must end before the new root 67 starts.
    ScoreModel m = chordScore(0, RowOfKey(60), 0, 1, 1);
    PutNote(m, 0, RowOfKey(67), 2, 3, 0, 127);
    for (int c = 2; c <= 3; ++c) m.ChordArray.set(1, c, 1);
    const auto events = trackEvents(m, 0);
    std::vector<std::pair<int, int>> atSecondChord;  // (kind, key) at the G chord's tick
    for (const MidiEvent& e : events)
        if (e.tick == 2 * midiexport::kTicksPerColumn && e.status != 0xFF) atSecondChord.push_back({e.status & 0xF0, e.a});
    EXPECT_EQ(atSecondChord, (std::vector<std::pair<int, int>>{{0x80, 60}, {0x80, 64}, {0x80, 67}, {0x80, 72},
                                                              {0x90, 67}, {0x90, 71}, {0x90, 74}, {0x90, 79}}));
    EXPECT_EQ(HangingNotes(events), 0);

    // The same holds on every column of a dense chord song.
    ScoreModel dense = MakeScore();
    for (int c = 0; c < 60; ++c) {
        PutNote(dense, 1, RowOfKey(48 + (c * 7) % 24), c, c, 0, 100);
        dense.ChordArray.set(2, c, 1 + c % 7);
    }
    int64_t tick = -1;
    bool onSeen = false;
    int offsAfterOns = 0;
    for (const MidiEvent& e : trackEvents(dense, 1)) {
        if (e.tick != tick) onSeen = false;
        tick = e.tick;
        if ((e.status & 0xF0) == 0x90) onSeen = true;
        if ((e.status & 0xF0) == 0x80 && onSeen) ++offsAfterOns;
    }
    EXPECT_EQ(offsAfterOns, 0);
}

TEST(MidiExportChords, ToneVelocityIsRoundedHalfToEven) {
    const struct {
        int velocity;
        int tone;
    } cases[] = {{127, 83}, {100, 65}, {10, 6}, {30, 20}, {50, 32}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        ScoreModel m = chordScore(0, 67, 0, 0, 6);
        m.VolumeArray.set(0, 1, c.velocity);
        const auto events = trackEvents(m, 0);
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events[2].b, c.tone) << c.velocity;
    }
}
