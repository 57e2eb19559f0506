// The main window's song-file commands: the two readers' finish (tempo on the
// Setup toolbar, view and play position back to column 0, the percussion
// band), Save As with its filters and extension rule, the open command, and
// saves that replace a file whole or, when they fail, keep it and say so.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <sys/resource.h>

#include "support/midi_export_test_support.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "core/playback/score_file.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "support/score_file_test_support.h"
#include "support/unreadable_file.h"
#include "windows/shell/file_dialog.h"
#include "core/base/message_box.h"
#include "windows/tools/form3.h"
#include "support/fifo.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/midi_log.h"
#include "support/typed_save_dialog.h"

using namespace zl;
using namespace zl::testing;

namespace {

using zl::testing::FileSizeLimit;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test starts from a freshly loaded main window, an empty score and a
// known view.
class ScoreFileCommands : public ::testing::Test {
protected:
    void SetUp() override {
        SetEndProgramHandler([] {});
        UseMidiLog(logDir_.filePath("midi.log"), "1");
        settings::SaveSetting("Form3", "False");
        form1().ClearAll();
        SharedState& s = Shared();
        s.Score.Tempo = 100;
        s.Score.MeasureBeats = 4;
        s.Score.ChordTracksInUse = 0;
        s.Run.CurrentInstrument = 5;
        s.Main.ScoreFileName.clear();
        s.SaveFolder = dir_.path();
        s.OpenFolder = dir_.path();
        form3().TrackHide.ForRange(0, 12, [](int, ui::CheckBox& b) { b.SetValue(0); });
        settings::DeleteSetting("NumBytes");
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QTemporaryDir logDir_;  // apart, so the saves' folder holds only what they write
};

// A score file with a tempo, notes and, when asked, a percussion sound.
QByteArray songFile(int tempo, bool percussion) {
    ScoreModel m = MakeScore();
    m.Tempo = static_cast<int16_t>(tempo);
    PutNote(m, 1, 50, 3, 6, 33, 90);
    if (percussion) PutNote(m, 9, 0, 0, 0, 129, 100);
    return scorefile::WriteScore(m);
}

}  // namespace

TEST_F(ScoreFileCommands, OpenPoliFileShowsTheTempoAndReturnsTheViewToColumn0) {
    writeFile(path("song.sng"), songFile(77, true));
    MainWindowFields& m = Shared().Main;
    m.FirstVisibleColumn = 50;
    m.LastVisibleColumn = 89;
    m.InsertPosition = 30;
    form1().Beatbox->SetHeight(60);

    form1().OpenPoliFile(path("song.sng"));
    EXPECT_EQ(form3().TempoLabel->Caption(), "77");
    EXPECT_EQ(Shared().Score.Tempo, 77);
    EXPECT_EQ(m.FirstVisibleColumn, 0);
    EXPECT_EQ(m.LastVisibleColumn, m.VisibleColumns);
    EXPECT_EQ(m.InsertPosition, 0);
    EXPECT_EQ(m.Busy, 0);
    EXPECT_EQ(form1().Beatbox->Height(), scorefile::kPercussionBandHeight);
    EXPECT_EQ(Shared().Score.NoteArray.get(1, 3), 50);
    EXPECT_EQ(Shared().Score.VolumeArray.get(1, 4), 90);
    EXPECT_EQ(Shared().Run.CurrentInstrument, 5);
}

TEST_F(ScoreFileCommands, AfterAnOpenScrollBarRulerAndGridAllShowColumn0) {
    writeFile(path("song.sng"), songFile(90, false));
    Form1& w = form1();
    MainWindowFields& m = Shared().Main;
    w.HScroll1->SetValue(w.HScroll1->Min() + 200);  // the user scrolls on
    ASSERT_EQ(m.FirstVisibleColumn, 200);
    ASSERT_EQ(w.TopBar(0)->Caption(), "201");

    form1().OpenPoliFile(path("song.sng"));
    EXPECT_EQ(m.FirstVisibleColumn, 0);
    EXPECT_EQ(w.HScroll1->Value(), m.HalfVisibleColumns);
    EXPECT_EQ(w.TopBar(0)->Caption(), "1");
    EXPECT_EQ(w.TopBar(0)->Left(), 32);
}

TEST_F(ScoreFileCommands, WithoutPercussionTheBandKeepsItsHeight) {
    writeFile(path("song.sng"), songFile(90, false));
    form1().Beatbox->SetHeight(60);
    form1().OpenFile(path("song.sng"));
    EXPECT_EQ(form1().Beatbox->Height(), 60);
    EXPECT_EQ(Shared().Run.CurrentInstrument, 24);
    EXPECT_EQ(form3().TempoLabel->Caption(), "90");
}

TEST_F(ScoreFileCommands, AMissingFileEmptiesTheScoreAndKeepsTheTempo) {
    PutNote(Shared().Score, 0, 60, 0, 2, 24);
    Shared().Score.Tempo = 140;
    Shared().Main.FirstVisibleColumn = 12;
    form1().OpenFile(path("nothing-here.sng"));
    EXPECT_EQ(Shared().Score.NoteArray.get(0, 0), -1);
    EXPECT_EQ(Shared().Score.Tempo, 140);
    EXPECT_EQ(form3().TempoLabel->Caption(), "140");
    EXPECT_EQ(Shared().Run.CurrentInstrument, 24);
    EXPECT_EQ(Shared().Main.FirstVisibleColumn, 0);
}

TEST_F(ScoreFileCommands, SavingReplacesAnExistingFileWhole) {
    writeFile(path("old.sng"), QByteArray(200000, 'x'));
    PutNote(Shared().Score, 2, 70, 5, 9, 12, 99);
    Shared().Main.ScoreFileName = path("old.sng");
    form1().SaveScoreFile();
    EXPECT_EQ(ReadFileBytes(path("old.sng")), scorefile::WriteScore(Shared().Score));

    writeFile(path("old.mid"), QByteArray(200000, 'x'));
    Shared().Main.ScoreFileName = path("old.mid");
    form1().MidiFile();
    const QByteArray midi = ReadFileBytes(path("old.mid"));
    EXPECT_TRUE(midi.startsWith("MThd"));
    EXPECT_TRUE(SplitChunks(midi).ok);
}

TEST_F(ScoreFileCommands, AFailedSaveKeepsTheOldFileAndNamesItAndTheReasonInAMessage) {
    // A small song stays within the save file's 16 KiB buffer in both
    // formats, a large one goes beyond it; each meets a limit below its size.
    const struct {
        const char* song;
        bool large;
        rlim_t limit;
    } songs[] = {{"small", false, 100}, {"large", true, 4096}};
    for (const auto& song : songs) {
        form1().ClearAll();
        PutNote(Shared().Score, 0, 60, 0, 1, 24, 100);
        if (song.large)
            for (int t = 0; t < 13; ++t)
                for (int c = 2; c + 1 < Shared().Score.SongLength; c += 2) PutNote(Shared().Score, t, 40, c, c, t < 8 ? 1 : 128);
        for (const char* name : {"keep.sng", "keep.mid"}) {
            writeFile(path(name), "the old contents");
            Shared().Main.ScoreFileName = path(name);
            ui::ScopedMessageBoxRecorder boxes;
            {
                FileSizeLimit limit(song.limit);
                if (QString(name).endsWith(".sng"))
                    form1().SaveScoreFile();
                else
                    form1().MidiFile();
            }
            EXPECT_EQ(ReadFileBytes(path(name)), "the old contents") << song.song << ' ' << name;
            ASSERT_EQ(boxes.calls().size(), 1u) << song.song << ' ' << name;
            const QString text = boxes.calls()[0].text;
            EXPECT_TRUE(text.contains(path(name))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << text.toStdString();
            EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
            QFile::remove(path(name));
        }
    }
    // A folder that does not exist: no file, and the message names it.
    ui::ScopedMessageBoxRecorder boxes;
    Shared().Main.ScoreFileName = path("missing/folder/song.sng");
    form1().SaveScoreFile();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].text.contains("missing/folder/song.sng"));
}

