// Replaying a take: the replay cells made from it, and the walk that sounds
// them one replay tick a step.
#include "take_fixture.h"

using namespace zl;
using zl::testing::TakeFixture;
using takes::Cell;

using ReplayTest = TakeFixture;

namespace {

// A take of `rows`, its hold counts all 0 but where `fresh` (a press of the
// take's first key) puts 1.
takes::TakeLists takeOf(const std::vector<int64_t>& rows, const std::vector<int64_t>& fresh = {}) {
    takes::TakeLists t;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        t.List1.Append(std::find(fresh.begin(), fresh.end(), static_cast<int64_t>(i)) != fresh.end() ? 1 : 0);
        t.List3.Append(rows[i]);
    }
    return t;
}

std::vector<int64_t> repeat(int64_t value, int count, std::vector<int64_t> after = {}) {
    std::vector<int64_t> v(static_cast<std::size_t>(count), value);
    v.insert(v.end(), after.begin(), after.end());
    return v;
}

}  // namespace

// Q (key 24, row 67, note 60) held ticks 0-9, free 10-14; W (key 28, row 63,
// note 64) ticks 15-22, free 23-26; Q again 27-32, free 33-36.
//
// Replay cells, worked out: ticks 1-13 give 67 (tick 14 ends the row), ticks
// 15-25 give 63, the fresh press at 27 a rest, ticks 28-35 give 67, and the
// closing empty entry: 13 x 67, 11 x 63, -1, 8 x 67, "" (34 cells).
//
// Walk, in replay ticks: the first note sounds at 0, is held over its 13
// cells and released at 15; the next cell (the first 63) is passed over, so
// W sounds at 16 over 10 cells and ends at 28; the rest takes a tick, the
// first 67 after it is passed over, and Q sounds at 30 over 7 cells, ending
// at 39. Two ticks more reach the end.
TEST_F(ReplayTest, ARecordedTakeReplaysItsNotesInOrderAtTheirRecordedSpacing) {
    press(0, "Q", 24);
    release(10);
    press(15, "W", 28);
    release(23);
    press(27, "Q", 24);
    release(33);
    stopComposingAt(37);
    takes::StartComposing(compose, lists, keys, composeIo);
    ASSERT_EQ(lists.TakeCount(), 37);

    now = 0;
    takes::ReplayTake(lists, 13, replayIo);

    std::vector<int64_t> cells = repeat(67, 13, repeat(63, 11, {-1}));
    cells.insert(cells.end(), 8, 67);
    cells.push_back(-999);  // the empty entry
    EXPECT_EQ(numbers(lists.List4), cells);
    EXPECT_EQ(sent, (std::vector<Event>{noteOn(0, 60), noteOff(15, 60), noteOn(16, 64), noteOff(28, 64),
                                        noteOn(30, 60), noteOff(39, 60)}));
    EXPECT_EQ(now, 41);
    EXPECT_EQ(log, (std::vector<std::string>{"red 24", "restore 24", "red 28", "restore 28", "red 24", "restore 24",
                                             "untick stop", "reset", "untick play"}));
}

TEST_F(ReplayTest, ReplayCellsSkipTheFirstTickAndEndEachRowEarly) {
    struct Case {
        const char* name;
        takes::TakeLists take;
        double factor;
        std::vector<int64_t> cells;  // -999: the empty entry
    };
    // Positions 1..51 equal: 50 cells, run 50; then two cells of 62 (the
    // last tick of that row is not appended either).
    std::vector<int64_t> longRow = repeat(60, 52, repeat(62, 3));
    std::vector<int64_t> fourKept = repeat(60, 4, repeat(-1, 46, repeat(62, 2, {-999})));
    std::vector<int64_t> untouched = repeat(60, 50, repeat(62, 2, {-999}));
    const std::vector<Case> cases = {
        {"empty take: the closing entry alone", takeOf({}), 13, {}},
        {"two ticks of one key", takeOf({60, 60}, {0}), 13, {-999}},
        {"the first tick is never used", takeOf({70, 60, 60, 60}, {0}), 13, {60, 60, -999}},
        {"a fresh press of the first key is a rest", takeOf({60, 60, 60, 60}, {0, 2}), 13, {60, -1, -999}},
        {"held six, free twelve, held six (compression 2.5)",
         takeOf(repeat(60, 24), {0, 18}), 2.5, repeat(60, 5, repeat(-1, 17, {-999}))},
        {"pauses at 13: nothing becomes a rest", takeOf(longRow), 13, untouched},
        {"pauses at 1: 50 equal cells keep their first 4", takeOf(longRow), 1, fourKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        takes::TakeLists t = c.take;
        takes::BuildReplayCells(t, c.factor);
        EXPECT_EQ(numbers(t.List4), c.cells);
    }
}

TEST_F(ReplayTest, AnEmptyTakeWalksOneEmptyCellAndUnticksItself) {
    takes::ReplayTake(lists, 13, replayIo);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(now, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"untick stop", "reset", "untick play"}));
}

