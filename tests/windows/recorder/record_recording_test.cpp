// Recording through the Recording toolbar on the silent output in real time
// (the capture hears the program's own mix, so no sound card is needed): a
// score recorded to its end in three formats (status line, log, the WAV's
// header, its length against the play's, no dropout inside a held note), a
// stop pressed mid-play, a file source whose player cannot start, and the
// Encode button on the recorded WAV.
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "core/recorder/mci_errors.h"
#include "core/recorder/mci_interpreter.h"
#include "core/score/shared_state.h"
#include "platform/audio/audio_bus.h"
#include "platform/files/data_folder.h"
#include "platform/system/clock.h"
#include "support/main_window_fixture.h"
#include "support/media_files.h"
#include "windows/main/form1.h"
#include "windows/recorder/record.h"
#include "support/silent_audio.h"
#include "support/midi_log.h"
#include "support/file_size_limit.h"

#include <memory>

namespace zl {
namespace {

struct Wav {
    int channels = 0, rate = 0, bits = 0, blockAlign = 0;
    uint32_t dataBytes = 0;
    QByteArray data;
    double Seconds() const { return blockAlign ? double(dataBytes) / blockAlign / rate : 0; }
    // The first channel's sample `i` scaled to -1..1.
    double Sample(qsizetype i) const {
        const char* p = data.constData() + i * blockAlign;
        return bits == 8 ? (uint8_t(p[0]) - 128) / 128.0 : qFromLittleEndian<int16_t>(p) / 32768.0;
    }
    qsizetype Frames() const { return blockAlign ? data.size() / blockAlign : 0; }
};

// Reads a WAV whose samples start right after a 44-byte header.
bool readWav(const QString& path, Wav& w) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.readAll();
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt " || b.mid(36, 4) != "data") return false;
    const auto u16 = [&](int o) { return qFromLittleEndian<uint16_t>(b.constData() + o); };
    const auto u32 = [&](int o) { return qFromLittleEndian<uint32_t>(b.constData() + o); };
    if (u16(20) != 1 || u32(16) != 16 || u32(4) != uint32_t(b.size() - 8)) return false;
    w.channels = u16(22);
    w.rate = int(u32(24));
    w.blockAlign = u16(32);
    w.bits = u16(34);
    w.dataBytes = u32(40);
    w.data = b.mid(44);
    return w.dataBytes == uint32_t(w.data.size()) && u32(28) == uint32_t(w.rate * w.blockAlign);
}

class RecordRecording : public testing::MainWindowTest {
protected:
    static void SetUpTestSuite() {
        zl::testing::StartSilentAudio();
    }
    static void TearDownTestSuite() {
        zl::testing::StopSilentAudio();
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        zl::testing::StopMidiLog();  // the built-in synthesizer: real sound into the mix
        settings::SaveSetting("Devices", "0");
        form1();
        SharedState& s = Shared();
        s.Run.LoopPlayback = 0;
        s.Run.PauseRequested = 0;
        s.Run.ShowPlayPosition = -1;
        s.Score.Tempo = 400;  // 0.0345 s a step
        form1().ClearAll();
        // One organ note held over 40 columns: a steady tone to look for dropouts in.
        s.Score.NoteArray.set(0, 0, 67);
        for (int c = 1; c < 40; ++c) s.Score.NoteArray.set(0, c, 1067);
        s.Score.InstrumentArray.set(0, 0, 19);
        Record& r = record();
        r.Now = [] { return QTime(12, 0, 0); };
        r.Text2->SetText(QString());
        r.Check2->SetValue(0);
        r.Check4->SetValue(0);
        r.Optsourcesng->SetValue(true);
        r.Erbox->Change = [this, &r] {
            statuses << r.Erbox->Caption();
            if (r.Erbox->Caption() == "Recording") clock.start();
            if (r.Erbox->Caption() == "Recording Stopped!" && playSeconds < 0) playSeconds = clock.elapsed() / 1000.0;
        };
    }
    void TearDown() override {
        record().Erbox->Change = nullptr;
        record().Unload();
        MainWindowTest::TearDown();
    }

    // Starts a recording and runs `action` once `ms` milliseconds are on
    // the capture's buffer (however slow the machine is to start the play),
    // or after 10 s at the latest; the milliseconds the recording took.
    qint64 recordUntil(qint64 ms, const std::function<void()>& action) {
        QElapsedTimer t;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QString length;
            const bool recorded = mci::SendString(QStringLiteral("status capture length"), &length) == 0 &&
                                  length.toLongLong() >= ms;
            if (recorded || t.elapsed() > 10000) {
                watch.stop();
                action();
            }
        });
        t.start();
        watch.start();
        record().CmdrecordSNG_Click();
        return t.elapsed();
    }

    QStringList statuses;
    QElapsedTimer clock;
    double playSeconds = -1;
};

