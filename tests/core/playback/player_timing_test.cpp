// The play on the output's clock (a fake one here): each column is handed to
// the output a lookahead before it is due and stamped with its place on the
// grid of steps; a late loop sends at once and the grid goes on from there;
// a Stop or a Pause ends the step wait at once and drops what was handed
// over, while the flags end the play as before.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "support/player_timing_fixture.h"

namespace zl {
namespace {

using testing::PlayerChanges;
using testing::PlayerTiming;

TEST_F(PlayerTiming, EachColumnIsHandedOverALookaheadBeforeItsPlaceOnTheGrid) {
    now = 0;
    player::PlayAndStop(env(), 0);
    // Column c is due (c + 1) steps of 138 ms after the start.
    EXPECT_EQ(stampOf("90 3C 7F"), 138);  // column 0
    EXPECT_EQ(stampOf("80 3C 00"), 414);  // column 2
    EXPECT_EQ(stampOf("91 48 64"), 552);  // column 3
    EXPECT_EQ(stampOf("81 48 00"), 690);  // column 4, the last
    // 50 ms ahead of column 0, then a step each; the finishing wait runs
    // until column 5 would be due.
    EXPECT_EQ(roundedWaitsMs(), (std::vector<long>{88, 138, 138, 138, 138, 188}));
    // Nothing of the loop went out untimed; the finishing reset comes last.
    EXPECT_EQ(midi().back(), "reset");
    EXPECT_EQ(count("reset"), 1);
}

// A wait that overruns the hand-over lead (a user-interface thread kept from
// running for longer than that) hands the next column over at once, and the
// grid goes on from there; the columns handed over before it are on time.
TEST_F(PlayerTiming, AHandOverThatCameLateSendsAtOnceAndTheGridGoesOnFromThere) {
    now = 0;
    // Track 2: a note in every column up to 8, key 40 + column.
    for (int c = 0; c <= 8; ++c) model.NoteArray.set(2, c, static_cast<int16_t>(87 - c));
    atColumn(2, [this] { stall = 0.8; });  // the wait for column 2 ends 800 ms late
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(stampOf("92 28"), 138);
    EXPECT_EQ(stampOf("92 2C"), 690);   // column 4: handed over before the stall
    EXPECT_EQ(stampOf("92 2D"), 1164);  // column 5: at 364 + 800 ms, at once
    EXPECT_EQ(stampOf("92 2E"), 1302);  // one step later, not a burst to catch up
}

// The flags end the play as before; the difference is only in the time: a
// Stop in a step wait ends that wait, silences the output at once (dropping
// the column handed over and not yet sounded) and plays no further column.
TEST_F(PlayerTiming, AStopInAWaitSilencesAtOnceAndThePlayEndsAsBefore) {
    now = 0;
    model.NoteArray.set(2, 200, 60);  // a long song
    onPump = [this] {
        if (waits.size() == 3) player::PlayAndStop(env(), 1);  // in the wait for column 2
    };
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(run.ScorePlaying, 0);
    EXPECT_EQ(main.RunningPlay, PlayKind::None);
    // Columns 0 to 4 were handed over, then the stop's reset came before any
    // other message and dropped column 2's timed note-off with the rest.
    ASSERT_TRUE(inOrder({"at 138 90 3C 7F", "at 414 80 3C 00", "enable", "reset", "reset"})) << joined();
    EXPECT_EQ(midi(), (std::vector<std::string>{"reset", "reset"})) << joined();  // nothing untimed
    // The stopped wait ended at once; the finishing one ran to column 2's time.
    EXPECT_EQ(roundedWaitsMs(), (std::vector<long>{88, 138, 138, 188}));
    EXPECT_EQ(main.InsertPosition, 0);
}

TEST_F(PlayerTiming, APauseResumesAtTheColumnItKeptFromSounding) {
    struct Case {
        const char* name;
        bool beforeTheColumnSounded;
        int16_t resumeColumn;
    };
    for (const Case& c : {Case{"while column 1 was handed over", true, 1},
                          Case{"after column 1 sounded", false, 2}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        waits.clear();
        now = 0;
        run.PauseRequested = 0;
        // In the wait for column 2: column 1 (due at 276 ms) was handed over
        // at 226 ms, and sounds unless the pause comes first.
        onPump = [&] {
            if (waits.size() != 3 || run.PauseRequested != 0) return;
            if (!c.beforeTheColumnSounded) now = 0.3;
            run.PauseRequested = -1;
        };
        player::PlayAndStop(env(), 0);
        EXPECT_EQ(run.PauseRequested, -1);
        EXPECT_EQ(main.InsertPosition, c.resumeColumn);
        EXPECT_EQ(count("reset"), 1);
        EXPECT_EQ(waits.size(), 3u);  // no finishing wait after a pause
    }
}

// A page turn repaints both grids between two steps, which on a busy machine
// can take longer than a step and the lookahead together: the columns due
// within half a second after the turning one go to the output before the
// repaint, each on its place on the grid, and their own steps send nothing
// again.
class PlayerPageTurn : public PlayerTiming {
protected:
    void SetUp() override {
        PlayerTiming::SetUp();
        now = 0;
        main.VisibleColumns = 3;  // the page turns at column 4
        main.LastVisibleColumn = 3;
        // Track 2: a note in every column up to 12, key 40 + column.
        for (int c = 0; c <= 12; ++c) model.NoteArray.set(2, c, static_cast<int16_t>(87 - c));
    }
    static std::string noteOn(int column) { return Hex(0x92 | (40 + column) << 8).substr(0, 5); }
    // Where in the log the entry starting with `prefix` stands, from `from`.
    size_t indexOf(const std::string& prefix, size_t from = 0) const {
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].rfind(prefix, 0) == 0) return i;
        return log.size();
    }
    size_t indexOfNoteOn(int column) const {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].rfind("at ", 0) == 0 && log[i].find(" " + noteOn(column)) != std::string::npos) return i;
        return log.size();
    }
};

