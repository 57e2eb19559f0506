// Which file is encoded into which: the file box's checks, the MP3 name
// beside the WAV and the questions when it is taken, and what the status
// line and the file box show afterwards.
#include "mp3_test_support.h"

#include "core/base/message_box.h"
#include "core/recorder/mp3_naming.h"
#include "core/recorder/mp3_settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zl::recorder;
namespace ui = zl::ui;

namespace {

void Touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

TEST(CheckEncodeSource, BadSourcesAreNamed) {
    QTemporaryDir dir;
    zl::testing::WriteToneWav(dir.filePath("a.WAV"), 44100, 2, 16, 0.01, 441.0);
    Touch(dir.filePath("b.mp3"));
    Touch(dir.filePath("c.wav"), "not a wave");
    zl::testing::WriteToneWav(dir.filePath("slow.wav"), 7999, 1, 16, 0.5, 100.0);
    zl::testing::WriteToneWav(dir.filePath("lowest.wav"), 8000, 1, 16, 0.5, 100.0);
    // 32-bit PCM in the extensible format chunk, as sox writes it, and
    // 32-bit floating point.
    Touch(dir.filePath("pcm32.wav"), zl::testing::ExtensibleHeader(44100, 2, 32, 800) + QByteArray(800, '\1'));
    Touch(dir.filePath("float.wav"), zl::testing::ExtensibleHeader(44100, 2, 32, 800, 3) + QByteArray(800, '\1'));
    struct Case {
        const char* name;
        QString text;
        QString path, error;
    };
    const Case cases[] = {
        {"empty: nothing to do", "  ", "", ""},
        {"missing file: name emptied", dir.filePath("none.wav"), "",
         "The Source file is not a Wave file, or does not exist."},
        {"an MP3", dir.filePath("b.mp3"), dir.filePath("b.mp3"), "The Source file is not a Wave file."},
        {"a .wav that is no PCM WAVE", dir.filePath("c.wav"), dir.filePath("c.wav"), kNotWaveText},
        {"a WAV, any case, trimmed", " " + dir.filePath("a.WAV") + " ", dir.filePath("a.WAV"), ""},
        {"a WAV of a rate below MP3's lowest", dir.filePath("slow.wav"), dir.filePath("slow.wav"),
         "The Source file's sample rate of 7999 Hz is not supported: the MP3 encoder takes 8000 Hz or more."},
        {"a WAV of MP3's lowest rate", dir.filePath("lowest.wav"), dir.filePath("lowest.wav"), ""},
        {"a 32-bit PCM WAV", dir.filePath("pcm32.wav"), dir.filePath("pcm32.wav"), ""},
        {"a floating-point WAV", dir.filePath("float.wav"), dir.filePath("float.wav"),
         "The Source file holds 32-bit floating-point samples: the MP3 encoder takes PCM samples only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EncodeSource s = CheckEncodeSource(c.text);
        EXPECT_EQ(s.path, c.path);
        EXPECT_EQ(s.error, c.error);
    }
}

TEST(ChooseMp3Name, QuestionsAndAnswers) {
    QTemporaryDir dir;
    const QString wav = dir.filePath("take.wav");
    const QString mp3 = dir.filePath("take.mp3");
    struct Case {
        const char* name;
        bool mp3Exists;
        int answer;        // to the replace question
        QString dialog;    // what the save dialog returns
        QString path, status;
        bool oldMp3Kept;
    };
    const Case cases[] = {
        {"free name", false, 0, "", mp3, "", false},
        // Replaced only by the finished encoding, never before it.
        {"taken, Yes: kept for the encoding to replace", true, ui::kMbResultYes, "", mp3, "", true},
        {"taken, No, dialog cancelled", true, ui::kMbResultNo, "", "", "Encoding Cancelled ", true},
        {"taken, No, name without extension", true, ui::kMbResultNo, "/music/song", "/music/song.mp3", "", true},
        {"taken, No, name in capitals", true, ui::kMbResultNo, "/music/SONG.MP3", "/music/SONG.MP3", "", true},
        {"taken, No, name not ending in .mp3", true, ui::kMbResultNo, "/music/song.mp3.bak", "",
         "Error in File name selection. Try another file name.", true},
        {"dialog text cut at NUL", true, ui::kMbResultNo, QString("/music/a.mp3") + QChar(0) + "junk",
         "/music/a.mp3", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(mp3);
        if (c.mp3Exists) Touch(mp3, "old");
        ui::ScopedMessageBoxRecorder boxes;
        boxes.answer(c.answer);
        int dialogs = 0;
        const Mp3Name name = ChooseMp3Name(wav, [&] {
            ++dialogs;
            return c.dialog;
        });
        EXPECT_EQ(name.path, c.path);
        EXPECT_EQ(name.status, c.status);
        EXPECT_EQ(QFileInfo::exists(mp3), c.oldMp3Kept);
        EXPECT_EQ(boxes.calls().size(), c.mp3Exists ? 1u : 0u);
        EXPECT_EQ(dialogs, c.answer == ui::kMbResultNo ? 1 : 0);
        if (!boxes.calls().empty()) {
            EXPECT_EQ(boxes.calls()[0].text, mp3 + " already exists. Do you want to replace the file?");
            EXPECT_EQ(boxes.calls()[0].style, ui::kMbYesNo + ui::kMbQuestion);
            EXPECT_EQ(boxes.calls()[0].title, "Zembrio Lumo");
        }
    }
}

// A second encode of the same WAV asks; the name picked in the dialog is
// the one written and the one the file box then shows.
TEST(EncodeToMp3, SecondEncodeAsksAndNamesTheFileWritten) {
    QTemporaryDir dir;
    const QString wav = dir.filePath("take.wav");
    zl::testing::WriteToneWav(wav, 44100, 2, 16, 0.3, 441.0);
    EncodeRequest req{wav, "", 9, "128"};
    EncodeIo io;
    ui::ScopedMessageBoxRecorder boxes;

    EncodeToMp3Result first = EncodeToMp3(req, io, {});
    EXPECT_EQ(first.outcome.end, EncodeEnd::Finished);
    EXPECT_EQ(first.status, "Finished Encoding " + wav);
    EXPECT_EQ(first.fileBoxText, dir.filePath("take.mp3"));
    EXPECT_TRUE(boxes.calls().empty());

    boxes.answer(ui::kMbResultNo);
    const QString other = dir.filePath("other");
    Touch(other + ".mp3", "an old file the user chose to replace");
    EncodeToMp3Result second = EncodeToMp3(req, io, [&] { return other; });
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(second.outcome.end, EncodeEnd::Finished);
    EXPECT_EQ(second.fileBoxText, other + ".mp3");
    const auto frames = [&] {
        QFile f(other + ".mp3");
        f.open(QIODevice::ReadOnly);
        return zl::testing::WalkMp3(f.readAll());
    }();
    ASSERT_TRUE(frames.has_value()) << "the old file's bytes survived";
    EXPECT_TRUE(frames->endsOnFrame);

    // A run the library refuses: the status names the MP3, the file box
    // keeps the WAV.
    zl::testing::WriteToneWav(dir.filePath("raw.wav"), 44100, 2, 16, 0.1, 441.0);
    req.wavPath = dir.filePath("raw.wav");
    io.stream.init = [](const zl::lame::BE_CONFIG*, uint32_t*, uint32_t*, zl::lame::HBE_STREAM*) -> uint32_t {
        return zl::lame::BE_ERR_INVALID_FORMAT;
    };
    const EncodeToMp3Result refused = EncodeToMp3(req, io, {});
    EXPECT_EQ(refused.outcome.end, EncodeEnd::Refused);
    EXPECT_EQ(refused.status, "Encoding Cancelled " + dir.filePath("raw.mp3"));
    EXPECT_EQ(refused.fileBoxText, req.wavPath);

    // A file that is not PCM WAVE: said so, nothing written.
    Touch(dir.filePath("text.wav"), "-1,-1,-1\r\n");
    req.wavPath = dir.filePath("text.wav");
    const EncodeToMp3Result notWave = EncodeToMp3(req, io, {});
    EXPECT_EQ(notWave.outcome.end, EncodeEnd::NotWave);
    EXPECT_EQ(notWave.status, kNotWaveText);
    EXPECT_EQ(notWave.fileBoxText, req.wavPath);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("text.mp3")));
}

// An MP3 name the system will not let this user write (a read-only file,
// reached through Yes to the replace question or picked in the save dialog)
// is refused in the system's words, never as a cancel; the file keeps its
// bytes and no scratch file is left. Root may write any file, so the test
// acts as an ordinary user there (the file-system user "nobody").
TEST(EncodeToMp3, AFileTheSystemRefusesIsNamedWithItsReason) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString wav = dir.filePath("take.wav");
    zl::testing::WriteToneWav(wav, 44100, 2, 16, 0.2, 441.0);
    const QString taken = dir.filePath("take.mp3");
    const QString locked = dir.filePath("locked.mp3");
    for (const QString& path : {taken, locked}) {
        Touch(path, "an old file kept read-only");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    }
    const QString refused = QString::fromLocal8Bit(std::strerror(EACCES));
    struct Case {
        const char* name;
        int answer;      // to the replace question
        QString dialog;  // what the save dialog returns
        QString mp3;     // the file refused
    };
    const Case cases[] = {
        {"Yes to replacing the derived name", ui::kMbResultYes, "", taken},
        {"No, the read-only file picked in the dialog", ui::kMbResultNo, locked, locked},
        {"No, the derived name picked again", ui::kMbResultNo, taken, taken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScopedMessageBoxRecorder boxes;
        boxes.answer(c.answer);
        EncodeIo io;
        const bool asNobody = ::geteuid() == 0;
        const uid_t previous = asNobody ? static_cast<uid_t>(::setfsuid(65534)) : 0;
        const EncodeToMp3Result r = EncodeToMp3(EncodeRequest{wav, "", 9, "128"}, io, [&] { return c.dialog; });
        if (asNobody) ::setfsuid(previous);
        EXPECT_EQ(r.outcome.end, EncodeEnd::Refused);
        EXPECT_EQ(r.status, "Encoding failed: the MP3 file " + c.mp3 + " could not be written: " + refused);
        EXPECT_EQ(r.fileBoxText, wav);
        for (const QString& path : {taken, locked}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "an old file kept read-only");
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"locked.mp3", "take.mp3", "take.wav"}));
    }
}