TEST_F(ScoreFileCommands, TheExportSkipsHiddenTracksAndRemembersALargerBuffer) {
    PutNote(Shared().Score, 0, 60, 0, 1, 24, 100);
    PutNote(Shared().Score, 2, 60, 0, 5, 24, 100);
    form3().TrackHide(2)->SetValue(1);
    settings::SaveSetting("NumBytes", "50");
    Shared().Main.ScoreFileName = path("hidden.mid");
    form1().MidiFile();
    const MidiFileParts parts = SplitChunks(ReadFileBytes(path("hidden.mid")));
    ASSERT_TRUE(parts.ok);
    EXPECT_EQ(parts.tracks[3], Hex("24FF2F00"));  // L = 2 without the hidden track
    EXPECT_GT(settings::GetSetting("NumBytes").toInt(), 1000);

    // A setting that is not a size still exports.
    settings::SaveSetting("NumBytes", "lots");
    form1().MidiFile();
    EXPECT_TRUE(SplitChunks(ReadFileBytes(path("hidden.mid"))).ok);
}

// The file holds what Play would sound now, from the session's state: a
// drum track after Undo (its instrument cells hold a melodic program) keeps
// the drum key it was given, on channel 10, and a chord mark no chord type
// has sounds the chord intervals in force.
TEST_F(ScoreFileCommands, TheExportWritesWhatPlayWouldSoundAfterUndoAndForATypelessMark) {
    SharedState& s = Shared();
    PutNote(s.Score, 9, 20, 0, 0, 131, 100);
    form1().ChangeInstrument(131, 9);  // the drum chosen for the track: key 38
    PutNote(s.Score, 1, RowOfKey(60), 2, 3, 33, 100);
    form1().ClearEffects();
    ASSERT_EQ(s.Score.InstrumentArray.get(9, 0), s.Run.CurrentInstrument);
    s.Score.ChordArray.set(2, 2, 9);
    s.Run.ChordIntervals = {4, 7, 12};
    s.Main.ScoreFileName = path("undo.mid");
    form1().MidiFile();
    const MidiFileParts parts = SplitChunks(ReadFileBytes(path("undo.mid")));
    ASSERT_TRUE(parts.ok);
    const auto noteOns = [&](int track) {
        std::vector<std::pair<int, int>> out;
        for (const MidiEvent& e : ParseEvents(parts.tracks[static_cast<size_t>(track + 1)]))
            if ((e.status & 0xF0) == 0x90) out.emplace_back(e.status & 0x0F, e.a);
        return out;
    };
    EXPECT_EQ(noteOns(9), (std::vector<std::pair<int, int>>{{9, 38}}));
    EXPECT_EQ(noteOns(1), (std::vector<std::pair<int, int>>{{1, 60}, {1, 64}, {1, 67}, {1, 72}}));
}

