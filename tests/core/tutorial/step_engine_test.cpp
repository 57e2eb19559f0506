// The step protocol without windows: one failing action does not stop the
// step, the program's end does; where the tip goes; the lessons' own score
// writes, including songs longer than a 16-bit counter reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

#include "core/tutorial/lesson_score.h"
#include "core/tutorial/step_engine.h"
#include "platform/system/clock.h"
#include "support/qt_printers.h"

namespace zl::tutorial {
namespace {

TEST(StepEngine, AFailingActionIsSkippedAndTheStepGoesOnUntilTheProgramQuits) {
    QStringList ran;
    RunEach({[&] { ran << "a"; }, [&] { throw std::runtime_error("missing window"); }, [&] { ran << "c"; }, {}});
    EXPECT_EQ(ran, QStringList({"a", "c"}));

    ran.clear();
    RunEach({[&] { ran << "a"; }, [&] { clock::SetQuitting(true); }, [&] { ran << "c"; }});
    clock::SetQuitting(false);
    EXPECT_EQ(ran, QStringList({"a"}));
}

TEST(StepEngine, TheTipFollowsTheLabelAndTheSettingsFallBackOnBadText) {
    const TipPlace a = TipPlacement(3000, 2000, 345);
    const TipPlace b = TipPlacement(3000, 2000, 2340);
    EXPECT_EQ(a.left, 2500);
    EXPECT_EQ(a.top, 3845);
    EXPECT_EQ(b.top - a.top, 2340 - 345);

    EXPECT_EQ(StoredPosition("-4500"), -4500.0);  // off the screen is kept
    EXPECT_FALSE(StoredPosition("left").has_value());
    EXPECT_FALSE(StoredPosition("").has_value());
    EXPECT_EQ(StoredShowTips("0"), 0);
    EXPECT_EQ(StoredShowTips("1"), 1);
    EXPECT_EQ(StoredShowTips("yes"), 1);

    EXPECT_EQ(DemoFilePath("/home/u/zl", "\\media\\101.sng"), "/home/u/zl/media/101.sng");
    EXPECT_EQ(RefreshedDemoSongs(), std::vector<QString>({"101.sng", "102.sng", "103.sng", "104.sng", "105.sng"}));
}

TEST(LessonScore, TheChordRowIsMarkedToTheEndOfTheLongestSong) {
    ScoreModel m;
    ResizeScore(m, kMaxSongLength);
    ASSERT_EQ(m.SongLength, 32766);
    int asked = 0;
    MarkChordRow(m, 2, m.SongLength, [&] { ++asked; return int16_t{1}; });
    EXPECT_EQ(asked, 32767);
    EXPECT_EQ(m.ChordArray.get(3, 0), 1);
    EXPECT_EQ(m.ChordArray.get(3, 32766), 1);
    EXPECT_EQ(m.ChordArray.get(2, 32766), 0);  // the other rows untouched
    // A count past 32767 (a 16-bit counter's end) stops at the grid's last column.
    MarkChordRow(m, 2, 40000, [] { return int16_t{2}; });
    EXPECT_EQ(m.ChordArray.get(3, 32766), 2);
    EXPECT_EQ(m.ChordArray.get(3, m.ChordArray.columns() - 1), 2);
}

TEST(LessonScore, InstrumentCellsAndOnsetInstruments) {
    ScoreModel m;
    ResizeScore(m, 20);
    m.NoteArray.set(8, 2, 5);
    m.NoteArray.set(8, 3, 1005);
    m.NoteArray.set(8, 6, 7);
    SetOnsetInstruments(m, 8, 0, 35, 140);
    EXPECT_EQ(m.InstrumentArray.get(8, 2), 140);
    EXPECT_EQ(m.InstrumentArray.get(8, 3), 0);  // a held cell keeps its value
    EXPECT_EQ(m.InstrumentArray.get(8, 6), 140);
    EXPECT_EQ(m.InstrumentArray.get(8, 7), 0);
    SetInstrumentCells(m, 1, 0, 35, 26);  // the columns past the song are skipped
    EXPECT_EQ(m.InstrumentArray.get(1, 0), 26);
    EXPECT_EQ(m.InstrumentArray.get(1, 20), 26);
}

// Steps clicked in a hurry: each step's clicks made while its tip loads and
// while its actions run (a half-second pause, a stroke into a grid, a file's
// deletion: every wait that lets the user's clicks through).
struct HurriedLesson {
    StepQueue queue;
    QStringList seen;
    std::map<int, std::vector<int>> duringTip;
    std::map<int, std::vector<int>> duringActions;
    std::vector<int> failing;