TEST_F(PlayerPageTurn, TheColumnsAfterATurnGoOutBeforeItsRepaint) {
    struct Case {
        int tempo;
        int lastAhead;  // the last column handed over before the repaint
    };
    // At tempo 100 a step is 138 ms (three columns in half a second); at
    // 300 it is 46 ms and the song's end (column 13, the last note's
    // release) comes first.
    for (const Case& c : {Case{100, 7}, Case{300, 12}}) {
        SCOPED_TRACE(c.tempo);
        log.clear();
        now = 0;
        model.Tempo = c.tempo;
        main.FirstVisibleColumn = 0;
        main.LastVisibleColumn = 3;
        player::PlayAndStop(env(), 0);
        const double step = 300.0 / c.tempo * 0.046;
        const size_t turn = indexOfNoteOn(4);
        const size_t repaint = indexOf("draw notes", turn);
        ASSERT_LT(repaint, log.size()) << joined();
        for (int column = 0; column <= 12; ++column) {
            SCOPED_TRACE(column);
            const size_t sent = indexOfNoteOn(column);
            ASSERT_LT(sent, log.size());
            EXPECT_EQ(sent < repaint, column <= c.lastAhead);
            EXPECT_EQ(stampOf(noteOn(column)), std::lround((column + 1) * step * 1000));
            EXPECT_EQ(stampOf(noteOn(column), 1), -1);  // sent once
        }
        EXPECT_EQ(count("reset"), 1);
    }
}

TEST_F(PlayerPageTurn, APauseAfterATurnResumesAtTheFirstColumnThatHasNotSounded) {
    struct Case {
        const char* name;
        double pausedAt;  // seconds; column 4 is due at 0.690, column 5 at 0.828
        int16_t resumeColumn;
    };
    for (const Case& c : {Case{"before the turning column sounded", 0.640, 4},
                          Case{"after it, before the next", 0.700, 5},
                          Case{"after a column handed over ahead sounded", 0.900, 6}}) {
        SCOPED_TRACE(c.name);
        log.clear();
        waits.clear();
        now = 0;
        run.PauseRequested = 0;
        main.InsertPosition = 0;
        main.FirstVisibleColumn = 0;
        main.LastVisibleColumn = 3;
        // In the wait that follows the turning column's step.
        onPump = [&] {
            if (waits.size() != 6 || run.PauseRequested != 0) return;
            now = c.pausedAt;
            run.PauseRequested = -1;
        };
        player::PlayAndStop(env(), 0);
        EXPECT_EQ(main.InsertPosition, c.resumeColumn);
    }
}