TEST_F(ScoreFileCommands, SaveAsTheFilterDecidesTheFormatAndTheExtension) {
    PutNote(Shared().Score, 0, 60, 0, 1, 24, 100);
    const struct {
        const char* answer;
        int filter;
        const char* written;
        bool midi;
    } cases[] = {
        {"song", 1, "song.mid", true},        {"Song.SNG", 2, "Song.SNG", false},
        {"tune.mid", 2, "tune.mid.sng", false}, {"tune.sng", 1, "tune.sng.mid", true},
        {"Loud.MID", 1, "Loud.MID", true},
    };
    for (const auto& c : cases) {
        ScopedFileDialogScript script;
        script.answer(path(c.answer), c.filter);
        form1().mSaveAs_Click();
        ASSERT_EQ(script.requests().size(), 1u);
        const FileDialogRequest& r = script.requests()[0];
        EXPECT_EQ(r.kind, FileDialogKind::Save);
        EXPECT_EQ(r.filter, "Midi(*.mid)|*.mid|score(*.sng)|*.sng");
        EXPECT_EQ(r.title, "Save music file");
        EXPECT_EQ(r.initialFolder, Shared().SaveFolder);
        EXPECT_EQ(Shared().Main.ScoreFileName, path(c.written)) << c.answer;
        const QByteArray bytes = ReadFileBytes(path(c.written));
        if (c.midi) {
            EXPECT_TRUE(bytes.startsWith("MThd")) << c.answer;
        } else {
            EXPECT_EQ(bytes, scorefile::WriteScore(Shared().Score)) << c.answer;
        }
    }
}