TEST_F(ReplayTest, AStopTickedBeforeThePlayEndsItAtItsFirstStep) {
    lists = takeOf(repeat(60, 10));
    stop = true;
    takes::ReplayTake(lists, 13, replayIo);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(now, 0);
    EXPECT_FALSE(stop);
    EXPECT_EQ(log, (std::vector<std::string>{"untick stop", "reset", "untick play"}));
}

TEST_F(ReplayTest, LoopStartsOverUntilStopIsTicked) {
    lists = takeOf(repeat(60, 4));  // cells 60, 60, "": a note of two cells (row 60 is note 67)
    loop = true;
    at(12, [this] { stop = true; });  // just after the second pass's note
    takes::ReplayTake(lists, 13, replayIo);

    // A pass: on at 0, off at 4, a step over the cell after the note and one
    // over the empty cell (6 ticks), then a tick before the next pass.
    EXPECT_EQ(sent, (std::vector<Event>{noteOn(0, 67), noteOff(4, 67), noteOn(7, 67), noteOff(11, 67)}));
    EXPECT_EQ(log.back(), "untick play");
}

TEST_F(ReplayTest, PauseHoldsTheWalkWithoutTakingTicks) {
    lists = takeOf(repeat(60, 4));
    pause = true;
    at(0, [this] { pause = false; });
    const int64_t before = pumps;
    takes::ReplayTake(lists, 13, replayIo);
    EXPECT_GT(pumps, before);
    EXPECT_EQ(sent.front(), noteOn(0, 67));
}

TEST_F(ReplayTest, TheReplayFollowsTheCurrentOctaveAndChannelButReleasesItsOwnNote) {
    lists = takeOf(repeat(67, 4));  // key 24: note 60 at Transpose 0
    transpose = 12;
    channel = 3;
    at(2, [this] {
        channel = 5;  // moved while the note sounds
        transpose = 0;
    });
    takes::ReplayTake(lists, 13, replayIo);
    EXPECT_EQ(sent, (std::vector<Event>{noteOn(0, 72, 3), noteOff(4, 72, 3)}));
}

TEST_F(ReplayTest, CellsClearedDuringTheWalkAreWalkedInSilence) {
    lists = takeOf(repeat(60, 4, repeat(62, 8)));
    at(1, [this] { lists.List4.Clear(); });  // composing started, nested
    takes::ReplayTake(lists, 13, replayIo);
    EXPECT_EQ(sent, (std::vector<Event>{noteOn(0, 67), noteOff(2, 67)}));
    EXPECT_EQ(log.back(), "untick play");
}

TEST_F(ReplayTest, QuittingEndsTheWalkAndStillResetsTheOutput) {
    lists = takeOf(repeat(60, 100));
    loop = true;
    at(5, [this] { quitting = true; });
    takes::ReplayTake(lists, 13, replayIo);
    // The sounding note is still released before the walk ends.
    EXPECT_EQ(sent, (std::vector<Event>{noteOn(0, 67), noteOff(6, 67)}));
    EXPECT_EQ(now, 7);
    EXPECT_EQ(log.back(), "untick play");
    EXPECT_NE(std::find(log.begin(), log.end(), "reset"), log.end());
}
