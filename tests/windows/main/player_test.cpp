#include <QCoreApplication>
#include <QTimer>
#include <cstdint>

#include "support/main_window_fixture.h"
#include "platform/clock.h"
#include "windows/tools/form3.h"
#include "windows/standins/standins_record.h"

using namespace zl;
using zl::testing::InOrder;
using zl::testing::MainWindowTest;

namespace {

// Track 0: key 60 (row 67) in columns 0-1; track 1: key 72 (row 55) in column 3.
void fixtureScore(SharedState& s) {
    form1().ClearAll();
    s.Score.NoteArray.set(0, 0, 67);
    s.Score.NoteArray.set(0, 1, 1067);
    s.Score.InstrumentArray.set(0, 0, 24);
    s.Score.NoteArray.set(1, 3, 55);
    s.Score.InstrumentArray.set(1, 3, 40);
    s.Score.VolumeArray.set(1, 4, 100);
}

int count(const QStringList& calls, const QString& call) { return static_cast<int>(calls.count(call)); }

// Runs `f` once, from the event loop, as soon as the play has reached
// `column`: the tests do not depend on how fast the machine is.
void atColumn(int column, std::function<void()> f) {
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [poll, column, f = std::move(f)] {
        if (Shared().Run.ScorePlaying == 0 || Shared().Main.PlayColumn < column) return;
        poll->stop();
        poll->deleteLater();
        f();
    });
    poll->start(1);
}

}  // namespace

class PlayerTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form1();
        SharedState& s = Shared();
        s.Run.LoopPlayback = 0;
        s.Run.ShowPlayPosition = -1;
        s.Run.PauseRequested = 0;
        s.Score.Tempo = 400;  // 0.0345 s a step
        fixtureScore(s);
        clearMidiLog();
    }
};

TEST_F(PlayerTest, PlaysEachColumnInOrderAndFinishesAfterTheSongEnd) {
    SharedState& s = Shared();
    s.Run.SelectionStart = 2;
    s.Run.SelectionEnd = 5;
    form1().PlayAndStop_Click(0);
    const QStringList calls = midiCalls();
    EXPECT_TRUE(InOrder(calls, {"short C0 18 00", "short 90 3C 7F",   // column 0
                                "short 80 3C 00",                      // column 2: the note ended
                                "short C1 28 00", "short 91 48 64",    // column 3
                                "short 81 48 00",                      // column 4, past the last note
                                "reset"}))
        << calls.join(" | ").toStdString();
    EXPECT_EQ(count(calls, "short 90 3C 7F"), 1);
    EXPECT_EQ(count(calls, "reset"), 1);
    EXPECT_EQ(calls.last(), "reset");
    EXPECT_EQ(s.Score.UsedColumns, 4);
    EXPECT_EQ(s.Run.ScorePlaying, 0);
    EXPECT_EQ(s.Run.SelectionStart, -1);
    EXPECT_EQ(s.Main.InsertPosition, 0);
    EXPECT_TRUE(form1().MusicBox->isEnabled());
}

TEST_F(PlayerTest, AHiddenTrackSendsNothing) {
    form3().TrackHide(1)->SetValue(1);
    form1().PlayAndStop_Click(0);
    const QStringList calls = midiCalls();
    for (const QString& c : calls) EXPECT_FALSE(c.startsWith("short 91") || c.startsWith("short 81") ||
                                                c.startsWith("short C1") || c.startsWith("short B1")) << c.toStdString();
    EXPECT_EQ(count(calls, "short 90 3C 7F"), 1);
    form3().TrackHide(1)->SetValue(0);
}

TEST_F(PlayerTest, PauseKeepsTheColumnAndTheNextPlayResumesThere) {
    SharedState& s = Shared();
    s.Score.Tempo = 100;  // 0.138 s a step
    atColumn(2, [&] { s.Run.PauseRequested = -1; });
    form1().PlayAndStop_Click(0);
    EXPECT_EQ(s.Run.ScorePlaying, 0);
    EXPECT_EQ(s.Run.PauseRequested, -1);
    const int16_t paused = s.Main.InsertPosition;
    EXPECT_GE(paused, 2);
    EXPECT_LT(paused, 4);
    EXPECT_EQ(count(midiCalls(), "reset"), 1);  // the pause silences the output

    clearMidiLog();
    s.Score.Tempo = 400;
    form1().PlayAndStop_Click(0);
    // Resumed past column 0: the first note is not played again.
    EXPECT_EQ(count(midiCalls(), "short 90 3C 7F"), 0);
    EXPECT_EQ(count(midiCalls(), "short 91 48 64"), 1);
    EXPECT_EQ(s.Run.PauseRequested, 0);
}

TEST_F(PlayerTest, RewindAfterAPauseStartsAgainAtColumnZero) {
    SharedState& s = Shared();
    s.Score.Tempo = 100;
    atColumn(2, [&] { s.Run.PauseRequested = -1; });
    form1().PlayAndStop_Click(0);
    form1().RewindBut_Click();
    EXPECT_EQ(s.Main.InsertPosition, 0);
    clearMidiLog();
    s.Score.Tempo = 400;
    form1().PlayAndStop_Click(0);
    EXPECT_EQ(count(midiCalls(), "short 90 3C 7F"), 1);
}

TEST_F(PlayerTest, PlayPressedDuringAPlayStopsIt) {
    SharedState& s = Shared();
    s.Score.Tempo = 100;
    s.Score.NoteArray.set(2, 200, 60);  // a long song
    atColumn(2, [] { form1().PlayAndStop_Click(0); });
    form1().PlayAndStop_Click(0);
    EXPECT_EQ(s.Run.ScorePlaying, 0);
    EXPECT_EQ(count(midiCalls(), "reset"), 1);
    EXPECT_EQ(count(midiCalls(), "short 92 43 7F"), 0);
}