// A column handed over ahead at a page turn whose strum a Pause falls into
// sounds to its last tone, and the Play after it goes on at the next column:
// the two sound what a play without them sounds.
TEST_F(PlayerPageTurn, APauseInsideTheStrumOfAColumnHandedOverAheadSoundsThePlainPlay) {
    // Track 2's note in column 6 carries a Major chord, strummed: due at
    // 966 ms, its tones at 1011, 1046 and 1081 ms.
    strummedChord(2, {6});
    modelTheOutput();
    player::PlayAndStop(env(), 0);
    hearUpTo(1e9);
    const std::vector<std::string> plain = heardNoteOns();

    main.InsertPosition = 0;
    main.FirstVisibleColumn = 0;
    main.LastVisibleColumn = 3;
    playAndPauseIn(6, 1.02);  // the wait after the turning column's step
    ASSERT_EQ(run.PauseRequested, -1);
    EXPECT_EQ(main.InsertPosition, 7);
    playOnToTheEnd();
    EXPECT_EQ(heardNoteOns(), plain);
    EXPECT_EQ(restartedWhileSounding(), "");
}

// A track hidden during a play sounds nothing from then on, the columns
// handed over ahead of a page turn's repaint included, and what it sounds
// ends with its hiding (a selection play sends no reset to end it later).
// The same holds for a track whose notes were cleared, once the change is
// reported.
TEST_F(PlayerPageTurn, AHiddenOrClearedTrackStartsNoNoteAfterTheChangeAndEndsTheOneItSounds) {
    struct Case {
        const char* name;
        size_t wait;  // the wait the change comes in
        bool clear;
        double at;  // the time then (s), when it is not the wait's start
    };
    const Case cases[] = {
        {"hidden just after a page turn", 6, false, -1},
        {"hidden far from a turn", 3, false, -1},
        {"cleared just after a page turn", 6, true, -1},
        // Column 5's strummed chord: root at 828 ms, tones at 873, 908, 943.
        {"hidden inside the strum of a column handed over ahead", 7, false, 0.89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int column = 0; column <= 12; ++column) model.NoteArray.set(2, column, static_cast<int16_t>(87 - column));
        if (c.at >= 0) strummedChord(2, {5});
        modelTheOutput();
        heard.clear();
        queued.clear();
        waits.clear();
        hidden.clear();
        now = 0;
        main.FirstVisibleColumn = 0;
        main.LastVisibleColumn = 3;
        size_t atHide = 0;
        onPump = [&] {
            if (waits.size() != c.wait || atHide != 0) return;
            if (c.at >= 0) now = c.at;
            hearUpTo(now);
            atHide = heard.size();
            if (!c.clear) {
                hidden.insert(2);
                return;
            }
            for (int column = 0; column <= 12; ++column) model.NoteArray.set(2, column, -1);
            player::PlayChanged();
        };
        player::PlayAndStop(env(), 0);
        onPump = nullptr;
        hearUpTo(1e9);
        ASSERT_GT(atHide, 0u);
        if (c.at >= 0) {  // the chord's root had sounded, its last tone not
            const auto before = heard.begin() + static_cast<std::ptrdiff_t>(atHide);
            EXPECT_NE(std::find_if(heard.begin(), before, [](const std::string& m) { return m.rfind("92 2D", 0) == 0; }),
                      before);
            EXPECT_EQ(std::find_if(heard.begin(), before, [](const std::string& m) { return m.rfind("92 39", 0) == 0; }),
                      before);
        }
        // What track 2 (channel 2) sounded at the hiding ends before the
        // play's reset; nothing of it starts after the hiding.
        std::set<std::string> sounding;
        for (size_t i = 0; i < heard.size() && heard[i] != "reset"; ++i) {
            const std::string& m = heard[i];
            if (m[1] != '2' || (m[0] != '8' && m[0] != '9')) continue;
            const bool on = m[0] == '9' && m.substr(6) != "00";
            EXPECT_FALSE(on && i >= atHide) << m << " after the change";
            if (on) sounding.insert(m.substr(3, 2));
            else sounding.erase(m.substr(3, 2));
        }
        EXPECT_TRUE(sounding.empty()) << *sounding.begin() << " never ended";
    }
}