TEST_F(RecordRecording, AScoreRecordsToItsEndInTheChosenFormatWithoutDropouts) {
    struct Row {
        int index, rate, channels, bits;
    };
    for (const Row row : {Row{3, 44100, 2, 16}, Row{0, 44100, 1, 8}, Row{4, 48000, 2, 16}}) {
        SCOPED_TRACE(row.index);
        Record& r = record();
        r.cbxFormat->SetListIndex(row.index);
        statuses.clear();
        r.Text2->SetText(QString());
        playSeconds = -1;
        r.CmdrecordSNG_Click();

        const QString wav = r.InputPath->Text();
        EXPECT_TRUE(wav.startsWith(datafolder::SongsFolder() + "/")) << wav.toStdString();
        EXPECT_EQ(r.Text6->Text(), wav);
        EXPECT_TRUE(testing::InOrder(statuses, {"Recording to a Temp file: \r\n" + wav, "Recording",
                                                "Recording Stopped!", "File Can be saved", "File was saved as " + wav,
                                                "Recording buffer Deleted! ", "Recording Closed ",
                                                "Recording Stopped!"}))
            << statuses.join(" | ").toStdString();
        const QString log = r.Text2->Text();
        const QStringList want = {"Started playing notes", "Recording Stopped!", "File Can be saved",
                                  "File was saved as " + wav, "Recording buffer Deleted! ", "Recording Closed "};
        qsizetype at = 0;
        for (const QString& entry : want) {
            at = log.indexOf("12:00:00", at);
            ASSERT_GE(at, 0) << log.toStdString();
            EXPECT_EQ(log.mid(at, log.indexOf("\r\n", at) - at).section("  ", 1), entry);
            ++at;
        }
        EXPECT_EQ(Shared().Run.RecordingActive, 0);
        EXPECT_TRUE(r.CmdrecordSNG->Visible());
        EXPECT_EQ(mci::TheInterpreter().OpenCount(), 0);

        Wav w;
        ASSERT_TRUE(readWav(wav, w)) << wav.toStdString();
        EXPECT_EQ(w.rate, row.rate);
        EXPECT_EQ(w.channels, row.channels);
        EXPECT_EQ(w.bits, row.bits);
        EXPECT_NEAR(w.Seconds(), playSeconds, 0.3);

        // The held note: from its first to its last audible sample no run of
        // near silence longer than 10 ms.
        const double audible = row.bits == 8 ? 2.5 / 128 : 0.002;
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < w.Frames(); ++i)
            if (std::abs(w.Sample(i)) > audible) {
                if (first < 0) first = i;
                last = i;
            }
        ASSERT_GE(first, 0) << "the recording is silent";
        EXPECT_GT(double(last - first) / w.rate, 1.0);
        qsizetype quiet = 0, longest = 0;
        // An organ tone crosses zero every few samples; a window of 2 ms
        // tells silence from a crossing.
        const qsizetype window = w.rate / 500;
        for (qsizetype i = first; i + window <= last; i += window) {
            double peak = 0;
            for (qsizetype k = i; k < i + window; ++k) peak = std::max(peak, std::abs(w.Sample(k)));
            quiet = peak > audible ? 0 : quiet + window;
            longest = std::max(longest, quiet);
        }
        EXPECT_LE(double(longest) / w.rate, 0.010);
    }
}

TEST_F(RecordRecording, StopRecordingMidPlayEndsThePlayAndSavesOnce) {
    Record& r = record();
    SharedState& s = Shared();
    for (int c = 40; c < 400; ++c) s.Score.NoteArray.set(0, c, 1067);  // 14 s, if nothing stopped it
    EXPECT_LT(recordUntil(500, [&r] { r.CmdStopRecording_Click(); }), 12000);
    EXPECT_EQ(statuses.count("File was saved as " + r.InputPath->Text()), 1);
    EXPECT_EQ(statuses.count("File Can be saved"), 1);
    Wav w;
    ASSERT_TRUE(readWav(r.InputPath->Text(), w));
    EXPECT_GT(w.Seconds(), 0.3);
    EXPECT_EQ(s.Run.RecordingActive, 0);
    EXPECT_EQ(mci::TheInterpreter().OpenCount(), 0);
}

