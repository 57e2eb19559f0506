// The Recording toolbar's media player on real files, playing into the mix
// bus on the silent output paced faster than real time: the status line and
// the log entries of a play to the end and of a stop, the file choosers
// through scripted dialog answers, the poll's timer-driven wait, and "Save
// File As".
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/base/message_box.h"
#include "core/recorder/mci_errors.h"
#include "core/recorder/mci_interpreter.h"
#include "core/recorder/mp3_encode.h"
#include "core/score/shared_state.h"
#include "platform/audio/audio_bus.h"
#include "platform/media/wav_header.h"
#include "platform/ui/form_registry.h"
#include "support/media_files.h"
#include "windows/recorder/record.h"
#include "windows/shell/file_dialog.h"
#include "support/silent_audio.h"
#include "support/fifo.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/typed_save_dialog.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace zl {
namespace {

using zl::testing::ReadFileBytes;

using namespace mci::testing;

class RecordPlayer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        zl::testing::StartSilentAudio(8);
    }
    static void TearDownTestSuite() {
        zl::testing::StopSilentAudio();
    }
    void SetUp() override {
        Record& r = record();
        r.Now = [] { return QTime(12, 34, 56); };
        r.Erbox->Change = [this, &r] { statuses << r.Erbox->Caption(); };
    }
    void TearDown() override {
        Record& r = record();
        r.Erbox->Change = nullptr;
        r.Unload();
    }
    // The log's time stamp of 12:34:56, as the log writes it.
    QString Stamp() {
        record().Text2->SetText(QString());
        record().AppendLog(Record::LogEntry::Start);
        const QString line = record().Text2->Text();
        record().Text2->SetText(QString());
        return line.left(line.indexOf("  Started"));
    }

    QTemporaryDir dir;
    QStringList statuses;
};

// "Encode File" with "Delete WAV file" ticked on files named .wav that are
// no PCM WAVE: each is refused with the reason and stays as it was; a WAVE
// whose data size is 0 is what a take never finished holds, and stays.
TEST_F(RecordPlayer, EncodeFileRefusesAndKeepsWhatIsNotAPcmWave) {
    Record& r = record();
    r.Check3->SetValue(1);
    const QByteArray notWave[] = {
        QByteArray(),
        QByteArray("\x7f" "ELF\x02\x01\x01\0", 8) + QByteArray(3000, '\x90'),
        QByteArray("-1\r\n0\r\n").repeated(13) + " 100 \r\n",
        QByteArray(44, '\0') + QByteArray(20000, '\x33'),
    };
    const QString wav = dir.filePath("take.wav");
    for (const QByteArray& bytes : notWave) {
        ASSERT_TRUE(zl::testing::WriteFileBytes(wav, bytes));
        r.Text6->SetText(wav);
        r.Command20_Click();
        EXPECT_EQ(r.Erbox->Caption(), recorder::kNotWaveText);
        EXPECT_EQ(ReadFileBytes(wav), bytes);
        EXPECT_FALSE(QFile::exists(dir.filePath("take.mp3")));
        EXPECT_EQ(r.Command20->Caption(), "Encode File");
    }

    ASSERT_TRUE(zl::testing::WriteFileBytes(wav, wav::PcmHeader(44100, 2, 16, 0)));
    r.Text6->SetText(wav);
    r.Command20_Click();
    EXPECT_EQ(r.Erbox->Caption(), "Finished Encoding " + wav +
                                      ", but its header gives no length (a take never finished); the WAV file is kept.");
    EXPECT_TRUE(QFile::exists(wav));
}

// "Encode File" on a WAV of a rate below MP3's lowest: the status says the
// rate is not supported, nothing is written and the WAV stays, even with
// "Delete WAV file" ticked.
TEST_F(RecordPlayer, EncodeFileSaysARateIsNotSupported) {
    Record& r = record();
    r.Check3->SetValue(1);
    const QString wav = dir.filePath("slow.wav");
    QByteArray bytes = wav::PcmHeader(100, 2, 16, 4 * 300);
    bytes.append(QByteArray(4 * 300, '\x10'));
    ASSERT_TRUE(zl::testing::WriteFileBytes(wav, bytes));
    r.Text6->SetText(wav);
    r.Command20_Click();
    EXPECT_EQ(r.Erbox->Caption(),
              "The Source file's sample rate of 100 Hz is not supported: the MP3 encoder takes 8000 Hz or more.");
    EXPECT_EQ(ReadFileBytes(wav), bytes);
    EXPECT_FALSE(QFile::exists(dir.filePath("slow.mp3")));
    EXPECT_EQ(r.Command20->Caption(), "Encode File");
}