// Play Selection pressed during a play takes the output over at once: none of
// the columns the play handed over ahead sounds, what the play sounds ends,
// and no key is struck again while it still sounds.
TEST_F(PlayerPageTurn, PlaySelectionAfterATurnSoundsNoneOfThePlaysColumnsAhead) {
    modelTheOutput();
    const auto playSelection = [this] { PlayerTiming::playSelection(5, 7); };
    playSelection();
    hearUpTo(1e9);
    const std::vector<std::string> plain = heardNoteOns();
    ASSERT_FALSE(plain.empty());

    heard.clear();
    now = 0;
    main.FirstVisibleColumn = 0;
    main.LastVisibleColumn = 3;
    main.InsertPosition = 0;
    size_t atSelection = 0;
    bool pressed = false;
    onPump = [&] {
        // In the wait after the turning column's step: columns 5 to 7 are
        // with the output.
        if (pressed || waits.size() != 6) return;
        pressed = true;
        hearUpTo(now);
        atSelection = heard.size();
        playSelection();
    };
    waits.clear();
    player::PlayAndStop(env(), 0);
    onPump = nullptr;
    hearUpTo(1e9);
    ASSERT_TRUE(pressed);
    std::vector<std::string> after;
    for (size_t i = atSelection; i < heard.size(); ++i)
        if (heard[i][0] == '9' && heard[i].substr(6) != "00") after.push_back(heard[i]);
    EXPECT_EQ(after, plain);
    EXPECT_EQ(restartedWhileSounding(), "");
}

// A strummed chord in the play is stamped tone by tone instead of holding
// the loop, and the column after it is due a step after its last tone.
TEST_F(PlayerTiming, AStrumWithinAColumnStampsItsTonesAndLengthensItsStep) {
    now = 0;
    strummedChordOnTrack0();
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(count("strum 45"), 0);  // nothing waited
    EXPECT_EQ(stampOf("90 3C"), 138);
    EXPECT_EQ(stampOf("90 40"), 138 + 45);
    EXPECT_EQ(stampOf("90 43"), 138 + 45 + 35);
    EXPECT_EQ(stampOf("90 48"), 138 + 45 + 35 + 35);
    // Column 1 is due a step after the last tone, column 2 a step after that.
    EXPECT_EQ(stampOf("80 3C 00"), 138 + 45 + 35 + 35 + 2 * 138);
}

// A Pause and a Play sound what a play without them sounds, wherever the
// pause falls in a strummed chord: before its first tone the column plays
// again; once it began, its strum ends before the silence, and the play
// resumes at the next column.
TEST_F(PlayerTiming, APauseAndPlayInsideAStrumSoundTheNotesOfAPlayWithoutThem) {
    strummedChordOnTrack0();
    modelTheOutput();
    now = 0;
    player::PlayAndStop(env(), 0);
    hearUpTo(1e9);
    const std::vector<std::string> plain = heardNoteOns();
    ASSERT_EQ(plain.size(), 5u);  // the chord's root and three tones, track 1's note

    struct Case {
        const char* name;
        double pausedAt;  // s; column 0's tones are due at 138, 183, 218 and 253 ms
    };
    for (const Case& c : {Case{"before the chord's first tone", 0.1}, Case{"between its tones", 0.2},
                          Case{"after its last tone", 0.3}}) {
        SCOPED_TRACE(c.name);
        playAndPauseIn(2, c.pausedAt);  // the wait for column 1, once column 0 was handed over
        ASSERT_EQ(run.PauseRequested, -1);
        playOnToTheEnd();
        EXPECT_EQ(heardNoteOns(), plain);
        EXPECT_EQ(restartedWhileSounding(), "");
    }
}

