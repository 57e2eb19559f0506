// The synthesizer's Compose tab: a take recorded through the window's key
// entry points on a fake clock, its replay on the MIDI log, its save through
// the Save button's dialog, and the file then played by the main window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <map>

#include "core/base/message_box.h"
#include "core/score/shared_state.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "support/midi_log.h"
#include "support/synth_window_fixture.h"
#include "support/typed_save_dialog.h"
#include "ui/ui_test_util.h"
#include "windows/main/form1.h"
#include "windows/shell/file_dialog.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

class ComposeTab : public testing::SynthWindowFixture {
protected:
    void SetUp() override {
        SynthWindowFixture::SetUp();
        Shared().MidiOutCount = 1;
        setenv("ZEMBRIO_MIDI_DEVICES", "1", 1);
        winmm::ResetMidiOutForTesting();
        FrmSynth& w = frmsynth();
        w.Show(ui::kModeless, nullptr);
        // The fake clock: a tick wait advances one tick and runs what the
        // user does at that tick, nested in the loop as real handlers run.
        w.TakeTickWait = [this](float) {
            ++tick_;
            auto due = actions_.equal_range(tick_);
            for (auto it = due.first; it != due.second; ++it) it->second();
            linesAtTick_[tick_] = testing::MidiLogCalls(log_).size();
        };
        testing::ClearMidiLog(log_);
    }

    // A computer key as the key handlers play it: the shared key state and
    // the window's NoteDown3 / NoteUp3.
    static void keyDown(const char* ch, int key) {
        FrmSynth& w = frmsynth();
        w.ComposeKeys.KeyDown(QString::fromLatin1(ch));
        int16_t k = static_cast<int16_t>(key);
        w.NoteDown3(k);
        w.ComposeKeys.NoteSounded(key);
    }
    static void keyUp(int key) {
        FrmSynth& w = frmsynth();
        int16_t k = static_cast<int16_t>(key);
        w.NoteUp3(k);
        w.ComposeKeys.KeyUp();
    }

    // Records a take: the first key goes down from the event loop while the
    // compose loop waits for it; `at` holds what happens at later ticks; the
    // compose button stops the take at `stopTick`.
    void record(const char* firstCh, int firstKey, std::multimap<int64_t, std::function<void()>> at,
                int64_t stopTick) {
        tick_ = 0;
        actions_ = std::move(at);
        actions_.emplace(stopTick, [] { frmsynth().CmdRec_Click(); });
        QTimer::singleShot(0, [firstCh, firstKey] { keyDown(firstCh, firstKey); });
        frmsynth().CmdRec_Click();
    }

    // The logged note messages with the fake tick they went out at.
    QStringList notesWithTicks() const {
        const QStringList c = testing::MidiLogCalls(log_);
        QStringList out;
        for (qsizetype i = 0; i < c.size(); ++i) {
            if (!c[i].startsWith("short 90") && !c[i].startsWith("short 80")) continue;
            int64_t at = 0;
            for (const auto& [t, lines] : linesAtTick_)
                if (lines <= i) at = t;  // sent after the wait of tick `at`
            out << QStringLiteral("%1 %2").arg(at).arg(c[i].mid(6));
        }
        return out;
    }

    int64_t tick_ = 0;
    std::multimap<int64_t, std::function<void()>> actions_;
    std::map<int64_t, qsizetype> linesAtTick_;
};