// "Encode File" with "Delete WAV file" ticked deletes the WAV only when
// every byte of it was read: one whose data chunk has an odd size (a byte
// after the last whole sample) finishes and goes; one whose MP3 name is a
// link to it is refused with the reason and kept byte for byte, the link
// left as it was.
TEST_F(RecordPlayer, EncodeFileDeletesOnlyAWavReadWholeAndNeverWritesOverIt) {
    Record& r = record();
    r.Check3->SetValue(1);
    QByteArray odd = wav::PcmHeader(44100, 2, 16, 4 * 22050 + 1);
    for (int i = 0; i < 4 * 22050; ++i) odd.append(static_cast<char>((i * 37) & 0x7F));
    odd.append('\x01');
    const QString wav = dir.filePath("odd.wav");
    ASSERT_TRUE(zl::testing::WriteFileBytes(wav, odd));
    r.Text6->SetText(wav);
    r.Command20_Click();
    EXPECT_EQ(r.Erbox->Caption(), "Finished Encoding " + wav);
    EXPECT_FALSE(QFile::exists(wav));
    EXPECT_TRUE(QFile::exists(dir.filePath("odd.mp3")));

    const QString take = dir.filePath("take.wav"), mp3 = dir.filePath("take.mp3");
    ASSERT_TRUE(zl::testing::WriteFileBytes(take, odd));
    ASSERT_TRUE(QFile::link("take.wav", mp3));
    ui::ScopedMessageBoxRecorder boxes;
    boxes.answer(ui::kMbResultYes);
    r.Text6->SetText(take);
    r.Command20_Click();
    EXPECT_EQ(r.Erbox->Caption(), "Encoding Cancelled: " + mp3 +
                                      " is the WAV file itself (a link or another name for it); the WAV file is kept.");
    EXPECT_TRUE(boxes.calls().empty()) << "refused before any question";
    EXPECT_EQ(ReadFileBytes(take), odd);
    EXPECT_EQ(QFileInfo(mp3).symLinkTarget(), take);
    EXPECT_EQ(r.Command20->Caption(), "Encode File");
}

