// Replacing a song file: a save that cannot be written whole (past the
// file-size limit, on a full disk) keeps the old file untouched, leaves no
// temporary file behind and gives the system's reason. Small files matter as
// much as large ones: they are written out only when the save is finished.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/playback/score_file_io.h"
#include "support/file_bytes.h"
#include "support/fifo.h"
#include "support/file_size_limit.h"
#include "support/killed_child.h"
#include "platform/files/atomic_file.h"

using namespace zl;

namespace {

using zl::testing::ReadFileBytes;
using zl::testing::WriteFileBytes;
using zl::testing::FileSizeLimit;

QString reasonText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Sizes either side of the save file's 16 KiB buffer.
const qsizetype kSaveSizes[] = {1000, 16 * 1024, 100000};

}  // namespace

TEST(ReplaceFile, ASaveBeyondTheFileSizeLimitKeepsTheOldFileAndSaysWhy) {
    for (const qsizetype size : kSaveSizes) {
        QTemporaryDir dir;
        const QString path = dir.filePath("song.sng");
        const QByteArray old(34577, 'o');
        ASSERT_TRUE(WriteFileBytes(path, old));
        std::optional<QString> failure;
        {
            FileSizeLimit limit(500);
            failure = scorefile::ReplaceFile(path, QByteArray(size, 'n'));
        }
        ASSERT_TRUE(failure.has_value()) << size << " bytes: the save reported success";
        EXPECT_EQ(*failure, reasonText(EFBIG)) << size;
        EXPECT_EQ(ReadFileBytes(path), old) << size;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << size << ": temporary file left";
    }
}

// Killed between writing the new file whole and putting it in place: the old
// file is as it was, and the dead save's scratch file goes at the next save
// into that folder.
TEST(ReplaceFile, ASaveKilledBeforeItsRenameKeepsTheOldFileAndTheNextSaveClearsItsScratch) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.sng");
    const QByteArray old(34577, 'o');
    ASSERT_TRUE(WriteFileBytes(path, old));
    fileio::SetSaveStepHookForTesting([](fileio::SaveStep step, const QString&) {
        if (step == fileio::SaveStep::Written) zl::testing::KillSelf();
    });
    const auto end = zl::testing::RunUntilKilled([&] { scorefile::ReplaceFile(path, QByteArray(90000, 'n')); });
    fileio::SetSaveStepHookForTesting(nullptr);
    ASSERT_TRUE(end.killed);
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    EXPECT_FALSE(scorefile::ReplaceFile(dir.filePath("new.mid"), "MThd").has_value());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"new.mid", "old.sng"}));
}

TEST(ReplaceFile, ASaveThatFitsReplacesTheFileWhole) {
    for (const qsizetype size : kSaveSizes) {
        QTemporaryDir dir;
        const QString path = dir.filePath("song.mid");
        ASSERT_TRUE(WriteFileBytes(path, QByteArray(200000, 'o')));
        const QByteArray next(size, 'n');
        EXPECT_FALSE(scorefile::ReplaceFile(path, next).has_value()) << size;
        EXPECT_EQ(ReadFileBytes(path), next) << size;
    }
}

namespace {

constexpr int kChildPassed = 0;
constexpr int kChildFailed = 1;
constexpr int kChildSkipped = 77;

// Makes this (single-threaded, forked) process's mounts private to it, as
// root or through a user namespace of its own. False where neither is
// permitted.
bool privateMountNamespace() {
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        auto put = [](const char* file, const std::string& text) {
            const int fd = open(file, O_WRONLY | O_CLOEXEC);
            if (fd < 0) return false;
            const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
            close(fd);
            return ok;
        };
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// In the child: a 64 KiB file system holding the old file, filled to the
// last byte, then the save. Writes what went wrong to `out`.
int saveOnFullDisk(const char* mountPoint, qsizetype size, FILE* out) {
    if (!privateMountNamespace() || mount("tmpfs", mountPoint, "tmpfs", 0, "size=64k") != 0) {
        std::fprintf(out, "cannot mount a small file system here: %s", std::strerror(errno));
        return kChildSkipped;
    }
    const QString path = QDir(QString::fromLocal8Bit(mountPoint)).filePath("song.mid");
    const QByteArray old(34577, 'o');
    if (!WriteFileBytes(path, old)) return kChildSkipped;
    {
        QFile filler(QDir(QString::fromLocal8Bit(mountPoint)).filePath("filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return kChildSkipped;
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {}
    }
    const auto failure = scorefile::ReplaceFile(path, QByteArray(size, 'n'));
    int result = kChildPassed;
    if (!failure) {
        std::fprintf(out, "the save reported success; ");
        result = kChildFailed;
    } else if (*failure != reasonText(ENOSPC)) {
        std::fprintf(out, "reason \"%s\"; ", failure->toLocal8Bit().constData());
        result = kChildFailed;
    }
    if (ReadFileBytes(path) != old) {
        std::fprintf(out, "the old file was changed (%lld bytes now); ", static_cast<long long>(QFileInfo(path).size()));
        result = kChildFailed;
    }
    if (QDir(QString::fromLocal8Bit(mountPoint)).entryList(QDir::Files | QDir::Hidden).size() != 2) {
        std::fprintf(out, "a temporary file was left; ");
        result = kChildFailed;
    }
    return result;
}

}  // namespace

// A private mount is needed for a really full disk; where the system does not
// permit one (no root, no user namespaces) the test is skipped.
TEST(ReplaceFile, ASaveOnAFullDiskKeepsTheOldFileAndSaysWhy) {
    for (const qsizetype size : kSaveSizes) {
        QTemporaryDir dir;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            FILE* out = fdopen(pipeFds[1], "w");
            const int code = saveOnFullDisk(mountPoint.constData(), size, out);
            std::fclose(out);
            _exit(code);
        }
        close(pipeFds[1]);
        std::string message;
        char buffer[256];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<std::size_t>(n));
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the saving process died";
        if (WEXITSTATUS(status) == kChildSkipped) GTEST_SKIP() << message;
        EXPECT_EQ(WEXITSTATUS(status), kChildPassed) << size << " bytes: " << message;
    }
}

// A FIFO chosen in Open (or passed by the recorder) is refused without
// waiting for a writer: the score is emptied as for a file that cannot be
// opened, and the program goes on.
TEST(ReadScoreFile, AFifoIsRefusedAtOnce) {
    zl::testing::Fifo fifo("song.sng");
    ASSERT_TRUE(fifo.made());
    ScoreModel m;
    AllocateScore(m);
    m.NoteArray.set(0, 5, 60);
    scorefile::ReadResult result;
    result.linesRead = -1;
    EXPECT_TRUE(fifo.ReturnsWithoutAWriter(
        [&] { result = scorefile::ReadScoreFile(fifo.path(), m, scorefile::Layout::Full); }));
    EXPECT_EQ(result.linesRead, 0);
    EXPECT_EQ(m.NoteArray.get(0, 5), kEmptyNote);
}