TEST_F(RecordRecording, AFileRecordingStoppedByHandStopsThePlayerThenSavesOnce) {
    Record& r = record();
    const QString mid = dir_.filePath("song.mid");
    ASSERT_TRUE(mci::testing::WriteMidi(mid));
    r.Optsourcemid->SetValue(true);
    r.Text6->SetText(mid);
    r.PollWait = [&r](double) {
        clock::PumpMessages();
        if (r.Erbox->Caption() == "Playing") r.CmdStopRecording_Click();
    };
    r.CmdrecordSNG_Click();
    r.PollWait = nullptr;
    EXPECT_EQ(statuses.count("Music Stopped"), 1) << statuses.join(" | ").toStdString();
    EXPECT_EQ(r.Text2->Text().count("Recording Stopped!"), 2);  // both phases log their stop
    EXPECT_EQ(statuses.count("File was saved as " + r.InputPath->Text()), 1);
    EXPECT_TRUE(QFile::exists(r.InputPath->Text()));
    EXPECT_EQ(mci::TheInterpreter().OpenCount(), 0);
    EXPECT_TRUE(r.CmdrecordSNG->Visible());
}

TEST_F(RecordRecording, AFileThePlayerCannotStartCancelsTheRecording) {
    Record& r = record();
    SharedState& s = Shared();
    const QString mid = dir_.filePath("broken.mid");
    QFile f(mid);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a MIDI file");
    f.close();
    r.Optsourcemid->SetValue(true);
    r.Text6->SetText(mid);
    s.Run.ShowPlayPosition = -1;  // Check4 is 0: cleared while recording, back afterwards
    r.CmdrecordSNG_Click();
    EXPECT_EQ(r.Erbox->Caption(), "Recording Cancelled");
    EXPECT_FALSE(QFile::exists(r.InputPath->Text()));
    EXPECT_EQ(s.Run.RecordingActive, 0);
    EXPECT_EQ(s.Run.ShowPlayPosition, -1);
    EXPECT_EQ(mci::TheInterpreter().OpenCount(), 0);
    EXPECT_TRUE(r.CmdrecordSNG->Visible());
    EXPECT_FALSE(r.CmdStopRecording->Visible());
    EXPECT_EQ(r.Label8->Caption(), "");
}

TEST_F(RecordRecording, EncodeFileTurnsTheRecordingIntoAnMp3AndDeletesTheWav) {
    Record& r = record();
    r.CmdrecordSNG_Click();
    const QString wav = r.InputPath->Text();
    ASSERT_TRUE(QFile::exists(wav));
    r.Check3->SetValue(1);
    statuses.clear();
    r.Command20_Click();
    const QString mp3 = wav.left(wav.size() - 3) + "mp3";
    EXPECT_EQ(statuses.value(0), "Encoding in progress");
    EXPECT_EQ(r.Erbox->Caption(), "Finished Encoding " + wav);
    EXPECT_EQ(r.Text6->Text(), mp3);
    QFile m(mp3);
    ASSERT_TRUE(m.open(QIODevice::ReadOnly));
    const QByteArray head = m.read(2);
    EXPECT_EQ(uint8_t(head.size() > 0 ? head[0] : 0), 0xFF);  // a frame header, no tag in front
    EXPECT_EQ(uint8_t(head.size() > 1 ? head[1] : 0) & 0xE0, 0xE0);
    EXPECT_FALSE(QFile::exists(wav));
    EXPECT_EQ(r.Command20->Caption(), "Encode File");
    EXPECT_EQ(r.Status->Caption(), "");
}

// The take starts with the play, not before the main window has got ready
// for it (made slow here as a loaded machine makes it): between the start of
// the take and the first note lies the play's first step (0.0345 s here),
// never the preparation.
TEST_F(RecordRecording, TheFirstNoteFollowsTheStartOfTheTakeByOneStep) {
    Record& r = record();
    static constexpr double kPreparation = 0.8;
    r.Text2->Change = [&r] {
        if (r.Text2->Text().endsWith("Started playing notes\r\n"))  // a slow redraw before the play
            std::this_thread::sleep_for(std::chrono::duration<double>(kPreparation));
    };
    r.CmdrecordSNG_Click();
    r.Text2->Change = nullptr;
    Wav w;
    ASSERT_TRUE(readWav(r.InputPath->Text(), w));
    qsizetype first = -1;
    for (qsizetype i = 0; i < w.Frames() && first < 0; ++i)
        if (std::abs(w.Sample(i)) > 0.002) first = i;
    ASSERT_GE(first, 0) << "the recording is silent";
    // A take that began before the preparation would hold all of it first;
    // a late wake-up on a busy machine adds far less than that.
    const double leadIn = double(first) / w.rate;
    EXPECT_LT(leadIn, kPreparation) << "lead-in " << leadIn << " s";
}