// "Encode File" with "Delete WAV file" ticked, while something happens to
// the WAV between two chunks (the progress label's third change): the WAV
// goes only when the file at its name is the one read, unchanged, and every
// byte of it was read. Two takes joined into one file, another take saved
// over the name, sound appended and a stop all keep what the name holds,
// with the reason on the status line.
TEST_F(RecordPlayer, EncodeFileDeletesOnlyTheFileItReadWhole) {
    Record& r = record();
    r.Check3->SetValue(1);
    const QString wav = dir.filePath("take.wav"), other = dir.filePath("other.wav");
    const struct Case {
        const char* name;
        bool joined;                   // the WAV is two takes joined
        std::function<void()> during;  // at the third chunk
        QString status;                // the start of the status line; %1 the WAV
    } cases[] = {
        {"left alone", false, [] {}, "Finished Encoding %1"},
        {"two takes joined", true, [] {}, "Finished Encoding %1, but its last "},
        {"another take saved over the name", false,
         [&] { std::rename(QFile::encodeName(other).constData(), QFile::encodeName(wav).constData()); },
         "Finished Encoding %1, but another file took its name"},
        {"sound appended", false,
         [&] {
             QFile f(wav);
             if (f.open(QIODevice::Append)) f.write(QByteArray(17640, '\x05'));
         },
         "Finished Encoding %1, but it grew by 17640 bytes (0.1 seconds)"},
        {"stopped", false, [&] { r.Command20_Click(); }, "Encoding stopped: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWav(wav, 1500));
        ASSERT_TRUE(WriteWav(other, 700));
        if (c.joined) {
            ASSERT_TRUE(zl::testing::WriteFileBytes(wav, ReadFileBytes(wav) + ReadFileBytes(other)));
        }
        QFile::remove(dir.filePath("take.mp3"));
        const QByteArray otherBytes = ReadFileBytes(other);
        int changes = 0;
        r.Status->Change = [&] {
            if (++changes == 3) c.during();
        };
        r.Text6->SetText(wav);
        r.Command20_Click();
        r.Status->Change = nullptr;
        EXPECT_TRUE(r.Erbox->Caption().startsWith(c.status.arg(wav))) << r.Erbox->Caption().toStdString();
        EXPECT_EQ(QFile::exists(wav), c.status != "Finished Encoding %1");
        if (QString(c.name).startsWith("another")) {
            EXPECT_EQ(ReadFileBytes(wav), otherBytes) << "the take saved over the name stays whole";
        }
        EXPECT_TRUE(QFile::exists(dir.filePath("take.mp3")));
        EXPECT_EQ(r.Command20->Caption(), "Encode File");
    }
}

TEST_F(RecordPlayer, AWavPlaysToItsEndWithItsStatusAndLogEntries) {
    Record& r = record();
    const QString stamp = Stamp();
    EXPECT_TRUE(stamp.contains("34")) << stamp.toStdString();
    const QString wav = dir.filePath("three seconds.wav");
    ASSERT_TRUE(WriteWav(wav, 3000));
    r.DisableRecording();
    r.Text6->SetText(wav);
    r.Cmd2_Click(1);
    EXPECT_EQ(statuses, (QStringList{"File Opened", "Playing", "Music Stopped", "Music File closed."}));
    EXPECT_EQ(r.Text2->Text(), "File Opened\r\nPlaying\r\n" + stamp + "  Music Stopped\r\n\r\n" + stamp +
                                   "  Music File closed.\r\n\r\n");
    EXPECT_NEAR(r.PlayerLengthFrames, 3000, 50);
    EXPECT_EQ(r.PlayerFrameRate, 1000);
    EXPECT_EQ(r.PlayerStopped, -1);
    EXPECT_EQ(r.L2->Width(), 1);
    EXPECT_EQ(r.Status->Caption(), "");
    EXPECT_EQ(r.lblTime->Caption(), ":");
    EXPECT_TRUE(r.CmdrecordSNG->Visible());  // the close puts the controls back to idle
    EXPECT_FALSE(mci::TheInterpreter().IsOpen("audiomp3"));
}

// Play on a FIFO named in the file box: nothing waits for a writer, and the
// status says the file cannot be opened.
TEST_F(RecordPlayer, PlayOnAFifoSaysItCannotOpenIt) {
    zl::testing::Fifo fifo("pipe.wav");
    ASSERT_TRUE(fifo.made());
    Record& r = record();
    r.Text6->SetText(fifo.path());
    zl::testing::Fifo::Watch watch(fifo);
    r.Cmd2_Click(1);
    EXPECT_FALSE(watch.Stop());
    EXPECT_EQ(r.Erbox->Caption(), "Error: Can't open this file. Try another file.");
}

// Play on a folder whose name looks like a media file's: the status says it
// cannot be opened, as for a FIFO, instead of keeping what it said before.
TEST_F(RecordPlayer, PlayOnAFolderSaysItCannotOpenIt) {
    Record& r = record();
    for (const char* name : {"x.wav", "x.mp3", "x.mid", "x.sng"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
        r.Erbox->SetCaption("Music Stopped");
        r.Text6->SetText(dir.filePath(name));
        r.Cmd2_Click(1);
        EXPECT_EQ(r.Erbox->Caption(), "Error: Can't open this file. Try another file.");
        EXPECT_FALSE(mci::TheInterpreter().IsOpen("audiomp3"));
    }
}

// Play on a file that begins like a MIDI file but is longer than any real
// one (a sparse file, which was read whole and took the program down): it is
// refused unread, and the status ends on the play's failure.
TEST_F(RecordPlayer, PlayOnAMidiFileTooLongToPlaySaysItCannotPlayIt) {
    const QString path = dir.filePath("long.mid");
    ASSERT_TRUE(WriteMidi(path));
    QFile f(path);
    if (!f.resize(int64_t(40) << 30)) GTEST_SKIP() << "no sparse file of 40 GB here";
    Record& r = record();
    r.Text6->SetText(path);
    r.Cmd2_Click(1);
    EXPECT_EQ(statuses, (QStringList{"Error: Can't open this file. Try another file.",
                                     "Error: Can't play this file. Try another file."}));
    EXPECT_FALSE(mci::TheInterpreter().IsOpen("audiomp3"));
}

TEST_F(RecordPlayer, StopWithNothingOpenLogsItsTwoEntries) {
    Record& r = record();
    const QString stamp = Stamp();
    r.DisableRecording();
    r.Cmd2_Click(3);
    EXPECT_EQ(r.Text2->Text(), stamp + "  Music File was previously stopped.\r\n\r\n" + stamp +
                                   "  Music File was previously closed.\r\n\r\n");
    EXPECT_TRUE(r.CmdrecordSNG->Visible());
    EXPECT_TRUE(r.Command20->Enabled());
}

TEST_F(RecordPlayer, AnMp3AndAMidiFilePlayToTheirEnds) {
    Record& r = record();
    const struct {
        QString name;
        int ms;
        bool (*write)(const QString&, int);
    } files[] = {{"tone.mp3", 2000, [](const QString& p, int ms) { return WriteMp3(p, ms); }},
                 {"tune.mid", 1500, [](const QString& p, int) { return WriteMidi(p); }}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name.toStdString());
        const QString path = dir.filePath(f.name);
        ASSERT_TRUE(f.write(path, f.ms));
        statuses.clear();
        r.Text6->SetText(path);
        r.Cmd2_Click(1);
        EXPECT_NEAR(r.PlayerLengthFrames, f.ms, 50);
        EXPECT_EQ(statuses, (QStringList{"File Opened", "Playing", "Music Stopped", "Music File closed."}));
    }
}

TEST_F(RecordPlayer, TheHeaderProbeShowsAnMp3sValuesAndStopClearsThem) {
    Record& r = record();
    const QString mp3 = dir.filePath("probe.mp3");
    ASSERT_TRUE(WriteMp3(mp3, 500));
    QStringList rates;
    r.lblKhz->Change = [&] { rates << r.lblKhz->Caption(); };
    r.Text6->SetText(mp3);
    r.Cmd2_Click(1);
    r.lblKhz->Change = nullptr;
    ASSERT_FALSE(rates.isEmpty());
    EXPECT_EQ(rates.first(), "44");
    EXPECT_EQ(r.lblKhz->Caption(), "");
}

TEST_F(RecordPlayer, ThePollWaitsOnATimerSoAStopRunsInsideIt) {
    Record& r = record();
    const QString stamp = Stamp();
    const QString wav = dir.filePath("long.wav");
    ASSERT_TRUE(WriteWav(wav, 60000));
    r.Text6->SetText(wav);
    bool stopped = false;
    QTimer::singleShot(200, [&] {
        r.Cmd2_Click(3);
        stopped = true;
    });
    r.Cmd2_Click(1);
    EXPECT_TRUE(stopped);
    // The stop closed the device inside the poll; the next pass found it
    // gone and logged the status line once more.
    EXPECT_EQ(statuses, (QStringList{"File Opened", "Playing", "Music Stopped", "Music File closed."}));
    EXPECT_EQ(r.Text2->Text(), "File Opened\r\nPlaying\r\n" + stamp + "  Music Stopped\r\n\r\n" + stamp +
                                   "  Music File closed.\r\n\r\n" + stamp + "  Music File closed.\r\n\r\n");
}

TEST_F(RecordPlayer, PauseWithNothingPlaying) {
    Record& r = record();
    Shared().Run.PauseRequested = 0;
    r.Cmd2_Click(2);
    EXPECT_EQ(r.Erbox->Caption(), "Playing");
    EXPECT_EQ(Shared().Run.PauseRequested, -1);
    r.Erbox->SetCaption("before");
    r.Cmd2_Click(2);
    EXPECT_EQ(r.Erbox->Caption(), "before");  // a failed resume changes nothing
    EXPECT_EQ(Shared().Run.PauseRequested, 0);
}

TEST_F(RecordPlayer, AFileWhoseNameHoldsDoubleQuotesPlaysLikeAnyOther) {
    Record& r = record();
    const QString odd = dir.filePath("my \"best\" take.wav");
    ASSERT_TRUE(WriteWav(odd, 200));
    r.Text6->SetText(odd);
    r.Cmd2_Click(1);
    EXPECT_EQ(statuses, (QStringList{"File Opened", "Playing", "Music Stopped", "Music File closed."}));
    EXPECT_FALSE(mci::TheInterpreter().IsOpen("audiomp3"));
    // A name no command can carry is still refused, and says why.
    statuses.clear();
    const QString broken = dir.filePath("two\nlines.wav");
    ASSERT_TRUE(WriteWav(broken, 200));
    r.Text6->SetText(broken);
    r.Cmd2_Click(1);
    EXPECT_EQ(statuses.value(0), mci::ErrorText(mci::kErrBadFileName));
}

TEST_F(RecordPlayer, TheFileChoosersAskWithTheirFiltersAndSelectTheSource) {
    Record& r = record();
    ScopedFileDialogScript dialogs;
    const QString wav = dir.filePath("song.wav");
    const QString mid = dir.filePath("tune.mid");
    dialogs.answer(wav);
    dialogs.cancel();
    dialogs.answer(mid);
    dialogs.answer(mid);
    r.Optsourcesng->SetValue(true);
    r.Cmd2_Click(0);
    EXPECT_EQ(r.Text6->Text(), wav);
    EXPECT_TRUE(r.Optsourcemid->Value());
    r.Optsourcesng->SetValue(true);
    r.Cmd2_Click(0);  // cancelled: the file box keeps its file
    EXPECT_EQ(r.Text6->Text(), wav);
    EXPECT_TRUE(r.Optsourcesng->Value());
    r.OpenMidiFileDialog();
    EXPECT_EQ(r.Text6->Text(), mid);
    r.Optsourcesng->SetValue(true);
    r.Text6->SetText(wav);
    r.C4_Click();
    EXPECT_TRUE(r.Optsourcemid->Value());
    ASSERT_EQ(dialogs.requests().size(), 4u);
    const FileDialogRequest& open = dialogs.requests()[0];
    EXPECT_EQ(open.kind, FileDialogKind::Open);
    EXPECT_EQ(open.filter, "Midi, score, wav, mp3(*.sng;*.mid;*.wav;*mp3)|*.sng;*.mid;*.wav;*mp3");
    EXPECT_EQ(open.title, "Open File");
    EXPECT_EQ(open.initialFolder, Shared().SongsFolder);
    EXPECT_EQ(open.owner, &r);
    EXPECT_EQ(dialogs.requests()[2].filter, "Midi(*.mid)|*.mid");
    EXPECT_EQ(dialogs.requests()[2].title, "Open MIDI File");
}

// Typed in the real dialog, with or without the extension, or with another
// one: the dialog asks about the file the source is saved as (the name with
// the source's extension), and "No" keeps it byte for byte.
TEST_F(RecordPlayer, SaveFileAsAsksBeforeReplacingTheFileItWrites) {
    const int no = ui::kMbResultNo, yes = ui::kMbResultYes;
    zl::testing::CheckTypedSaves(
        {
            {"@/other", 0, "other.wav", no, nullptr},
            {"@/other.wav", 0, "other.wav", no, nullptr},
            {"@/other.mp3", 0, "other.wav", no, nullptr},
            {"@/other.mp3", 0, "other.wav", yes, "other.wav"},
            {"@/plain", 0, nullptr, no, "plain.wav"},
        },
        {{"other.wav", "old other"}, {"plain", "plain"}},
        [this](const QString&) {
            ASSERT_TRUE(QDir().mkpath(dir.filePath("a")));
            const QString source = dir.filePath("a/song.wav");
            ASSERT_TRUE(zl::testing::WriteFileBytes(source, "RIFF sound of song.wav"));
            record().RenameFile2(source);
        });
}

// Encode File when the WAV's own MP3 name is taken and the user picks
// another: typed with or without ".mp3", the dialog asks about the MP3 that
// will be written, and "No" keeps it byte for byte.
TEST_F(RecordPlayer, EncodeFileAsksBeforeReplacingTheMp3ItWrites) {
    const QString wav = dir.filePath("rec.wav");
    ASSERT_TRUE(WriteWav(wav, 200));
    const int no = ui::kMbResultNo, yes = ui::kMbResultYes;
    zl::testing::CheckTypedSaves(
        {
            {"@/other", 0, "other.mp3", no, nullptr},
            {"@/other.mp3", 0, "other.mp3", no, nullptr},
            {"@/other", 0, "other.mp3", yes, "other.mp3"},
            {"@/plain", 0, nullptr, no, "plain.mp3"},
        },
        {{"rec.wav", ReadFileBytes(wav)}, {"rec.mp3", "old rec"}, {"other.mp3", "old other"}, {"plain", "plain"}},
        [](const QString& folder) {
            Record& r = record();
            r.Check3->SetValue(0);
            r.Text6->SetText(folder + "/rec.wav");
            r.Command20_Click();
        },
        {no});  // not over rec.mp3: the dialog comes up
}

class SaveFileAs : public RecordPlayer {
protected:
    // A source file with the given name in a folder of its own.
    QString Source(const QString& folder, const QString& name) {
        QDir().mkpath(dir.filePath(folder));
        const QString path = dir.filePath(folder + "/" + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF sound of " + name.toUtf8());
        return path;
    }
    ScopedFileDialogScript dialogs;
    ui::ScopedMessageBoxRecorder boxes;
};

TEST_F(SaveFileAs, MovesTheFileUnderTheSettledName) {
    Record& r = record();
    const struct {
        const char* chosen;  // in folder b
        const char* settled;
    } cases[] = {{"new", "new.wav"},       {"NEW.MP3", "NEW.wav"},
                 {"take.WAV", "take.WAV"}, {"x.y.z", "x.y.wav"},
                 {"my \"best\" take", "my \"best\" take.wav"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString source = Source("a", "song.wav");
        const QByteArray bytes = ReadFileBytes(source);
        QDir().mkpath(dir.filePath("b"));
        dialogs.answer(dir.filePath(QString("b/") + c.chosen));
        r.Text6->SetText(source);
        r.Cmd2_Click(4);
        const QString target = dir.filePath(QString("b/") + c.settled);
        EXPECT_EQ(r.Erbox->Caption(), QString("song.wav has been saved as ") + c.settled);
        EXPECT_EQ(ReadFileBytes(target), bytes);
        EXPECT_FALSE(QFile::exists(source));
        EXPECT_EQ(r.Text6->Text(), target);
    }
    const FileDialogRequest& asked = dialogs.requests()[0];
    EXPECT_EQ(asked.kind, FileDialogKind::SaveWithName);
    EXPECT_EQ(asked.filter, "Wave Audio (*.wav)|*.wav");
    EXPECT_EQ(asked.title, "Save As");
    EXPECT_EQ(asked.defaultName, "song.wav");
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(SaveFileAs, AFolderWithADotKeepsItsName) {
    Record& r = record();
    const QString source = Source(".local/share/my.songs", "song.mid");
    dialogs.answer(dir.filePath(".local/share/my.songs/renamed"));
    r.RenameFile2(source);
    EXPECT_EQ(r.Erbox->Caption(), "song.mid has been saved as renamed.mid");
    EXPECT_TRUE(QFile::exists(dir.filePath(".local/share/my.songs/renamed.mid")));
}

TEST_F(SaveFileAs, TheSourcesOwnNameIsRefusedAndNothingChanges) {
    Record& r = record();
    const QString source = Source("a", "song.wav");
    dialogs.answer(source);
    dialogs.answer(dir.filePath("a/song.MP3"));  // settles to the source too
    for (int i = 0; i < 2; ++i) {
        r.RenameFile2(source);
        EXPECT_EQ(r.Erbox->Caption(), "Can't rename as song.wav");
        EXPECT_TRUE(QFile::exists(source));
    }
}

TEST_F(SaveFileAs, CancelMissingSourcesAndFailedMoves) {
    Record& r = record();
    r.RenameFile2(dir.filePath("absent.wav"));
    EXPECT_EQ(r.Erbox->Caption(), "Invalid source file");
    r.RenameFile2("");
    EXPECT_EQ(r.Erbox->Caption(), "Invalid source file");
    const QString source = Source("a", "song.wav");
    dialogs.cancel();
    r.RenameFile2(source);
    EXPECT_EQ(r.Erbox->Caption(), "Cancelled");
    // A folder that does not exist: the move fails, says so, and the source stays.
    dialogs.answer(dir.filePath("nowhere/new.wav"));
    r.RenameFile2(source);
    EXPECT_TRUE(r.Erbox->Caption().startsWith("Can't save song.wav as new.wav: ")) << r.Erbox->Caption().toStdString();
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(r.Text6->Text(), source);
}

// A move to another file system is a copy; onto a full disk it names the
// system's reason, and both files stay as they were.
TEST_F(SaveFileAs, AMoveOntoAFullDiskOfAnotherFileSystemSaysWhy) {
    QTemporaryDir other(QStringLiteral("/dev/shm/zl-move-XXXXXX"));
    struct stat here, there;
    if (!other.isValid() || ::stat(QFile::encodeName(dir.path()).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    Record& r = record();
    const QString source = other.filePath("rec.wav");
    ASSERT_TRUE(zl::testing::WriteFileBytes(source, QByteArray(200000, 'r')));
    const QString target = dir.filePath("rec.wav");
    ASSERT_TRUE(zl::testing::WriteFileBytes(target, "old"));
    dialogs.answer(target);
    {
        zl::testing::FileSizeLimit limit(50000);
        r.RenameFile2(source);
    }
    EXPECT_EQ(r.Erbox->Caption(), "Can't save rec.wav as rec.wav: " + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(ReadFileBytes(source).size(), 200000);
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rec.wav"});
}

}  // namespace
}  // namespace zl
