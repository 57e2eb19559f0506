// The player through the main window: a real play on the shared MIDI output
// with the Setup toolbar's switches, the marker on the melodic grid and the
// Recording toolbar's display. The player's logic itself is tested in
// tests/core/playback with a fake clock.
#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "platform/system/clock.h"
#include "support/main_window_fixture.h"
#include "support/play_probe.h"
#include "windows/recorder/record.h"
#include "windows/tools/form3.h"

using namespace zl;
using zl::testing::InOrder;
using zl::testing::MainWindowTest;

namespace {

using zl::testing::atColumn;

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

// Three strummed Major chords on track 0, marked along their notes: keys 60,
// 74 and 88 (no chord's tone is another's root) in columns 0-1, 4-5 and 8-9,
// the Setup toolbar's Strum box ticked.
void strummedChords(SharedState& s) {
    form1().ClearAll();
    const int16_t rows[] = {67, 53, 39};
    for (int i = 0; i < 3; ++i) {
        const int c = 4 * i;
        s.Score.NoteArray.set(0, c, rows[i]);
        s.Score.NoteArray.set(0, c + 1, static_cast<int16_t>(1000 + rows[i]));
        s.Score.InstrumentArray.set(0, c, 24);
        s.Score.ChordArray.set(1, c, 1);
        s.Score.ChordArray.set(1, c + 1, 1);
    }
    form3().Chkstrum(0)->SetValue(1);
}

QStringList noteOns(const QStringList& calls) {
    QStringList out;
    for (const QString& c : calls)
        if (c.startsWith("short 9") && !c.endsWith(" 00")) out << c;
    return out;
}

// The first note-on logged while its channel and key still sounded from an
// earlier one that no note-off or reset had ended, or "".
QString restartedWhileSounding(const QStringList& calls) {
    QStringList sounding;
    for (const QString& c : calls) {
        if (c == "reset") sounding.clear();
        const QStringList f = c.split(' ');
        if (f.size() != 4 || f[0] != "short" || !(f[1].startsWith('8') || f[1].startsWith('9'))) continue;
        const QString note = f[1].right(1) + ' ' + f[2];
        if (f[1].startsWith('9') && f[3] != "00") {
            if (sounding.contains(note)) return c;
            sounding << note;
        } else {
            sounding.removeAll(note);
        }
    }
    return {};
}

// Runs `f` from the event loop, every millisecond the play lets it, until it
// returns true or the play is over.
void whilePlaying(std::function<bool()> f) {
    auto* poll = new QTimer(&zl::testing::PendingPlayProbes());
    QObject::connect(poll, &QTimer::timeout, [poll, f = std::move(f)] {
        if (Shared().Run.ScorePlaying != 0 && !f()) return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start(1);
}

}  // namespace

class PlayerWindowTest : public MainWindowTest {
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

TEST_F(PlayerWindowTest, APlaySendsTheScoreOnTheSharedOutputAndSkipsHiddenTracks) {
    SharedState& s = Shared();
    form1().PlayAndStop_Click(0);
    QStringList calls = midiCalls();
    EXPECT_TRUE(InOrder(calls, {"short C0 18 00", "short 90 3C 7F",  // column 0
                                "short 80 3C 00",                     // column 2: the note ended
                                "short C1 28 00", "short 91 48 64",   // column 3
                                "short 81 48 00",                     // column 4, past the last note
                                "reset"}))
        << calls.join(" | ").toStdString();
    EXPECT_EQ(calls.last(), "reset");
    EXPECT_EQ(s.Run.ScorePlaying, 0);
    EXPECT_TRUE(form1().MusicBox->isEnabled());

    // The Setup toolbar's hide box keeps a track out of the play.
    clearMidiLog();
    form3().TrackHide(1)->SetValue(1);
    form1().PlayAndStop_Click(0);
    calls = midiCalls();
    for (const QString& c : calls) EXPECT_FALSE(c.startsWith("short 91") || c.startsWith("short C1")) << c.toStdString();
    EXPECT_EQ(count(calls, "short 90 3C 7F"), 1);
    form3().TrackHide(1)->SetValue(0);
}

TEST_F(PlayerWindowTest, TheMarkerIsDrawnOnTheMelodicGridAtThePlayColumn) {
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

// A play whose position lies outside the view moves the view there: both
// grids show the new view from the first step on.
TEST_F(PlayerWindowTest, APlayThatMovesTheViewRedrawsBothGrids) {
    SharedState& s = Shared();
    Form1& w = form1();
    ASSERT_TRUE(w.Beatbox->Visible());
    // A drum note on the new page only, in the grid's top row.
    s.Score.NoteArray.set(8, 100, s.Main.FirstVisibleRow);
    s.Score.InstrumentArray.set(8, 100, 130);
    s.Score.TrackUsed.set(8, -1);
    s.Main.InsertPosition = 100;
    s.Run.PauseRequested = -1;  // resume there: a short play
    QImage duringPlay;
    atColumn(101, [&] { duringPlay = w.Beatbox->Surface().copy(); });
    w.PlayAndStop_Click(0);
    ASSERT_EQ(s.Main.FirstVisibleColumn, 100);

    w.DrawBeatArray();  // the percussion grid as the new view shows it
    const QImage newView = w.Beatbox->Surface().copy();
    s.Main.FirstVisibleColumn = 0;
    w.DrawBeatArray();
    ASSERT_TRUE(w.Beatbox->Surface() != newView) << "the two views must look different";
    EXPECT_TRUE(duringPlay == newView) << "the percussion grid still showed the old view";
}

// A page turn keeps its redraw of the main panel off the screen only for
// the step that turns: afterwards the panel repaints again, after a play as
// after a step taken on its own.
TEST_F(PlayerWindowTest, APageTurnLeavesTheMainPanelRepainting) {
    SharedState& s = Shared();
    Form1& w = form1();
    const int16_t pastPage = static_cast<int16_t>(s.Main.FirstVisibleColumn + s.Main.VisibleColumns + 1);
    s.Main.PlayColumn = pastPage;
    w.AdvancePlayPosition();
    EXPECT_EQ(s.Main.FirstVisibleColumn, pastPage);
    EXPECT_TRUE(w.Picmain->updatesEnabled());

    // A play resumed on the last column of the page turns it at once.
    const int16_t lastOnPage = static_cast<int16_t>(s.Main.FirstVisibleColumn + s.Main.VisibleColumns);
    s.Score.NoteArray.set(0, lastOnPage + 2, 67);
    s.Main.InsertPosition = lastOnPage;
    s.Run.PauseRequested = -1;
    w.PlayAndStop_Click(0);
    EXPECT_EQ(s.Main.FirstVisibleColumn, lastOnPage + 1);
    EXPECT_TRUE(w.Picmain->updatesEnabled());
}

TEST_F(PlayerWindowTest, TheRecordingToolbarShowsTheProgressAndItsRecordingIsStopped) {
    SharedState& s = Shared();
    Record& rec = record();
    QStringList captions;
    rec.Status->Change = [&] { captions << rec.Status->Caption(); };
    rec.DisableRecording();  // as a recording of the score has it
    s.Run.RecordingActive = -1;
    form1().PlayAndStop_Click(0);
    // Four columns used: 25 % after the first step ... then cleared.
    EXPECT_TRUE(InOrder(captions, {"25 %", "50 %", "75 %", "100 %", ""})) << captions.join(" | ").toStdString();
    EXPECT_EQ(rec.L2->Width(), 1);
    EXPECT_EQ(s.Run.RecordingActive, 0);
    // The recorder's stop ran: its buttons are back in the idle state.
    EXPECT_TRUE(rec.CmdrecordSNG->Visible());
    EXPECT_FALSE(rec.CmdStopRecording->Visible());
    rec.Status->Change = nullptr;  // the hook holds this test's list
    rec.Unload();
}

TEST_F(PlayerWindowTest, TheRecordingToolbarsProgressDisplay) {
    Record& rec = record();
    const int frame = rec.P2->Width();
    struct Case {
        double fraction;
        int barWidth;
        const char* status;
    };
    const Case cases[] = {
        {0.5, frame / 2, "50 %"},
        {0.004, 1, " %"},          // below half a per cent: no digits
        {0.255, frame * 255 / 1000, "26 %"},
        {1.0, frame, "100 %"},
        {1.25, frame * 5 / 4, "100 %"},  // past the end: the text stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        rec.ShowPlayProgress(c.fraction);
        EXPECT_NEAR(rec.L2->Width(), c.barWidth, 1);
        EXPECT_EQ(rec.Status->Caption(), c.status);
    }
    rec.ClearPlayProgress();
    EXPECT_EQ(rec.L2->Width(), 1);
    EXPECT_EQ(rec.Status->Caption(), "");
    rec.Unload();
}

// On the real output, with its timed delivery: ten rounds of a looped
// selection, or a play paused and resumed three times as its strummed chords
// sound, log the note-ons of the plain play (ten times over for the loop),
// and no note starts again while it still sounds.
TEST_F(PlayerWindowTest, LoopsAndPausesInStrummedChordsSoundWhatAPlainPlaySounds) {
    SharedState& s = Shared();
    s.Score.Tempo = 200;
    strummedChords(s);
    const auto playSelection = [&s] {
        s.Main.InsertPosition = 0;
        s.Main.SelectionViewColumn = 0;
        s.Main.PlaySelectionEnd = 1;  // the first chord's two columns
        s.Run.ScorePlaying = -1;
        form1().PlaySelection();
    };
    struct Case {
        const char* what;
        std::function<void()> plain;
        std::function<void()> play;
        int rounds;
        int plainNoteOns;
    };
    const Case cases[] = {
        {"a looped selection, ten rounds", playSelection,
         [&] {
             s.Run.LoopPlayback = -1;
             int rounds = 1;
             int16_t column = 0;
             whilePlaying([&rounds, &column] {
                 const int16_t now = Shared().Main.PlayColumn;
                 if (now < column) ++rounds;
                 column = now;
                 if (rounds <= 10) return false;
                 form1().PlayAndStop_Click(1);  // in the eleventh round
                 return true;
             });
             playSelection();
             s.Run.LoopPlayback = 0;
         },
         10, 4},
        {"three pauses, each as a chord's root sounded", [] { form1().PlayAndStop_Click(0); },
         [&] {
             for (const char* root : {"short 90 3C", "short 90 4A", "short 90 58"}) {
                 whilePlaying([this, root] {
                     for (const QString& c : midiCalls())
                         if (c.startsWith(QLatin1String(root))) {
                             Shared().Run.PauseRequested = -1;  // the Pause button
                             return true;
                         }
                     return false;
                 });
                 form1().PlayAndStop_Click(0);
                 zl::testing::DropPendingPlayProbes();
                 EXPECT_EQ(s.Run.PauseRequested, -1) << root;
             }
             form1().PlayAndStop_Click(0);  // resumes to the end
         },
         1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearMidiLog();
        c.plain();
        const QStringList plain = noteOns(midiCalls());
        ASSERT_EQ(plain.size(), c.plainNoteOns) << plain.join(" | ").toStdString();
        clearMidiLog();
        c.play();
        const QStringList calls = midiCalls();
        QStringList expected;
        for (int i = 0; i < c.rounds; ++i) expected += plain;
        EXPECT_EQ(noteOns(calls).mid(0, expected.size()), expected) << calls.join(" | ").toStdString();
        EXPECT_EQ(restartedWhileSounding(calls).toStdString(), "") << calls.join(" | ").toStdString();
    }
    form3().Chkstrum(0)->SetValue(0);
}

// Ending the program during a play: the play's finishing steps run once
// while the output is still open (the playing note gets its own note-off,
// then the reset), the output is closed once and nothing opens it again.
class PlayerQuitTest : public PlayerWindowTest {
protected:
    void closeDuringALongNote(const std::function<void()>& close) {
        for (int col = 1; col < 60; ++col) Shared().Score.NoteArray.set(0, col, 1067);
        clearMidiLog();
        SetEndProgramHandler([] { clock::SetQuitting(true); });
        atColumn(3, close);
        form1().PlayAndStop_Click(0);
        clock::SetQuitting(false);
        SetEndProgramHandler([] {});
    }

    void expectEveryNoteOffThenOneClose() {
        const QStringList calls = midiCalls();
        const qsizetype noteOn = calls.indexOf("short 90 3C 7F");
        ASSERT_GE(noteOn, 0) << calls.join(" | ").toStdString();
        const QStringList after = calls.mid(noteOn + 1);
        EXPECT_TRUE(InOrder(after, {"short 80 3C 00", "reset", "close"})) << after.join(" | ").toStdString();
        EXPECT_EQ(count(after, "close"), 1);
        EXPECT_EQ(after.last(), "close") << "something was sent or opened after the close";
        EXPECT_FALSE(ui::IsLoaded<Form1>()) << "the main window was loaded again";
        EXPECT_FALSE(ui::IsLoaded<Form3>()) << "the Setup toolbar was loaded again";
        EXPECT_EQ(Shared().Run.ScorePlaying, 0);
    }
};

TEST_F(PlayerQuitTest, TheExitCommandDuringAPlay) {
    closeDuringALongNote([] { form1().Command3_Click(); });
    expectEveryNoteOffThenOneClose();
}

TEST_F(PlayerQuitTest, TheWindowsCloseDuringAPlay) {
    closeDuringALongNote([] { form1().close(); });
    expectEveryNoteOffThenOneClose();
}