// An MP3 name that leads to the WAV itself, whatever link or path leads
// there, is refused before anything is written, with the reason on the
// status line: the WAV keeps its bytes and its name, the link stays a link,
// and no scratch file is left.
TEST(EncodeToMp3, ANameThatLeadsToTheWavItselfIsRefused) {
    struct Case {
        const char* name;
        // Makes the files in `folder`; returns the WAV's path (the file box's
        // text).
        std::function<QString(const QString& folder)> make;
        int answer;      // to the replace question
        QString dialog;  // what the save dialog returns, in the folder
        QString refused; // the MP3 name refused, in the folder
    };
    const auto link = [](const QString& target, const QString& name) {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0;
    };
    const QByteArray wavBytes = [] {
        QTemporaryDir tone;
        zl::testing::WriteToneWav(tone.filePath("t.wav"), 44100, 2, 16, 0.3, 441.0);
        QFile f(tone.filePath("t.wav"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const int yes = ui::kMbResultYes, no = ui::kMbResultNo;
    const Case cases[] = {
        {"take.mp3 a symbolic link to take.wav",
         [&](const QString& d) {
             Touch(d + "/take.wav", wavBytes);
             link("take.wav", d + "/take.mp3");
             return d + "/take.wav";
         },
         yes, "", "take.mp3"},
        {"take.mp3 a symbolic link to a symbolic link to it, by its full path",
         [&](const QString& d) {
             Touch(d + "/take.wav", wavBytes);
             link(d + "/take.wav", d + "/via");
             link("via", d + "/take.mp3");
             return d + "/take.wav";
         },
         yes, "", "take.mp3"},
        {"take.mp3 a hard link to take.wav",
         [&](const QString& d) {
             Touch(d + "/take.wav", wavBytes);
             ::link(QFile::encodeName(d + "/take.wav").constData(), QFile::encodeName(d + "/take.mp3").constData());
             return d + "/take.wav";
         },
         yes, "", "take.mp3"},
        {"take.wav a link to the file named take.mp3",
         [&](const QString& d) {
             Touch(d + "/take.mp3", wavBytes);
             link("take.mp3", d + "/take.wav");
             return d + "/take.wav";
         },
         yes, "", "take.mp3"},
        {"another name in the dialog, through a linked folder",
         [&](const QString& d) {
             QDir().mkpath(d + "/takes");
             Touch(d + "/takes/take.wav", wavBytes);
             Touch(d + "/takes/take.mp3", "an old MP3");
             link("takes", d + "/alias");
             link("take.wav", d + "/takes/same.mp3");
             return d + "/takes/take.wav";
         },
         no, "alias/same.mp3", "alias/same.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString wav = c.make(dir.path());
        const auto entries = [&] {
            QStringList all;
            QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo f(it.next());
                all << f.filePath() + (f.isSymLink() ? " -> " + f.symLinkTarget() : QString());
            }
            all.sort();
            return all;
        };
        const QStringList before = entries();
        ui::ScopedMessageBoxRecorder boxes;
        boxes.answer(c.answer);
        EncodeIo io;
        int progress = 0;
        io.showProgress = [&](const QString&) { ++progress; };
        const EncodeToMp3Result r =
            EncodeToMp3(EncodeRequest{wav, "", 9, "128"}, io, [&] { return dir.filePath(c.dialog); });
        const QString mp3 = dir.filePath(c.refused);
        EXPECT_EQ(r.outcome.end, EncodeEnd::Refused);
        EXPECT_FALSE(r.outcome.SourceMayGo());
        EXPECT_EQ(r.status, "Encoding Cancelled: " + mp3 +
                                " is the WAV file itself (a link or another name for it); the WAV file is kept.");
        EXPECT_EQ(r.fileBoxText, wav);
        EXPECT_EQ(progress, 0);
        // Only a name that leads elsewhere is asked about.
        EXPECT_EQ(boxes.calls().size(), c.dialog.isEmpty() ? 0u : 1u);
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), wavBytes);
        EXPECT_EQ(entries(), before);
    }
}

// A rate the encoder does not take is said so, where the first chunk once
// failed with the library's "Buffer too small"; nothing is written. The
// lowest rate it takes encodes. The library's stream refuses the lower rate
// itself as well.
TEST(EncodeToMp3, ARateTheEncoderDoesNotTakeIsNamed) {
    QTemporaryDir dir;
    EncodeIo io;
    for (const int rate : {100, 7999, 8000}) {
        SCOPED_TRACE(rate);
        const QString wav = dir.filePath(QString("rate%1.wav").arg(rate));
        zl::testing::WriteToneWav(wav, rate, 2, 16, 1.0, 50.0);
        const EncodeToMp3Result r = EncodeToMp3(EncodeRequest{wav, "", 9, "128"}, io, {});
        const bool takes = rate >= 8000;
        EXPECT_EQ(r.outcome.end, takes ? EncodeEnd::Finished : EncodeEnd::RateNotSupported);
        EXPECT_EQ(r.status, takes ? "Finished Encoding " + wav : RateNotSupportedText(rate));
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QString("rate%1.mp3").arg(rate))), takes);

        const zl::lame::BE_CONFIG config = MakeEncoderConfig(rate, 2, 128, 0);
        uint32_t samples = 0, bufferSize = 0;
        zl::lame::HBE_STREAM stream = 0;
        const uint32_t code = zl::lame::beInitStream(&config, &samples, &bufferSize, &stream);
        EXPECT_EQ(code, takes ? zl::lame::BE_ERR_SUCCESSFUL : zl::lame::BE_ERR_INVALID_FORMAT_PARAMETERS);
        if (code == zl::lame::BE_ERR_SUCCESSFUL) zl::lame::beCloseStream(stream);
    }
}

}  // namespace
