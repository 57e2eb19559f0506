// The whole-score play through the transport: what goes out column by
// column, the finishing steps, pause and resume, stop, rewind and the tempo
// that plays nothing. A fake clock: each case runs in a moment.
#include "support/player_fixture.h"

namespace zl {
namespace {

using Strings = std::vector<std::string>;

class PlayerPlay : public testing::PlayerFixture {};

TEST_F(PlayerPlay, PlaysEachColumnInOrderThenFinishesOneStepAfterTheSongEnd) {
    run.SelectionStart = 2;
    run.SelectionEnd = 5;
    main.InsertPosition = 0;
    player::PlayAndStop(env(), 0);

    EXPECT_EQ(midi(), (Strings{"B0 00 00", "B0 20 00", "C0 18 00",                          // column 0: program 24
                               "B0 01 00", "B0 0A 40", "B0 5B 00", "B0 5D 00", "90 3C 7F",  // key 60
                               "80 3C 00",                                                  // column 2: it ended
                               "B1 00 00", "B1 20 00", "C1 28 00",                          // column 3
                               "B1 01 00", "B1 0A 40", "B1 5B 00", "B1 5D 00", "91 48 64",
                               "81 48 00",                                                  // column 4
                               "reset"}))
        << joined();
    // Columns 0 to 4 (the used columns and the one after), then one more
    // step's wait before the finishing steps.
    EXPECT_EQ(waits, std::vector<float>(6, 0.138f));
    EXPECT_EQ(model.UsedColumns, 4);
    EXPECT_EQ(log.front(), "disable");
    EXPECT_EQ(log.back(), "enable");
    EXPECT_EQ(run.ScorePlaying, 0);
    EXPECT_EQ(run.SelectionStart, -1);
    EXPECT_EQ(run.SelectionEnd, -1);
    EXPECT_EQ(main.InsertPosition, 0);
    EXPECT_EQ(main.StepsPlayed, 0);
}

TEST_F(PlayerPlay, AHiddenTrackSendsNothingAndKeepsItsLastNote) {
    hidden = {1};
    model.TrackLastNote.set(1, 55);  // what an earlier play may have left
    player::PlayAndStop(env(), 0);
    for (const std::string& m : midi()) EXPECT_NE(m[1], '1') << m;  // nothing on channel 2
    EXPECT_EQ(count("90 3C 7F"), 1);
    // Hidden tracks do not count for the song's length either.
    EXPECT_EQ(model.UsedColumns, 2);
}

TEST_F(PlayerPlay, PauseKeepsTheColumnAndTheNextPlayResumesThere) {
    atColumn(2, [this] { run.PauseRequested = -1; });
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(run.ScorePlaying, 0);
    EXPECT_EQ(run.PauseRequested, -1);
    EXPECT_EQ(main.InsertPosition, 2);
    EXPECT_EQ(count("reset"), 1);  // the pause silences the output ...
    EXPECT_EQ(count("80 3C 00"), 0);  // ... and runs no finishing steps

    log.clear();
    player::PlayAndStop(env(), 0);
    // Resumed at column 2: the first note is not played again.
    EXPECT_EQ(count("90 3C 7F"), 0);
    EXPECT_EQ(count("91 48 64"), 1);
    EXPECT_EQ(run.PauseRequested, 0);
}

// Track 4's note in column 44 makes the song long; hidden after the pause,
// the song ends at column 4, and a pause kept past that has nothing left
// to resume: the play starts from column 0 as a play after the song's end.
TEST_F(PlayerPlay, APlayResumingPastTheShownSongsEndStartsFromColumnZero) {
    const struct {
        const char* name;
        int pauseAt;
        bool hide;
        bool fromStart;  // key 60 of column 0 sounds again
        const char* heard;
    } cases[] = {
        {"paused in the tail, its track hidden", 42, true, true, "91 48 64"},
        {"paused just past the shown end", 5, true, true, "91 48 64"},
        {"paused within the shown song", 3, true, false, "91 48 64"},
        {"paused in the tail, nothing hidden", 42, false, false, "94 30 7F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = ScoreModel{};
        run = RunState{};
        main = MainWindowFields{};
        SetUp();
        hidden.clear();
        log.clear();
        model.NoteArray.set(4, 44, RowOfKey(48));
        atColumn(c.pauseAt, [this] { run.PauseRequested = -1; });
        player::PlayAndStop(env(), 0);
        ASSERT_EQ(main.InsertPosition, c.pauseAt);
        if (c.hide) hidden = {4};

        log.clear();
        player::PlayAndStop(env(), 0);
        EXPECT_EQ(count("90 3C 7F"), c.fromStart ? 1 : 0) << joined();
        EXPECT_EQ(count(c.heard), 1) << joined();
        EXPECT_EQ(run.PauseRequested, 0);
        EXPECT_EQ(main.InsertPosition, 0);
    }
}

TEST_F(PlayerPlay, RewindAfterAPauseStartsAgainAtColumnZero) {
    atColumn(2, [this] { run.PauseRequested = -1; });
    player::PlayAndStop(env(), 0);
    main.FirstVisibleColumn = 7;
    log.clear();
    player::Rewind(env());
    EXPECT_EQ(main.InsertPosition, 0);
    EXPECT_EQ(main.FirstVisibleColumn, 0);
    EXPECT_EQ(main.LastVisibleColumn, 39);
    EXPECT_EQ(log, (Strings{"focus", "draw notes", "draw beats", "scroll 20"}));

    log.clear();
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(count("90 3C 7F"), 1);
}

TEST_F(PlayerPlay, RewindDoesNothingWhileAPlayRuns) {
    run.ScorePlaying = -1;
    main.InsertPosition = 9;
    player::Rewind(env());
    EXPECT_EQ(main.InsertPosition, 9);
    EXPECT_TRUE(log.empty());
}

TEST_F(PlayerPlay, PlayPressedDuringAPlayStopsIt) {
    model.NoteArray.set(2, 200, 60);  // a long song
    atColumn(2, [this] { player::PlayAndStop(env(), 0); });
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(run.ScorePlaying, 0);
    EXPECT_EQ(count("reset"), 2);  // silenced at the stop, then the finishing steps
    EXPECT_EQ(count("92 43 7F"), 0);
    // Pressed as the play moved on to column 2: the loop ends after that
    // step, so columns 0 and 1 played, then the wait before the finishing.
    EXPECT_EQ(waits.size(), 3u);
}

TEST_F(PlayerPlay, StopWithNoPlayOnlyGivesTheControlsBack) {
    player::PlayAndStop(env(), 1);
    EXPECT_EQ(run.ScorePlaying, 0);
    EXPECT_EQ(log, (Strings{"enable", "enable"}));
}

TEST_F(PlayerPlay, TempoZeroOrAnUnusableStepPlaysNothing) {
    for (int16_t tempo : {int16_t{0}, int16_t{1}, int16_t{2000}}) {  // no step, 13.8 s, 6.9 ms
        SCOPED_TRACE(tempo);
        log.clear();
        waits.clear();
        model.Tempo = tempo;
        player::PlayAndStop(env(), 0);
        EXPECT_TRUE(midi().empty());
        EXPECT_TRUE(waits.empty());
        EXPECT_EQ(run.ScorePlaying, 0);
    }
}

TEST_F(PlayerPlay, AStopwatchThatCannotStartSkipsTheStepsButFinishes) {
    clockWorks = false;
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(midi(), (Strings{"reset"}));
    EXPECT_EQ(waits.size(), 1u);  // the finishing wait only
}

TEST_F(PlayerPlay, TheViewJumpsToThePlayPositionButThePlayStartsAtColumnZero) {
    model.NoteArray.fillRow(0, -1);
    model.NoteArray.set(0, 120, 67);
    main.InsertPosition = 100;
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(main.FirstVisibleColumn, 100);
    EXPECT_EQ(main.LastVisibleColumn, 139);
    EXPECT_EQ(waits.size(), 123u);  // columns 0 to 121 and the finishing wait
    // Both grids show the new view from the start.
    EXPECT_TRUE(inOrder({"scroll 120", "draw notes", "draw beats", "marker 0", "restore 0", "marker 1"})) << joined();
    // The marker shows only once the play reaches the view.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("marker", 0) == 0; }),
              22);
}

TEST_F(PlayerPlay, AnEmptyScorePlaysOneSilentStep) {
    model.NoteArray.fillRow(0, -1);
    model.NoteArray.fillRow(1, -1);
    player::PlayAndStop(env(), 0);
    EXPECT_EQ(model.UsedColumns, 0);
    EXPECT_EQ(midi(), (Strings{"reset"}));
    EXPECT_EQ(waits.size(), 2u);
}

}  // namespace
}  // namespace zl