    void Click(int step) {
        queue.Click([this, step] { Run(step); });
    }
    void Run(int step) {
        for (int other : duringTip[step]) Click(other);
        seen << QString("tip %1").arg(step);
        if (std::find(failing.begin(), failing.end(), step) != failing.end()) throw std::runtime_error("failed");
        for (int other : duringActions[step]) Click(other);
        seen << QString("actions %1").arg(step);
    }
};

TEST(StepEngine, AStepClickedWhileAnotherRunsWaitsItsTurnAndRunsWholeAfterIt) {
    const struct {
        const char* what;
        std::map<int, std::vector<int>> duringTip;
        std::map<int, std::vector<int>> duringActions;
        QStringList seen;
    } cases[] = {
        {"step 2 clicked while step 1's tip loads", {{1, {2}}}, {},
         {"tip 1", "actions 1", "tip 2", "actions 2"}},
        {"two clicked while step 1's tip loads, one more while step 2's loads",
         {{1, {2, 3}}, {2, {4}}},
         {},
         {"tip 1", "actions 1", "tip 2", "actions 2", "tip 3", "actions 3", "tip 4", "actions 4"}},
        {"step 2 clicked while step 1's actions pump events", {}, {{1, {2}}},
         {"tip 1", "actions 1", "tip 2", "actions 2"}},
        {"clicks during the tip and during the actions keep the order clicked",
         {{1, {2}}},
         {{1, {3}}},
         {"tip 1", "actions 1", "tip 2", "actions 2", "tip 3", "actions 3"}},
        {"a click during a kept step's actions goes behind it", {}, {{1, {2}}, {2, {3}}},
         {"tip 1", "actions 1", "tip 2", "actions 2", "tip 3", "actions 3"}},
    };
    for (const auto& c : cases) {
        HurriedLesson lesson;
        lesson.duringTip = c.duringTip;
        lesson.duringActions = c.duringActions;
        lesson.Click(1);
        EXPECT_EQ(lesson.seen, c.seen) << c.what;
        EXPECT_EQ(lesson.queue.Kept(), 0u) << c.what;
        EXPECT_FALSE(lesson.queue.Running()) << c.what;
    }
}

TEST(StepEngine, AFailingStepLetsTheStepsClickedBehindItRun) {
    HurriedLesson lesson;
    lesson.duringTip = {{1, {2}}};
    lesson.failing = {1};
    lesson.Click(1);
    EXPECT_EQ(lesson.seen, QStringList({"tip 1", "tip 2", "actions 2"}));
    lesson.seen.clear();
    lesson.Click(3);  // nothing left waiting: a new click runs at once
    EXPECT_EQ(lesson.seen, QStringList({"tip 3", "actions 3"}));
}

TEST(StepEngine, KeptStepsGoWhenTheProgramQuitsOrTheTutorialCloses) {
    HurriedLesson lesson;
    lesson.duringTip = {{1, {2}}};
    lesson.queue.Click([&] {
        lesson.Run(1);
        clock::SetQuitting(true);
    });
    clock::SetQuitting(false);
    EXPECT_EQ(lesson.seen, QStringList({"tip 1", "actions 1"}));
    EXPECT_EQ(lesson.queue.Kept(), 0u);

    lesson.seen.clear();
    lesson.queue.Click([&] {
        lesson.Run(1);
        lesson.queue.Clear();
    });
    EXPECT_EQ(lesson.seen, QStringList({"tip 1", "actions 1"}));
}

}  // namespace
}  // namespace zl::tutorial