TEST_F(ComposeTab, ARecordedTakeReplaysItsNotesInOrderWithTheirSpacing) {
    FrmSynth& w = frmsynth();
    // Key 10 (note 46) held 6 ticks, 4 ticks of silence, key 14 (note 50)
    // held 6 ticks; the second key is another character, so it counts as
    // not the take's first key.
    record("a", 10,
           {{6, [] { keyUp(10); }}, {10, [] { keyDown("s", 14); }}, {16, [] { keyUp(14); }}}, 22);
    EXPECT_EQ(w.Label8->Caption(), "OFF");
    ASSERT_EQ(w.Takes.TakeCount(), 22);
    EXPECT_EQ(w.Takes.List3.At(1), takes::Cell(81));
    EXPECT_EQ(w.Takes.List3.At(21), takes::Cell(77));

    testing::ClearMidiLog(log_);
    linesAtTick_.clear();
    tick_ = 0;
    actions_.clear();
    w.Check7->SetValue(1);  // Play: returns when the walk has ended
    EXPECT_EQ(w.Check7->Value(), 0);
    // Same notes, same order, onsets 10 compose ticks apart become 11
    // replay ticks apart: the row stays until the next key sounds, so the
    // first note has 8 cells (ticks 1 to 9, the run's last tick is no cell)
    // and a note of r cells takes r + 3 replay ticks and passes over the
    // next note's first cell.
    EXPECT_EQ(notesWithTicks(), (QStringList{"0 90 2E 64", "10 80 2E 00", "11 90 32 64", "23 80 32 00"}))
        << notesWithTicks().join('\n').toStdString();
    EXPECT_EQ(testing::MidiLogCalls(log_).last(), "reset");
}

TEST_F(ComposeTab, ASavedTakeBecomesASongThatTheMainWindowPlays) {
    FrmSynth& w = frmsynth();
    // Key 31 (row 60): held 6 ticks, 12 ticks of nothing, held 6 ticks again.
    record("a", 31, {{6, [] { keyUp(31); }}, {18, [] { keyDown("a", 31); }}, {24, [] { keyUp(31); }}}, 24);
    ASSERT_EQ(w.Takes.TakeCount(), 24);
    Shared().Run.CurrentInstrument = 40;
    const QString path = dir_.filePath("take");  // no extension: ".sng" added
    {
        ScopedFileDialogScript dialogs;
        dialogs.answer(path + "  ");
        ui::ScopedMessageBoxRecorder boxes;
        w.CmdRecord_Click();
        ASSERT_EQ(dialogs.requests().size(), 1u);
        EXPECT_EQ(dialogs.requests()[0].title, "Save As SNG score");
        EXPECT_TRUE(boxes.calls().empty());
    }
    ASSERT_TRUE(QFile::exists(path + ".sng"));
    EXPECT_EQ(w.Takes.TakeCount(), 0);  // the take is gone once written
    EXPECT_EQ(Shared().Score.Tempo, 200);

    // The user goes to the main window ("Composer"), opens the file, plays.
    settings::SaveSetting("Form3", "False");
    w.Cmd2_Click(6);
    SharedState& st = Shared();
    st.Run.LoopPlayback = 0;
    st.Run.PauseRequested = 0;
    testing::ClearMidiLog(log_);
    form1().OpenFile(path + ".sng");
    EXPECT_EQ(Shared().Score.NoteArray.get(0, 0), 60);
    EXPECT_EQ(Shared().Score.NoteArray.get(0, 3), 1060);
    form1().PlayAndStop_Click(0);
    const QStringList c = testing::MidiLogCalls(log_);
    // Track 0 on program 40, then row 60 (note 67) sounds.
    const qsizetype program = c.indexOf("short C0 28 00");
    const qsizetype note = c.indexOf("short 90 43 7F");
    EXPECT_GE(program, 0) << c.join('\n').toStdString();
    EXPECT_GT(note, program) << c.join('\n').toStdString();
}

TEST_F(ComposeTab, SavingAnEmptyTakeSaysSoAndAFailedSaveKeepsTheTake) {
    FrmSynth& w = frmsynth();
    {
        ScopedFileDialogScript dialogs;
        ui::ScopedMessageBoxRecorder boxes;
        w.CmdRecord_Click();
        EXPECT_TRUE(dialogs.requests().empty());
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, "Nothing to save");
    }
    record("a", 31, {{6, [] { keyUp(31); }}}, 8);
    ASSERT_EQ(w.Takes.TakeCount(), 8);
    const int16_t tempo = Shared().Score.Tempo = 120;
    {
        ScopedFileDialogScript dialogs;
        dialogs.answer(dir_.filePath("no-such-folder/take.sng"));
        ui::ScopedMessageBoxRecorder boxes;
        w.CmdRecord_Click();
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_TRUE(boxes.calls()[0].text.contains("take.sng")) << boxes.calls()[0].text.toStdString();
    }
    EXPECT_EQ(w.Takes.TakeCount(), 8);
    EXPECT_EQ(Shared().Score.Tempo, tempo);
}