// A looped play that starts over ends what sounds at the end of its range
// (a note, a held note, a strummed chord), where the next column would have
// been and before the new round starts anything: ten rounds sound ten times
// the notes of one, none started while it still sounds.
TEST_F(PlayerTiming, ALoopedPlayEndsWhatSoundsBeforeItStartsOver) {
    struct Case {
        const char* name;
        bool selection;
        int16_t first, end;  // the selection's play position and PlaySelectionEnd
        bool chord;
    };
    const Case cases[] = {
        {"a selection ending on a note's first column", true, 3, 3, false},
        {"a selection ending inside a held note", true, 0, 1, false},
        {"a selection ending inside a strummed chord", true, 0, 1, true},
        {"the whole score", false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model = ScoreModel{};
        AllocateScore(model);
        model.Tempo = 100;
        fixtureScore();
        io.notes.StrumTicked = nullptr;
        if (c.chord) strummedChordOnTrack0();
        modelTheOutput();
        heard.clear();
        queued.clear();
        waits.clear();
        now = 0;

        // One round alone, then ten in a loop.
        const auto play = [&](bool loop) {
            run.LoopPlayback = loop ? -1 : 0;
            main.InsertPosition = c.first;
            main.SelectionViewColumn = 0;
            main.PlaySelectionEnd = c.end;
            if (c.selection) {
                run.ScorePlaying = -1;
                player::PlaySelection(env());
            } else {
                player::PlayAndStop(env(), 0);
            }
            hearUpTo(1e9);
        };
        play(false);
        const std::vector<std::string> round = heardNoteOns();
        ASSERT_FALSE(round.empty());
        heard.clear();
        const size_t rounds = 10;
        // Stopped once the eleventh round's first note was heard (the next
        // round's columns go to the output ahead, as any others); no handler
        // run meanwhile sees the play column past the range.
        bool pastTheRange = false;
        onPump = [&] {
            if (c.selection && main.PlayColumn > c.end) pastTheRange = true;
            hearUpTo(now);
            if (std::count(heard.begin(), heard.end(), round.front()) > static_cast<long>(rounds))
                run.ScorePlaying = 0;
        };
        play(true);
        onPump = nullptr;
        std::vector<std::string> expected;
        for (size_t i = 0; i < rounds; ++i) expected.insert(expected.end(), round.begin(), round.end());
        std::vector<std::string> got = heardNoteOns();
        EXPECT_EQ(restartedWhileSounding(), "");
        EXPECT_FALSE(pastTheRange);
        ASSERT_GE(got.size(), expected.size());
        got.resize(expected.size());
        EXPECT_EQ(got, expected);
    }
}



TEST_F(PlayerChanges, EveryChangeEndsWhatThePlayStartedAndSoundsFromTheNextColumn) {
    // As Clear does it: the notes gone, the play told before the preview.
    const auto clearScore = [this] {
        for (int t = 0; t < kTrackCount; ++t) model.NoteArray.fillRow(t, -1);
        player::PlayCleared();
    };
    struct Case {
        const char* name;
        // The wait after column k's step is the (k + 2)-th; that step handed
        // over the columns up to k + 3. In wait 8 those are columns 7, 8 and
        // 9, and column 9 sends nothing (every track holds its note).
        size_t wait;
        std::function<void()> change;
        char silentChannel;  // from the change on ('-': none, '*': every one)
        std::vector<std::string> heardAfter;   // messages (or their start) heard after it
        std::vector<std::string> neverAfter;   // messages (or their start) not heard after it
        std::function<void()> before = nullptr;  // the score before the play
    };
    const Case cases[] = {
        // Key 64 is held in column 4; key 67 (column 6) was handed over ahead.
        {"track 0 hidden inside a held note", 6, [this] { hidden.insert(0); }, '0', {}, {"90 43"}},
        {"track 0 hidden while the newest column handed over sends nothing", 8, [this] { hidden.insert(0); }, '0',
         {}, {"90 3E"}},
        {"track 0 shown again before its next note", 6, [this] { hidden.erase(0); }, '-', {"90 43 7F"}, {}},
        // Every track holds its note in column 9: those end at the change.
        {"the score cleared", 8, clearScore, '*', {}, {"90", "91", "92", "99"}},
        // The chord on 52 (columns 6-11) sounds; its end comes after the change.
        {"track 1's Chord box unticked", 8, [this] { markChords(1, 0); }, '-', {"91 37"}, {"91 3B", "91 3E", "91 43"}},
        {"track 0's Chord box ticked", 6, [this] { markChords(0, 1); }, '-', {"90 43", "90 47", "90 4A", "90 4F"}, {}},
        // The chord on 52 (due at 966 ms) had not sounded yet: it sounds minor.
        {"track 1's chord type changed to minor", 8, [this] { markChords(1, 2); }, '-', {"91 37", "91 3A"},
         {"91 38"}},
        // A chord mark of a known type sets the intervals as the chord starts:
        // the chord on 52 (not sounded yet) sounds its own type, Major.
        {"the chord list changing the intervals", 8, [this] { run.ChordIntervals = {3, 6, 10}; }, '-',
         {"91 34", "91 38", "91 3B", "91 40"}, {"91 3A"}},
        // A mark of a type the table does not know (as a file may hold) sounds
        // the intervals as they stand: the chord on 52 sounds the list's.
        {"the chord list changing the intervals of unknown chord types", 8,
         [this] { run.ChordIntervals = {3, 6, 10}; }, '-', {"91 37", "91 3A", "91 3E"}, {"91 38", "91 3B", "91 40"},
         [this] {
             markChords(1, 9);
             run.ChordIntervals = {4, 7, 12};
         }},
        {"track 0's velocity changed", 6, [this] { model.VolumeArray.fillRow(0, 50); }, '-', {"90 43 32"},
         {"90 43 7F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        hidden.clear();
        if (std::string(c.name).find("shown again") != std::string::npos) hidden.insert(0);
        if (c.before) c.before();
        playChangingIn(c.wait, c.change);
        ASSERT_GE(changedAt, 0);
        EXPECT_EQ(restartedWhileSounding(), "");
        EXPECT_EQ(soundingAtTheReset(), std::set<std::string>{});
        const std::vector<std::string> after = heardAfterTheChange();
        const auto heardStarting = [&](const std::string& prefix) {
            return std::any_of(after.begin(), after.end(), [&](const std::string& m) { return m.rfind(prefix, 0) == 0; });
        };
        for (const std::string& m : c.heardAfter) EXPECT_TRUE(heardStarting(m)) << m;
        for (const std::string& m : c.neverAfter) EXPECT_FALSE(heardStarting(m)) << m;
        for (const char channel : std::string(c.silentChannel == '*' ? "0129" : std::string(1, c.silentChannel))) {
            if (channel == '-') continue;
            EXPECT_EQ(soundingAfterTheChange(channel), std::set<std::string>{}) << "channel " << channel;
            for (const std::string& m : after) EXPECT_FALSE(isNoteOn(m) && m[1] == channel) << m;
        }
    }
}

// A play started while another runs (Play Selection, or a new play of the
// whole score) sounds what it sounds alone: nothing of the first play's
// columns handed over ahead, its held notes and chords ended, no key struck
// while it sounds.
TEST_F(PlayerChanges, APlayStartedDuringAnotherSoundsWhatItSoundsAlone) {
    const auto selection = [this] { playSelection(8, 13); };
    const auto wholeScore = [this] {
        run.PauseRequested = 0;
        player::PlaySong2(env());
        run.ScorePlaying = 0;
    };
    struct Case {
        const char* name;
        std::function<void()> play;
    };
    for (const Case& c : {Case{"Play Selection", selection}, Case{"a new play of the whole score", wholeScore}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        heard.clear();
        heardAt.clear();
        now = 0;
        run.ScorePlaying = -1;
        c.play();
        hearUpTo(1e9);
        std::vector<std::string> alone;
        for (const std::string& m : heard)
            if (isNoteOn(m)) alone.push_back(m);
        ASSERT_FALSE(alone.empty());

        SetUp();
        playChangingIn(8, c.play);
        ASSERT_GE(changedAt, 0);
        std::vector<std::string> after;
        for (const std::string& m : heardAfterTheChange())
            if (isNoteOn(m)) after.push_back(m);
        EXPECT_EQ(after, alone);
        EXPECT_EQ(restartedWhileSounding(), "");
        EXPECT_EQ(soundingAtTheReset(), std::set<std::string>{});
    }
}

// At a loop's seam the play hands over nothing past the range's end, and a
// change made near it reaches the next round: a track hidden in the last
// column's wait sounds nothing of the new round and what it held ends at
// once; a chord whose Chord box is unticked before its end (handed over with
// the seam) ends every tone it struck, so the next round strikes none of
// them while it sounds.
TEST_F(PlayerChanges, AChangeNearALoopsSeamReachesTheNextRound) {
    struct Case {
        const char* name;
        size_t wait;  // the score's last column, 20, ends every note
        std::function<void()> change;
        char silentChannel;
    };
    const Case cases[] = {
        {"track 2 hidden in the last column's wait", 20, [this] { hidden.insert(2); }, '2'},
        {"track 1's Chord box unticked before its last chord ends", 17, [this] { markChords(1, 0); }, '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        hidden.clear();
        run.LoopPlayback = -1;
        bool stopped = false;
        playChangingIn(c.wait, c.change, [&] {
            if (waits.size() >= 36 && !stopped) {
                stopped = true;
                run.ScorePlaying = 0;
            }
        });
        ASSERT_TRUE(stopped);
        EXPECT_EQ(restartedWhileSounding(), "");
        // Column 20 ends the round at 2.898 s; the next round's first column
        // comes a step later.
        EXPECT_EQ(soundingAt(2.95), std::set<std::string>{});
        if (c.silentChannel != '-') {
            EXPECT_EQ(soundingAfterTheChange(c.silentChannel), std::set<std::string>{});
            for (const std::string& m : heardAfterTheChange()) EXPECT_FALSE(isNoteOn(m) && m[1] == c.silentChannel) << m;
        }
    }
}

}  // namespace
}  // namespace zl