// Closing the window while it records stops the recording and saves the
// take as Stop Recording would; nothing is encoded behind the closed window.
TEST_F(RecordRecording, ClosingTheWindowWhileRecordingSavesTheTake) {
    SharedState& s = Shared();
    for (int c = 40; c < 400; ++c) s.Score.NoteArray.set(0, c, 1067);  // 14 s, if nothing stopped it
    const QString mid = dir_.filePath("song.mid");
    ASSERT_TRUE(mci::testing::WriteMidi(mid));
    for (const bool file : {false, true}) {
        SCOPED_TRACE(file ? "a MIDI file" : "the score");
        Record& r = record();
        r.Erbox->Change = [this, &r] { statuses << r.Erbox->Caption(); };
        r.Check2->SetValue(1);
        r.Check3->SetValue(0);
        statuses.clear();
        if (file) {
            r.Optsourcemid->SetValue(true);
            r.Text6->SetText(mid);
        }
        EXPECT_LT(recordUntil(300, [&r] { r.imgTitleClose_Click(); }), 12000);
        EXPECT_FALSE(r.Loaded());
        const QString wav = r.InputPath->Text();
        EXPECT_EQ(statuses.count("File was saved as " + wav), 1) << statuses.join(" | ").toStdString();
        Wav w;
        ASSERT_TRUE(readWav(wav, w));
        EXPECT_GT(w.Seconds(), 0.2);
        EXPECT_FALSE(QFile::exists(wav.left(wav.size() - 3) + "mp3"));
        EXPECT_EQ(s.Run.RecordingActive, 0);
        EXPECT_EQ(mci::TheInterpreter().OpenCount(), 0);
        r.Erbox->Change = nullptr;
    }
}

// Sets an environment variable for one test and puts it back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// A double quote is a legal part of a folder's name: the take is saved in
// Songs as usual and encoded.
TEST_F(RecordRecording, ATakeIsSavedAndEncodedWhenTheDataFolderHoldsADoubleQuote) {
    const ScopedEnv data("XDG_DATA_HOME", dir_.filePath("my \"music\" data"));
    Record& r = record();
    r.Check2->SetValue(1);
    r.Check3->SetValue(0);
    r.CmdrecordSNG_Click();
    const QString wav = r.InputPath->Text();
    EXPECT_TRUE(wav.startsWith(dir_.filePath("my \"music\" data/zembrio-lumo/Songs/"))) << wav.toStdString();
    EXPECT_TRUE(statuses.contains("File was saved as " + wav)) << statuses.join(" | ").toStdString();
    Wav w;
    ASSERT_TRUE(readWav(wav, w));
    EXPECT_GT(w.Seconds(), 1.0);
    const QString mp3 = wav.left(wav.size() - 3) + "mp3";
    EXPECT_TRUE(statuses.contains("Finished Encoding " + wav)) << statuses.join(" | ").toStdString();
    EXPECT_EQ(r.Text6->Text(), mp3);
    EXPECT_GT(QFileInfo(mp3).size(), 0);
}

// The chosen name cannot be written: the take goes under another free
// recording name in Songs, and the status line and log say why.
TEST_F(RecordRecording, ATakeWhoseNameCannotBeWrittenIsSavedUnderAnother) {
    Record& r = record();
    const auto status = r.Erbox->Change;
    r.Erbox->Change = [&] {
        status();
        if (r.Erbox->Caption() == "Recording") QDir().mkpath(r.InputPath->Text());  // a folder in the way
    };
    r.CmdrecordSNG_Click();
    r.Erbox->Change = status;
    const QStringList saved = statuses.filter("File was saved as ");
    ASSERT_EQ(saved.size(), 1) << statuses.join(" | ").toStdString();
    const QString wav = saved[0].mid(QString("File was saved as ").size());
    EXPECT_EQ(r.Text6->Text(), wav);
    EXPECT_EQ(r.InputPath->Text(), wav);
    Wav w;
    ASSERT_TRUE(readWav(wav, w));
    EXPECT_GT(w.Seconds(), 1.0);
    const QStringList refused = statuses.filter("File was NOT saved as ");
    ASSERT_EQ(refused.size(), 1);
    // The device's text and the system's reason.
    EXPECT_TRUE(refused[0].endsWith(": " + mci::ErrorText(mci::kErrCannotWrite) + " (" +
                                    QString::fromLocal8Bit(std::strerror(EISDIR)) + ")"))
        << refused[0].toStdString();
    EXPECT_FALSE(refused[0].startsWith("File was NOT saved as " + wav + ": "));
    EXPECT_TRUE(r.Text2->Text().contains(refused[0]));
    EXPECT_TRUE(statuses.contains("Recording buffer Deleted! "));
    EXPECT_EQ(mci::TheInterpreter().OpenCount(), 0);
}

