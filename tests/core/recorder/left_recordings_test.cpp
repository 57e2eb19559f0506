// The start-up rule for takes an earlier run never saved: a capture buffer
// whose process has ended (here a child process that recorded and died
// without a word) is saved as a WAV in Songs under a free recording name and
// leaves nothing in the temporary folder; a buffer a running process still
// records into is left alone.
#include "core/recorder/left_recordings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/audio/audio_capture_buffer.h"
#include "support/file_bytes.h"
#include "support/qt_printers.h"

namespace zl {
namespace {

using zl::testing::LeU16;
using zl::testing::LeU32;

audio::CaptureFormat Format(int rate, int channels, int bits) {
    const int align = channels * bits / 8;
    return {rate, channels, bits, align, align * rate};
}

QByteArray Samples(int bytes) {
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i) b[i] = static_cast<char>(i * 7);
    return b;
}

// A process that opens a buffer, records `samples` into it and is killed.
void RecordInADyingProcess(const QString& folder, const audio::CaptureFormat& f, const QByteArray& samples) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* buffer = new audio::CaptureBuffer;  // never destroyed: the process dies holding it
        if (!buffer->Create(folder, f)) ::_exit(1);
        buffer->Append(reinterpret_cast<const uint8_t*>(samples.constData()), static_cast<size_t>(samples.size()));
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(LeftRecordings, ABufferOfADeadProcessIsSavedInSongsAndALiveOneIsLeftAlone) {
    QTemporaryDir tmp, songs;
    struct Case {
        const char* name;
        audio::CaptureFormat format;
        int bytes;
    };
    const Case cases[] = {
        {"the usual format", Format(44100, 2, 16), 176400 / 4 + 3},  // a torn last frame is dropped
        {"a 22.05 kHz 8-bit mono take", Format(22050, 1, 8), 5000},
    };
    for (const Case& c : cases) RecordInADyingProcess(tmp.path(), c.format, Samples(c.bytes));
    // A bare buffer from before buffers had a header: the usual format.
    {
        QFile bare(tmp.filePath(QString(audio::kCaptureBufferPrefix) + "AbCdEf"));
        ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
        bare.write(Samples(4000));
    }
    audio::CaptureBuffer live;
    ASSERT_TRUE(live.Create(tmp.path(), Format(44100, 2, 16)));
    const QByteArray some = Samples(400);
    live.Append(reinterpret_cast<const uint8_t*>(some.constData()), static_cast<size_t>(some.size()));

    const QStringList lines = recorder::SaveLeftRecordings(songs.path(), tmp.path());
    ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
    // What is left in the temporary folder: the live buffer alone.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{QFileInfo(live.Path()).fileName()});

    struct Saved {
        int rate, channels, bits;
        uint32_t dataBytes;
    };
    std::vector<Saved> saved;
    for (const QString& line : lines) {
        const QString prefix = "A recording left unsaved by an earlier run was saved as " + songs.path() + "/";
        ASSERT_TRUE(line.startsWith(prefix)) << line.toStdString();
        const QString wav = line.mid(prefix.size() - songs.path().size() - 1);
        EXPECT_TRUE(wav.endsWith(".wav"));
        const QByteArray bytes = zl::testing::ReadFileBytes(wav);
        ASSERT_GE(bytes.size(), 44);
        EXPECT_EQ(bytes.left(4), "RIFF");
        EXPECT_EQ(LeU32(bytes, 40), static_cast<uint32_t>(bytes.size() - 44));
        saved.push_back({static_cast<int>(LeU32(bytes, 24)), LeU16(bytes, 22), LeU16(bytes, 34), LeU32(bytes, 40)});
    }
    auto has = [&](int rate, int channels, int bits, uint32_t data) {
        for (const Saved& s : saved)
            if (s.rate == rate && s.channels == channels && s.bits == bits && s.dataBytes == data) return true;
        return false;
    };
    EXPECT_TRUE(has(44100, 2, 16, 176400 / 4));
    EXPECT_TRUE(has(22050, 1, 8, 5000));
    EXPECT_TRUE(has(44100, 2, 16, 4000));
    // Nothing left: a second start finds nothing to do.
    EXPECT_TRUE(recorder::SaveLeftRecordings(songs.path(), tmp.path()).isEmpty());
}

TEST(LeftRecordings, ABufferThatCannotBeSavedStaysForTheNextStart) {
    QTemporaryDir tmp;
    RecordInADyingProcess(tmp.path(), Format(44100, 2, 16), Samples(1000));
    const QStringList lines = recorder::SaveLeftRecordings(tmp.filePath("no such folder"), tmp.path());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("could not be saved")) << lines[0].toStdString();
    EXPECT_EQ(audio::LeftCaptureBuffers(tmp.path()).size(), 1u);
}

// A save killed half-way left its scratch file in Songs; the start removes
// it, but not the scratch file of a save that still runs.
TEST(LeftRecordings, TheStartRemovesHalfWrittenFilesOfDeadSavesFromSongs) {
    QTemporaryDir tmp, songs;
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);
    const QString deadScratch = ".take.wav.saving-" + QString::number(dead) + "-00c0ffee";
    const QString liveScratch = ".take.wav.saving-" + QString::number(getpid()) + "-00c0ffee";
    ASSERT_TRUE(zl::testing::WriteFileBytes(songs.filePath(deadScratch), "half"));
    ASSERT_TRUE(zl::testing::WriteFileBytes(songs.filePath(liveScratch), "half"));
    recorder::SaveLeftRecordings(songs.path(), tmp.path());
    EXPECT_EQ(QDir(songs.path()).entryList(QDir::Files | QDir::Hidden), QStringList{liveScratch});
}

}  // namespace
}  // namespace zl
