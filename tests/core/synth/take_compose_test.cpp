// Composing: a take samples the keyboard once per tick while the key
// handlers run nested in the loop's waits.
#include "take_fixture.h"

#include "core/base/message_box.h"

using namespace zl;
using zl::testing::TakeFixture;

using ComposeTest = TakeFixture;

// The press at tick 0 starts the take; the release at tick 3 stops the count, and the stop at tick
// 5 closes it with five entries.
TEST_F(ComposeTest, HoldCountsFollowTheFirstKeyAndRowsRepeatTheLastKeySounded) {
    press(0, "Q", 24);  // ends the wait for the first key
    release(3);
    stopComposingAt(5);
    takes::StartComposing(compose, lists, keys, composeIo);

    // Ticks 0 to 2 hold the key, so their counts are 1, 2 and 3; from the release at tick 3 on,
    // the count reads 0.
    EXPECT_EQ(lists.List1.Texts(), QStringList({"1", "2", "3", "0", "0"}));
    // The row stays 67 after the release because no other key sounds.
    EXPECT_EQ(lists.List3.Texts(), QStringList({"67", "67", "67", "67", "67"}));
    EXPECT_FALSE(compose.Composing);
    EXPECT_EQ(lamp, (std::vector<bool>{true, false}));
}

TEST_F(ComposeTest, ARepressOfTheFirstKeyCountsFromOneAndOtherKeysCountZero) {
    press(0, "Q", 24);
    release(2);
    press(3, "W", 28);  // another key: hold 0, its row sampled
    release(4);
    press(5, "Q", 24);
    stopComposingAt(7);
    takes::StartComposing(compose, lists, keys, composeIo);

    // W's row appears from tick 3 on, but its holds count 0, since only the take's first key
    // counts; the repress of Q at tick 5 starts again at 1 rather than going on from 2.
    EXPECT_EQ(lists.List1.Texts(), QStringList({"1", "2", "0", "0", "0", "1", "2"}));
    EXPECT_EQ(lists.List3.Texts(), QStringList({"67", "67", "67", "63", "63", "67", "67"}));
}

TEST_F(ComposeTest, KeysThatSoundNothingOnlyStartTheTakeAndRowsReadZeroUntilAKeySounds) {
    // Shift goes down first (no note, no character); the mouse plays
    // meanwhile and leaves no trace.
    at(0, [this] { keys.KeyDownSilent(); });
    // Three ticks pass before the stop, so there are three entries.
    stopComposingAt(3);
    takes::StartComposing(compose, lists, keys, composeIo);

    // No note ever sounded, so there is no row to repeat and every row reads 0.
    EXPECT_EQ(lists.List3.Texts(), QStringList({"0", "0", "0"}));
    EXPECT_EQ(lists.List1.Texts(), QStringList({"1", "2", "3"}));  // the reference is the empty character
}

TEST_F(ComposeTest, AStopBeforeAnyKeyWaitsForAKeyAndEndsWithAnEmptyTake) {
    lists.List1.Append(1);
    lists.List3.Append(60);
    // Both actions fall due at tick 0, and the multimap keeps equal keys in insertion order, so
    // the stop runs before the press that ends the wait.
    at(0, [this] { takes::StopComposing(compose, composeIo); });
    press(0, "Q", 24);
    takes::StartComposing(compose, lists, keys, composeIo);

    EXPECT_EQ(lists.TakeCount(), 0);
    EXPECT_EQ(lists.List1.Count(), 0);
    // The earlier entries are still cleared even though no tick was sampled.
    EXPECT_EQ(now, 0);  // no tick was taken
}

TEST_F(ComposeTest, OverwritingALongerTakeAsksFirst) {
    struct Case {
        const char* name;
        int entries;
        std::vector<int> answers;  // message box answers, in order
        bool asked;
        bool recorded;
    };
    const std::vector<Case> cases = {
        {"two entries: no question", 2, {}, false, true},
        {"three entries, No keeps the take", 3, {ui::kMbResultNo}, true, false},
        {"three entries, Yes records anew", 3, {ui::kMbResultYes}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lists = {};
        compose = {};
        lamp.clear();
        // Existing takes of two or three entries, against which the new two-tick take is measured.
        for (int i = 0; i < c.entries; ++i) {
            lists.List1.Append(9);
            lists.List3.Append(9);
        }
        lists.List5.Append(77);
        ui::ScopedMessageBoxRecorder boxes;
        for (int a : c.answers) boxes.answer(a);
        // The clock is not reset between cases, so each case is scheduled relative to the current
        // now.
        press(now, "Q", 24);
        stopComposingAt(now + 2);
        takes::StartComposing(compose, lists, keys, composeIo);
        // When the answer is No, composing never starts and the press and stop stay queued, so
        // they are dropped before the next case.
        due.clear();

        ASSERT_EQ(boxes.calls().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.calls()[0].text, "Recording has not been saved. Overwrite?");
            EXPECT_EQ(boxes.calls()[0].title, "Erase Recording");
            EXPECT_EQ(boxes.calls()[0].style, ui::kMbYesNo);
        }
        if (c.recorded) {
            // The new two-tick take has replaced the old entries.
            EXPECT_EQ(lists.List3.Texts(), QStringList({"67", "67"}));
        } else {
            EXPECT_EQ(lists.TakeCount(), c.entries);
            EXPECT_TRUE(lamp.empty());  // composing stayed off
        }
        EXPECT_EQ(lists.List5.Count(), 1);  // the score cells are not touched
    }
}

TEST_F(ComposeTest, QuittingEndsTheWaitForTheFirstKeyAndTheTickLoop) {
    at(0, [this] { quitting = true; });
    takes::StartComposing(compose, lists, keys, composeIo);
    EXPECT_EQ(lists.TakeCount(), 0);

    // Cleared so that the second call can wait for the press and then sample four ticks until
    // quitting returns at now + 4.
    quitting = false;
    press(now, "Q", 24);
    at(now + 4, [this] { quitting = true; });
    takes::StartComposing(compose, lists, keys, composeIo);
    EXPECT_EQ(lists.TakeCount(), 4);
}

TEST_F(ComposeTest, ATakeLongerThan32767TicksKeepsCountingAndItsHoldCountStops) {
    constexpr int64_t kTicks = 40000;
    press(0, "Q", 24);
    stopComposingAt(kTicks);
    takes::StartComposing(compose, lists, keys, composeIo);

    ASSERT_EQ(lists.TakeCount(), kTicks);
    ASSERT_EQ(lists.List1.Count(), kTicks);
    // Entry 32766 is the 32767th held tick; from there on the hold count stays at 32767 while the
    // entries keep growing.
    EXPECT_EQ(lists.List1.At(32766), takes::Cell(32767));
    EXPECT_EQ(lists.List1.At(kTicks - 1), takes::Cell(32767));
    EXPECT_EQ(lists.List3.At(kTicks - 1), takes::Cell(67));
}
