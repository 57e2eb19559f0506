// The step protocol without windows: one failing action does not stop the
// step, the program's end does; where the tip goes; the lessons' own score
// writes, including songs longer than a 16-bit counter reaches.
#include <gtest/gtest.h>

#include <stdexcept>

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

}  // namespace
}  // namespace zl::tutorial