// Typed in the real dialog, with or without the extension: the dialog asks
// about the file Save As writes (the name with the filter's extension), "No"
// keeps it byte for byte, and a free name is saved without a question even
// when a file of the typed name exists.
TEST_F(ScoreFileCommands, SaveAsAsksBeforeReplacingTheFileItWrites) {
    PutNote(Shared().Score, 0, 60, 0, 1, 24, 100);
    const int no = ui::kMbResultNo, yes = ui::kMbResultYes;
    CheckTypedSaves(
        {
            {"fx2", 2, "fx2.sng", no, nullptr},
            {"fx2.sng", 2, "fx2.sng", no, nullptr},
            {"my \"best\" song", 2, "my \"best\" song.sng", no, nullptr},
            {"fx2", 1, "fx2.mid", no, nullptr},
            {"fx2", 2, "fx2.sng", yes, "fx2.sng"},
            {"plain", 2, nullptr, no, "plain.sng"},
            {"tune.mid", 2, nullptr, no, "tune.mid.sng"},
        },
        {{"fx2.sng", "old score"}, {"fx2.mid", "old midi"}, {"my \"best\" song.sng", "old"}, {"plain", "plain"},
         {"tune.mid", "tune"}},
        [](const QString& folder) {
            Shared().SaveFolder = folder;
            form1().mSaveAs_Click();
        });
}

TEST_F(ScoreFileCommands, CancellingSaveAsChangesNothing) {
    Shared().Main.ScoreFileName = "before";
    ScopedFileDialogScript script;
    script.cancel();
    form1().Command34_Click();
    EXPECT_EQ(script.requests().size(), 1u);
    EXPECT_EQ(Shared().Main.ScoreFileName, "before");
    EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ScoreFileCommands, TheOpenCommandLoadsTheChosenScoreKeepingTheNamesCase) {
    writeFile(path("Mixed Case.sng"), songFile(66, false));
    ScopedFileDialogScript script;
    script.answer(path("Mixed Case.sng"));
    form1().Command33_Click();
    ASSERT_EQ(script.requests().size(), 1u);
    const FileDialogRequest& r = script.requests()[0];
    EXPECT_EQ(r.kind, FileDialogKind::Open);
    EXPECT_EQ(r.filter, "Score Files (*.sng) |*.sng|");
    EXPECT_EQ(r.title, "Open Score File");
    EXPECT_EQ(r.initialFolder, Shared().OpenFolder);
    EXPECT_EQ(Shared().Main.ScoreFileName, path("Mixed Case.sng"));
    EXPECT_EQ(Shared().Score.Tempo, 66);
    EXPECT_EQ(Shared().Score.NoteArray.get(1, 3), 50);
}

TEST_F(ScoreFileCommands, OpeningNothingOrAMissingFileLeavesTheScore) {
    PutNote(Shared().Score, 0, 60, 0, 2, 24);
    ScopedFileDialogScript script;
    script.cancel();
    script.answer(path("gone.sng"));
    form1().Command33_Click();
    form1().Command33_Click();
    EXPECT_EQ(script.requests().size(), 2u);
    EXPECT_EQ(Shared().Score.NoteArray.get(0, 0), 60);
}

// A FIFO chosen in Open is not opened (that would wait for a writer for
// good): the score stays and a message says why.
TEST_F(ScoreFileCommands, OpeningAFifoLeavesTheScoreAndSaysItIsNoRegularFile) {
    Fifo fifo("pipe.sng");
    ASSERT_TRUE(fifo.made());
    PutNote(Shared().Score, 0, 60, 0, 2, 24);
    ScopedFileDialogScript script;
    script.answer(fifo.path());
    ui::ScopedMessageBoxRecorder boxes;
    Fifo::Watch watch(fifo);
    form1().Command33_Click();
    EXPECT_FALSE(watch.Stop());  // nothing had to set the open free
    EXPECT_EQ(Shared().Score.NoteArray.get(0, 0), 60);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].text.contains("not a regular file"));
}

TEST_F(ScoreFileCommands, AnExistingFileThatCannotBeReadLeavesTheScoreAsItWas) {
    writeFile(path("locked.sng"), songFile(66, false));
    PutNote(Shared().Score, 0, 60, 0, 2, 24);
    Shared().Score.Tempo = 140;
    ScopedFileDialogScript script;
    script.answer(path("locked.sng"));
    {
        UnreadableFile locked(path("locked.sng"));
        if (!locked.effective()) GTEST_SKIP() << "the file stays readable here";
        form1().Command33_Click();
    }
    EXPECT_EQ(script.requests().size(), 1u);
    EXPECT_EQ(Shared().Score.NoteArray.get(0, 0), 60);
    EXPECT_EQ(Shared().Score.Tempo, 140);
}