// Neither the chosen name nor any other in Songs can be written (the disk
// is full by the time the take is saved): the stop's status says so and
// why, nothing is encoded over it, and the take stays in its buffer, which
// the next start saves.
TEST_F(RecordRecording, ATakeThatCannotBeSavedAnywhereIsKeptAndTheStatusSaysWhy) {
    QTemporaryDir tmp;
    const ScopedEnv temp("TMPDIR", tmp.path());
    const auto wavs = [] { return QDir(datafolder::SongsFolder()).entryList({"*.wav"}, QDir::Files); };
    const QStringList before = wavs();
    Record& r = record();
    r.Check2->SetValue(1);  // an encode would hide the failure
    std::unique_ptr<zl::testing::FileSizeLimit> fullDisk;
    const auto status = r.Erbox->Change;
    r.Erbox->Change = [&] {
        status();
        // The capture has stopped: from here on no file grows.
        if (r.Erbox->Caption() == "Recording Stopped!" && !fullDisk)
            fullDisk = std::make_unique<zl::testing::FileSizeLimit>(1000);
    };
    r.CmdrecordSNG_Click();
    fullDisk.reset();
    r.Erbox->Change = status;

    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const QString last = r.Erbox->Caption();
    EXPECT_TRUE(last.startsWith("Recording Stopped! File was NOT saved in " + datafolder::SongsFolder() + ": "))
        << last.toStdString();
    EXPECT_TRUE(last.contains(reason)) << last.toStdString();
    EXPECT_TRUE(last.endsWith("The recording is kept and is saved at the next start.")) << last.toStdString();
    EXPECT_FALSE(statuses.contains("Recording buffer Deleted! "));
    EXPECT_TRUE(statuses.filter("Encoding").isEmpty()) << statuses.join(" | ").toStdString();
    EXPECT_EQ(wavs(), before) << statuses.join(" | ").toStdString();
    EXPECT_EQ(mci::TheInterpreter().OpenCount(), 0);

    r.Unload();
    SaveLeftRecordingsAtStart();
    QStringList saved = wavs();
    for (const QString& name : before) saved.removeOne(name);
    ASSERT_EQ(saved.size(), 1);
    Wav w;
    ASSERT_TRUE(readWav(QDir(datafolder::SongsFolder()).filePath(saved[0]), w));
    EXPECT_GT(w.Seconds(), 1.0);
}

// The recorder's start-up rule beside the buffer of a process that was
// killed while it recorded: the take is saved in Songs, the log says so, and
// nothing is left in the temporary folder.
TEST_F(RecordRecording, AtStartATakeLeftByAKilledRunIsSavedInSongs) {
    QTemporaryDir tmp;
    const ScopedEnv temp("TMPDIR", tmp.path());
    {
        QFile left(tmp.filePath("zembrio-capture-Xy12Zw"));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(QByteArray(176400, '\x11'));  // a second of the usual format
    }
    record().Unload();
    SaveLeftRecordingsAtStart();
    EXPECT_TRUE(QDir(tmp.path()).isEmpty(QDir::Files | QDir::Hidden));
    Record& r = record();
    const QString line = "A recording left unsaved by an earlier run was saved as " + datafolder::SongsFolder() + "/";
    ASSERT_TRUE(r.Text2->Text().contains("  " + line)) << r.Text2->Text().toStdString();
    const QString log = r.Text2->Text();
    const qsizetype at = log.indexOf(line) + line.size();
    const QString wav = datafolder::SongsFolder() + "/" + log.mid(at, log.indexOf("\r\n", at) - at);
    Wav w;
    ASSERT_TRUE(readWav(wav, w)) << wav.toStdString();
    EXPECT_EQ(w.rate, 44100);
    EXPECT_NEAR(w.Seconds(), 1.0, 0.001);
    EXPECT_EQ(r.Erbox->Caption(), line.chopped(1) + wav.mid(datafolder::SongsFolder().size()));
}

}  // namespace
}  // namespace zl