TEST_F(PlayerTest, StopWithNoPlayOnlyGivesTheControlsBack) {
    form1().PlayAndStop_Click(1);
    EXPECT_EQ(Shared().Run.ScorePlaying, 0);
    EXPECT_TRUE(midiCalls().isEmpty());
}

// A looped play starts over in its own loop: the stack does not grow with
// the number of start-overs, and the finishing steps run once.
TEST_F(PlayerTest, LoopedStartOversNeverNestAndFinishOnce) {
    SharedState& s = Shared();
    form1().ClearAll();  // an empty score: every step is a song end
    s.Run.LoopPlayback = -1;
    s.Run.ShowPlayPosition = -1;
    s.Score.Tempo = 1380;  // 0.01 s, the shortest step
    // A fast clock lets 1000 start-overs pass in a moment.
    int64_t fake = 0;
    clock::SetFakeCounter([&] { return fake += 4'000'000; });
    uintptr_t lowest = UINTPTR_MAX, highest = 0;
    int restarts = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        int marker = 0;
        const auto here = reinterpret_cast<uintptr_t>(&marker);
        lowest = std::min(lowest, here);
        highest = std::max(highest, here);
        if (++restarts >= 1000) form1().PlayAndStop_Click(1);
    });
    probe.start(0);
    form1().PlayAndStop_Click(0);
    probe.stop();
    clock::SetFakeCounter(nullptr);
    EXPECT_GE(restarts, 1000);
    EXPECT_LT(highest - lowest, 4096u) << "the loop nested plays inside plays";
    EXPECT_EQ(count(midiCalls(), "reset"), 1);
    s.Run.LoopPlayback = 0;
}

TEST_F(PlayerTest, ALoopedStartOverWithTempoZeroEndsThePlay) {
    SharedState& s = Shared();
    s.Run.LoopPlayback = -1;
    atColumn(2, [&] { s.Score.Tempo = 0; });
    form1().PlayAndStop_Click(0);
    EXPECT_EQ(s.Run.ScorePlaying, 0);
    EXPECT_EQ(count(midiCalls(), "reset"), 1);
    s.Run.LoopPlayback = 0;
}

TEST_F(PlayerTest, TempoZeroPlaysNothing) {
    Shared().Score.Tempo = 0;
    form1().PlayAndStop_Click(0);
    EXPECT_TRUE(midiCalls().isEmpty());
    EXPECT_EQ(Shared().Run.ScorePlaying, 0);
}

TEST_F(PlayerTest, ASelectionPlayStopsAfterItsRangeAndKeepsTheSelection) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    s.Run.SelectionStart = 0;
    s.Run.SelectionEnd = 1;
    m.InsertPosition = 0;
    m.PlayRangeStart = 0;
    m.PlayRangeEnd = 1;
    s.Run.ScorePlaying = -1;
    form1().PlaySelection();
    const QStringList calls = midiCalls();
    EXPECT_EQ(count(calls, "short 90 3C 7F"), 1);
    EXPECT_EQ(count(calls, "short 91 48 64"), 0);  // column 3 is past the range
    EXPECT_EQ(count(calls, "reset"), 0);
    EXPECT_EQ(s.Run.SelectionStart, 0);
    EXPECT_EQ(m.PlayRangeEnd, 1);
    EXPECT_EQ(m.SelectionPlay, 0);
}

TEST_F(PlayerTest, ASelectionPlayWithAnUnusableStepPlaysNothing) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    m.PlayRangeStart = 0;
    m.PlayRangeEnd = 3;
    s.Score.Tempo = 10000;  // 0.0012 s a step: below the shortest step
    s.Run.ScorePlaying = -1;
    form1().PlaySelection();
    EXPECT_TRUE(midiCalls().isEmpty());
    EXPECT_EQ(s.Run.ScorePlaying, 0);
}

TEST_F(PlayerTest, TheRecordersProgressFollowsThePlay) {
    SharedState& s = Shared();
    Record& rec = record();
    QStringList captions;
    rec.Status->Change = [&] { captions << rec.Status->Caption(); };
    form1().PlayAndStop_Click(0);
    // Four columns used: 25 % after the first step ... then cleared.
    EXPECT_TRUE(InOrder(captions, {"25 %", "50 %", "75 %", "100 %", ""})) << captions.join(" | ").toStdString();
    EXPECT_EQ(rec.L2->Width(), 1);
    rec.Status->Change = nullptr;  // the hook holds this test's list
    rec.Unload();
    (void)s;
}

TEST_F(PlayerTest, ARecordingOfTheScoreIsStoppedAtTheSongEnd) {
    SharedState& s = Shared();
    Record& rec = record();
    rec.Calls.clear();
    s.Run.RecordingActive = -1;
    form1().PlayAndStop_Click(0);
    EXPECT_EQ(s.Run.RecordingActive, 0);
    EXPECT_TRUE(rec.Calls.contains("CmdStopRecording_Click"));
    rec.Unload();
}

TEST_F(PlayerTest, TheMarkerIsDrawnAtThePlayColumnAndTheGridRestoredBehindIt) {
    SharedState& s = Shared();
    s.Score.Tempo = 100;
    QColor atMarker;
    atColumn(2, [&] {
        const int column = s.Main.MarkerColumn;
        atMarker = form1().MusicBox->Point(12 * column + 1, 40);
    });
    form1().PlayAndStop_Click(0);
    EXPECT_EQ(atMarker, QColor(255, 192, 192));
}
