// The selection play: from the play position up to the selection's end, at
// its own step, leaving the selection, the play position and the output as
// they were.
#include "support/player_fixture.h"

namespace zl {
namespace {

using Strings = std::vector<std::string>;

class PlayerSelection : public testing::PlayerFixture {
protected:
    // Sets the selection in run state and the play position and end in main; the play starts at
    // InsertPosition and stops after PlaySelectionEnd, and ScorePlaying is set to -1 here as a
    // caller would before PlaySelection.
    void selectColumns(int16_t from, int16_t to) {
        run.SelectionStart = from;
        run.SelectionEnd = to;
        main.InsertPosition = from;
        main.SelectionViewColumn = 0;
        main.PlaySelectionEnd = to;
        run.ScorePlaying = -1;  // the caller's part
    }
};

TEST_F(PlayerSelection, StopsAfterItsRangeAndKeepsTheSelection) {
    selectColumns(0, 1);
    player::PlaySelection(env());
    EXPECT_EQ(count("90 3C 7F"), 1);
    EXPECT_EQ(count("91 48 64"), 0);  // column 3 is past the range
    EXPECT_EQ(count("80 3C 00"), 1);  // released by the finishing steps
    EXPECT_EQ(count("reset"), 0);
    // A selection step is 0.12 s at the fixture's tempo 100, about 12 / tempo seconds, so it is
    // shorter than the whole-score play's 138 ms.
    EXPECT_EQ(waits, std::vector<float>(3, 0.12f));  // columns 0 and 1, then the finishing wait
    EXPECT_EQ(run.SelectionStart, 0);
    EXPECT_EQ(run.SelectionEnd, 1);
    EXPECT_EQ(main.InsertPosition, 0);
    EXPECT_EQ(main.PlaySelectionEnd, 1);
    EXPECT_EQ(main.SelectionPlay, 0);
    EXPECT_EQ(log.back(), "enable");
    EXPECT_EQ(count("disable"), 0);  // its caller did not disable anything
}

TEST_F(PlayerSelection, StartsAtThePlayPositionAndNeverResumesAPause) {
    selectColumns(3, 4);
    // A pause already pending must be cleared, not resumed: the play starts at column 3 and sends
    // only track 1's setup, its note-on and its release.
    run.PauseRequested = -1;
    player::PlaySelection(env());
    EXPECT_EQ(midi(), (Strings{"B1 00 00", "B1 20 00", "C1 28 00", "B1 01 00", "B1 0A 40", "B1 5B 00", "B1 5D 00",
                               "91 48 64", "81 48 00"}));
    EXPECT_EQ(run.PauseRequested, 0);
    EXPECT_EQ(main.InsertPosition, 3);
}

TEST_F(PlayerSelection, AnEmptyRangeOrAnUnusableStepPlaysNothingAndClearsTheFlag) {
    struct Case {
        const char* name;
        int16_t start, end, tempo;
    };
    // At tempo 10000 the step is 12 / 10000 = 0.0012 s, below the 0.01 s floor, so nothing plays.
    const Case cases[] = {
        {"no range", 0, 0, 100},
        {"range start not before its end", 5, 5, 100},
        {"tempo 0", 0, 3, 0},
        {"step below 0.01 s", 0, 3, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes log.back() show this case's "enable", not one left by an earlier
        // case.
        log.clear();
        main.SelectionViewColumn = c.start;
        main.PlaySelectionEnd = c.end;
        model.Tempo = c.tempo;
        run.ScorePlaying = -1;
        player::PlaySelection(env());
        EXPECT_TRUE(midi().empty());
        EXPECT_TRUE(waits.empty());
        EXPECT_EQ(run.ScorePlaying, 0);
        EXPECT_EQ(main.SelectionPlay, 0);
        EXPECT_EQ(log.back(), "enable");
    }
}

TEST_F(PlayerSelection, APauseKeepsTheColumnAndLeavesTheSelectionPlayUnfinished) {
    selectColumns(0, 20);
    model.NoteArray.set(2, 19, 60);
    // The pause comes at column 2, so the play ends with a reset instead of column 2's note-off,
    // and the position stays at that column.
    atColumn(2, [this] { run.PauseRequested = -1; });
    player::PlaySelection(env());
    EXPECT_EQ(main.InsertPosition, 2);
    EXPECT_EQ(count("reset"), 1);
    EXPECT_EQ(count("80 3C 00"), 0);
    EXPECT_EQ(run.SelectionEnd, 20);
}

TEST_F(PlayerSelection, AtTheSongEndAFullPageStaysVisible) {
    model.SongLength = 200;
    selectColumns(190, 199);
    main.PlaySelectionEnd = 199;
    player::PlaySelection(env());
    // The last page is kept full: 200 - 1 - 39 = 160, so columns 160 to 199 show, 40 in all.
    EXPECT_EQ(main.FirstVisibleColumn, 200 - 1 - 39);
    EXPECT_EQ(main.LastVisibleColumn, 199);
}

}  // namespace
}  // namespace zl
