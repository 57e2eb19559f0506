// The exported file holds what the play sounds: for each score, the notes
// the player strikes and ends, column by column, are the file's note-ons
// and note-offs, key by key (velocities follow the file's own rule), and the
// file never ends a key that is not sounding.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/playback/midi_export.h"
#include "core/playback/note_sound.h"
#include "core/playback/player.h"
#include "core/playback/score_file.h"
#include "core/score/setup_toolbar.h"
#include "support/midi_export_test_support.h"
#include "support/score_file_test_support.h"

namespace zl {
namespace {

using namespace zl::testing;

// A note-on or note-off at a column.
struct NoteEvent {
    int64_t column;
    bool on;
    int channel;
    int key;
    auto operator<=>(const NoteEvent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const NoteEvent& e) {
    return os << "{col " << e.column << (e.on ? " on " : " off ") << "ch " << e.channel << " key " << e.key << "}";
}

// The note messages of a whole-score play of `model` from column 0, each at
// the column whose step sent it; the play leaves its state (the tracks'
// percussion state and drum keys, the chord intervals) in `model` and `run`.
// `chordBoxes` are the Setup toolbar's ticked Chord boxes; a played chord
// mark of a chord type sets the intervals, as the main window's chord
// choice does.
std::vector<NoteEvent> playedNotes(ScoreModel& model, RunState& run, const std::set<int>& chordBoxes = {}) {
    MainWindowFields main;
    run.LoopPlayback = 0;
    main.VisibleColumns = 39;
    main.LastVisibleColumn = 39;
    player::PlayerIo io;
    std::vector<NoteEvent> out;
    io.notes.Send = [&](uint32_t m) {
        const int kind = m & 0xF0;
        const int velocity = (m >> 16) & 0xFF;
        if (kind != 0x90 && kind != 0x80) return;
        out.push_back({main.PlayColumn, kind == 0x90 && velocity > 0, static_cast<int>(m & 0x0F),
                       static_cast<int>((m >> 8) & 0xFF)});
    };
    io.notes.SelectChord = [&](int16_t type) {
        if (const auto o = ChordTypeOffsets(type)) run.ChordIntervals = {(*o)[0], (*o)[1], (*o)[2]};
    };
    io.notes.ChordTicked = [&](int t) { return chordBoxes.count(t) != 0; };
    io.StartStopwatch = [] { return true; };
    long steps = 0;
    io.StepWait = [&](float, const std::function<bool()>&) {
        if (++steps > 10000) run.ScorePlaying = 0;  // a play that never ends fails below
    };
    player::PlayAndStop({model, run, main, io}, 0);
    EXPECT_LT(steps, 10000) << "the play did not end";
    std::sort(out.begin(), out.end());
    return out;
}

// The note events of the exported file's score tracks, by column; adds a
// failure for a note-off of a key not sounding on its channel and for a
// note left sounding.
std::vector<NoteEvent> exportedNotes(ScoreModel model, const RunState& run) {
    const ChordOffsets intervals{run.ChordIntervals.get(0), run.ChordIntervals.get(1), run.ChordIntervals.get(2)};
    const MidiFileParts parts = SplitChunks(
        midiexport::ExportMidi(model, TrackHideFlags{}, notesound::CarryIntoPlay(model, intervals)).bytes);
    EXPECT_TRUE(parts.ok);
    EXPECT_EQ(parts.declaredTracks, static_cast<int>(parts.tracks.size()));
    std::vector<NoteEvent> out;
    for (std::size_t t = 1; t < parts.tracks.size(); ++t) {
        int sounding[16][128] = {};
        const std::vector<MidiEvent> events = ParseEvents(parts.tracks[t]);
        for (const MidiEvent& e : events) {
            const int kind = e.status & 0xF0;
            const int ch = e.status & 0x0F;
            if (kind != 0x90 && kind != 0x80) continue;
            const bool on = kind == 0x90 && e.b > 0;
            if (on) ++sounding[ch][e.a];
            else if (sounding[ch][e.a] == 0) ADD_FAILURE() << "track " << t - 1 << ": a note-off of key " << int(e.a)
                                                           << " on channel " << ch << " that is not sounding";
            else --sounding[ch][e.a];
            out.push_back({e.tick / midiexport::kTicksPerColumn, on, ch, e.a});
        }
        EXPECT_EQ(HangingNotes(events), 0) << "track " << t - 1;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A note of `key` on `track`, columns first..last; its chord mark, when
// given, in its onset column only (as a right-click sets it).
void note(ScoreModel& m, int track, int key, int first, int last, int instrument = 0, int mark = 0) {
    PutNote(m, track, RowOfKey(key), first, last, instrument, 100);
    if (mark != 0) m.ChordArray.set(track + 1, first, mark);
}

constexpr int kMajor = 1, kMinor = 2, kMajor7 = 3, kOctaves3 = 7;

struct Case {
    const char* name;
    std::function<void(ScoreModel&)> build;
    std::set<int> chordBoxes;
    // The chord intervals in force when the play starts (the chord list's
    // last choice, or the last chord played).
    ChordOffsets intervals = notesound::kStartIntervals;
};

// A melody, a held chord and drums on three percussion tracks (keys 35, 38
// and 42), as entered.
void pieceWithDrums(ScoreModel& m) {
    const int melody[] = {60, 62, 64, 65, 67, 65, 64, 62};
    for (int i = 0; i < 8; ++i) note(m, 0, melody[i], 2 * i, 2 * i + 1, 24);
    note(m, 1, 48, 0, 3, 33, kMajor);
    note(m, 1, 53, 8, 11, 33, kMinor);
    for (int c = 0; c < 16; c += 4) note(m, 8, 35, c, c, 128);
    for (int c = 2; c < 16; c += 4) note(m, 9, 38, c, c + 1, 131);
    for (int c = 0; c < 16; c += 2) note(m, 10, 42, c, c, 135);
}

// The piece played once, which leaves each percussion track its drum key,
// then the command bar's Undo: every instrument cell holds the current
// (melodic) instrument, the chord marks and velocities are gone, the notes
// stay.
void pieceAfterUndo(ScoreModel& m) {
    pieceWithDrums(m);
    RunState run;
    playedNotes(m, run);
    for (int t = 0; t < kTrackCount; ++t) {
        m.InstrumentArray.fillRow(t, 24);
        m.VolumeArray.fillRow(t, kDefaultVelocity);
        m.ChordArray.fillRow(t + 1, 0);
    }
}

constexpr int16_t kNoInstrument = -1;
constexpr int kTypeless = 9;  // a chord mark no chord type has

// The Chord box of track 5, Minor, over a score whose painted-track count
// says no track carries chords.
void chordBoxScore(ScoreModel& m) {
    note(m, 5, 60, 0, 1);
    note(m, 5, 65, 4, 7);
    setupbar::WriteChordMarks(m, 5, kMinor);
    m.ChordTracksInUse = 0;
}

TEST(MidiExportPlay, TheFileHoldsTheNotesThePlaySoundsKeyByKeyColumnByColumn) {
    const Case cases[] = {
        {"a chord set on a one-column note's onset", [](ScoreModel& m) { note(m, 1, 60, 0, 0, 0, kMajor); }, {}},
        {"a chord set on a four-column note's onset", [](ScoreModel& m) { note(m, 1, 60, 2, 5, 0, kMinor); }, {}},
        {"the piece of four right-clicked Minor chords, each four columns",
         [](ScoreModel& m) {
             const int keys[] = {48, 53, 55, 50};
             for (int i = 0; i < 4; ++i) note(m, 1, keys[i], 4 * i, 4 * i + 3, 0, kMinor);
             m.ChordTracksInUse = 1;
         },
         {}},
        {"a chord painted along a note, onset included",
         [](ScoreModel& m) {
             note(m, 2, 62, 1, 6);
             for (int c = 1; c <= 6; ++c) m.ChordArray.set(3, c, kMajor7);
         },
         {}},
        {"a chord painted along a note's held cells only",
         [](ScoreModel& m) {
             note(m, 2, 62, 1, 6);
             for (int c = 3; c <= 6; ++c) m.ChordArray.set(3, c, kMajor);
         },
         {}},
        {"the next chord painted up to the end of a held note",
         [](ScoreModel& m) {
             note(m, 0, 60, 0, 3, 0, kMajor);
             note(m, 0, 67, 4, 7, 0, kMinor);
             m.ChordArray.set(1, 3, kMinor);
         },
         {}},
        {"the Chord box ticked on a track above the painted-track count", chordBoxScore, {5}},
        {"the same after a save and open",
         [](ScoreModel& m) {
             ScoreModel written = MakeScore();
             chordBoxScore(written);
             scorefile::ReadScore(scorefile::WriteScore(written), m, scorefile::Layout::Full);
             m.ChordTracksInUse = 0;
         },
         {5}},
        {"two chords back to back, a tone of the first the second's root",
         [](ScoreModel& m) {
             note(m, 3, 60, 0, 1, 0, kMajor);  // 60 64 67 72
             note(m, 3, 67, 2, 3, 0, kMajor);  // 67 71 74 79
             note(m, 3, 64, 4, 4, 0, kOctaves3);
         },
         {}},
        {"a chord mark on a percussion track",
         [](ScoreModel& m) {
             note(m, 8, 38, 0, 1, 131);
             m.ChordArray.set(9, 0, kMajor);
         },
         {}},
        {"a chord mark on a percussion sound of a melodic track",
         [](ScoreModel& m) {
             note(m, 0, 60, 0, 1, 130, kMajor);
             note(m, 0, 62, 3, 4, 24, kMajor);
         },
         {}},
        {"a chord under a held run that follows a rest",
         [](ScoreModel& m) {
             m.NoteArray.set(4, 0, HeldValue(RowOfKey(60)));
             m.NoteArray.set(4, 1, HeldValue(RowOfKey(60)));
             m.ChordArray.set(5, 0, kMajor);
             note(m, 4, 60, 3, 3, 0, kMajor);
         },
         {}},
        {"a piece with drums", pieceWithDrums, {}},
        {"the same piece after Undo: percussion tracks holding a melodic instrument", pieceAfterUndo, {}},
        {"typeless chord marks after chords, on the same track and on another",
         [](ScoreModel& m) {
             note(m, 1, 60, 0, 1, 0, kMajor);
             note(m, 1, 62, 3, 4, 0, kTypeless);  // the Major tones
             note(m, 0, 55, 6, 7, 0, kMinor);
             note(m, 1, 57, 9, 10, 0, kTypeless);  // the Minor tones, set on track 0
             note(m, 2, 50, 9, 9, 0, -4);          // a negative mark no type has either
         },
         {}},
        {"a typeless chord mark before any chord: the intervals chosen before the play",
         [](ScoreModel& m) {
             note(m, 2, 60, 0, 1, 0, kTypeless);
             note(m, 2, 64, 2, 2, 0, kOctaves3);
             note(m, 2, 67, 3, 3, 0, kTypeless);
         },
         {},
         {4, 7, 11}},
        {"instrument -1 after a drum note, adjacent and after a rest",
         [](ScoreModel& m) {
             note(m, 0, 60, 0, 1, 130, kMajor);
             note(m, 0, 62, 2, 3, kNoInstrument, kMajor);
             note(m, 3, 60, 0, 0, 131);
             note(m, 3, 64, 2, 4, kNoInstrument);
         },
         {}},
        {"out-of-range instruments: drum keys past 127 are silent",
         [](ScoreModel& m) {
             note(m, 4, 60, 0, 1, 300);
             note(m, 4, 62, 3, 3, 24);
             note(m, 4, 64, 5, 5, 221);
             note(m, 4, 65, 7, 8, 220);
             note(m, 4, 67, 9, 9, 32767);
             note(m, 4, 69, 11, 11, -300, kMajor);
         },
         {}},
        {"melodic tracks given a drum sound, one before the play and its notes naming none",
         [](ScoreModel& m) {
             note(m, 6, 60, 0, 2, 131, kMajor);
             note(m, 6, 62, 3, 3, 24, kMajor);
             note(m, 6, 64, 4, 4, 135);
             m.TrackIsPercussion.set(5, true);  // the chooser gave track 5 a drum sound
             m.TrackDrumKey.set(5, 40);
             note(m, 5, 60, 0, 1, kNoInstrument, kMajor);
             note(m, 5, 72, 2, 2, kNoInstrument);
         },
         {}},
        {"note cells of rows beyond the grid",
         [](ScoreModel& m) {
             note(m, 5, 60, 0, 0);
             m.NoteArray.set(5, 1, HeldValue(500));  // held on: the note goes on
             m.NoteArray.set(5, 3, 500);             // an onset of no key ends the note before it
             m.NoteArray.set(5, 2, HeldValue(500));
             note(m, 5, 62, 5, 5);
             m.NoteArray.set(5, 6, 600);
             m.NoteArray.set(8, 2, 500);  // a drum sounds its key whatever the row
             m.InstrumentArray.set(8, 2, 131);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreModel m = MakeScore();
        c.build(m);
        RunState run;
        run.ChordIntervals = {c.intervals[0], c.intervals[1], c.intervals[2]};
        const ScoreModel before = m;
        ScoreModel playing = m;
        RunState playRun = run;
        const std::vector<NoteEvent> played = playedNotes(playing, playRun, c.chordBoxes);
        EXPECT_FALSE(played.empty());
        EXPECT_EQ(exportedNotes(m, run), played);
        // The export leaves the score as it was.
        ScoreModel exported = m;
        midiexport::ExportMidi(exported, TrackHideFlags{});
        EXPECT_EQ(exported.ChordArray, before.ChordArray);
        EXPECT_EQ(exported.NoteArray, before.NoteArray);
    }
}

}  // namespace
}  // namespace zl