// Typed in the real dialog, with or without ".sng": the dialog asks about
// the file the take is saved to, and "No" keeps it byte for byte.
TEST_F(ComposeTab, TheSaveAsksBeforeReplacingTheFileItWrites) {
    const int no = ui::kMbResultNo, yes = ui::kMbResultYes;
    testing::CheckTypedSaves(
        {
            {"take", 0, "take.sng", no, nullptr},
            {"take.sng", 0, "take.sng", no, nullptr},
            {"take", 0, "take.sng", yes, "take.sng"},
            {"plain", 0, nullptr, no, "plain.sng"},
        },
        {{"take.sng", "old take"}, {"plain", "plain"}},
        [this](const QString& folder) {
            // A take that was not saved is saved on the next try.
            if (frmsynth().Takes.TakeCount() == 0) record("a", 31, {{6, [] { keyUp(31); }}}, 8);
            Shared().SaveFolder = folder;
            frmsynth().CmdRecord_Click();
        });
}

TEST_F(ComposeTab, ATakeOfMoreThan40000TicksIsSaved) {
    FrmSynth& w = frmsynth();
    record("a", 31, {{20000, [] { keyUp(31); }}, {20010, [] { keyDown("s", 20); }}}, 40500);
    ASSERT_EQ(w.Takes.TakeCount(), 40500);
    ScopedFileDialogScript dialogs;
    dialogs.answer(dir_.filePath("long.sng"));
    w.CmdRecord_Click();
    EXPECT_TRUE(QFile::exists(dir_.filePath("long.sng")));
    EXPECT_EQ(w.Takes.TakeCount(), 0);
}

TEST_F(ComposeTab, OnlyDraggingTheTempoSliderChangesTheTempo) {
    using ui::testing::Press;
    using ui::testing::Release;
    FrmSynth& w = frmsynth();
    w.SSTab1->SetTab(1);
    SharedState& s = Shared();
    s.Score.Tempo = 120;
    const QPoint end(w.LblTempo->width() - 1, 5);
    Press(w.LblTempo, end);
    Release(w.LblTempo, end);
    EXPECT_EQ(w.Text8->Text(), "500");
    EXPECT_EQ(s.Score.Tempo, 500);

    s.Score.Tempo = 120;
    Press(w.LblTempo, QPoint(2, 5), Qt::RightButton);
    Release(w.LblTempo, QPoint(2, 5), Qt::RightButton);
    EXPECT_EQ(w.Text8->Text(), "200");
    EXPECT_EQ(s.Score.Tempo, 120);

    // The pauses reset: "1" with the knob at the end of the track.
    Press(w.LblPauses, QPoint(2, 5), Qt::RightButton);
    Release(w.LblPauses, QPoint(2, 5), Qt::RightButton);
    EXPECT_EQ(w.Text11->Text(), "1");
    EXPECT_EQ(w.LblPausesPtr->Left() + w.LblPausesPtr->Width(), w.LblPauses->Left() + w.LblPauses->Width());
}

TEST_F(ComposeTab, ClosingTheWindowEndsTheWaitForTheFirstKey) {
    FrmSynth& w = frmsynth();
    QTimer::singleShot(0, [] { frmsynth().Unload(); });
    w.CmdRec_Click();  // returns: the close ended the wait
    EXPECT_EQ(w.Takes.TakeCount(), 0);
}

}  // namespace
}  // namespace zl
