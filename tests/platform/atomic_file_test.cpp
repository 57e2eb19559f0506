// The whole-or-nothing file: the old file stays until the new one is
// complete (a size limit, a kill at each step of the save), the failure
// names the system's reason, and scratch files left by killed savers are
// cleared at the next save into their folder, never one whose owner runs.
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/file.h>

#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"
#include "support/killed_child.h"

using namespace zl::fileio;
using zl::testing::ReadFileBytes;
using zl::testing::WriteFileBytes;

namespace {

QStringList AllFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool Save(const QString& path, const QByteArray& bytes, QString* reason = nullptr) {
    AtomicFile f(path);
    const bool ok = f.open() && f.write(bytes) == bytes.size() && f.Commit();
    if (reason) *reason = f.Reason();
    return ok;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void TearDown() override { SetSaveStepHookForTesting(nullptr); }
    QString Path(const char* name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(AtomicFileTest, ASaveReplacesWholeOrKeepsTheOldFileAndSaysWhy) {
    const QByteArray old(30000, 'o');
    ASSERT_TRUE(WriteFileBytes(Path("song.sng"), old));
    QString reason;
    {
        zl::testing::FileSizeLimit limit(1000);
        EXPECT_FALSE(Save(Path("song.sng"), QByteArray(5000, 'n'), &reason));
    }
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(ReadFileBytes(Path("song.sng")), old);
    EXPECT_EQ(AllFiles(dir.path()), QStringList{"song.sng"});

    EXPECT_TRUE(Save(Path("song.sng"), "new"));
    EXPECT_EQ(ReadFileBytes(Path("song.sng")), "new");
    EXPECT_EQ(AllFiles(dir.path()), QStringList{"song.sng"});
}

TEST_F(AtomicFileTest, ANewFileIsNeverPutOverAnExistingOne) {
    ASSERT_TRUE(WriteFileBytes(Path("take.wav"), "mine"));
    AtomicFile f(Path("take.wav"));
    ASSERT_TRUE(f.open());
    f.write("theirs");
    EXPECT_FALSE(f.CommitNew());
    EXPECT_EQ(f.ErrorCode(), EEXIST);
    EXPECT_EQ(ReadFileBytes(Path("take.wav")), "mine");
    EXPECT_EQ(AllFiles(dir.path()), QStringList{"take.wav"});
}

// Killed at each step: before the step the old file is whole, after it the
// new one; only the scratch file of the dead saver is left, and the next
// save into the folder removes it.
TEST_F(AtomicFileTest, AKillAtEachStepLeavesOldOrNewWholeAndTheNextSaveClearsTheRest) {
    struct Case {
        const char* name;
        SaveStep step;
        const char* expected;
        int leftovers;
    };
    const Case cases[] = {
        {"killed once written, before the rename", SaveStep::Written, "old", 1},
        {"killed once renamed", SaveStep::Committed, "new", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath("old.sng");
        ASSERT_TRUE(WriteFileBytes(path, "old"));
        SetSaveStepHookForTesting([&](SaveStep step, const QString&) {
            if (step == c.step) zl::testing::KillSelf();
        });
        const zl::testing::ChildEnd end = zl::testing::RunUntilKilled([&] { Save(path, QByteArray("new")); });
        SetSaveStepHookForTesting(nullptr);
        ASSERT_TRUE(end.killed);
        EXPECT_EQ(ReadFileBytes(path), c.expected);
        const QStringList left = AllFiles(folder.path()).filter(".saving-");
        ASSERT_EQ(left.size(), c.leftovers);
        if (c.leftovers) {
            EXPECT_TRUE(left[0].startsWith(".old.sng.saving-" + QString::number(end.pid) + "-")) << left[0].toStdString();
            EXPECT_EQ(ReadFileBytes(folder.filePath(left[0])), "new");
        }

        ASSERT_TRUE(Save(folder.filePath("other.sng"), "x"));
        EXPECT_EQ(AllFiles(folder.path()), (QStringList{"old.sng", "other.sng"}));
    }
}

TEST_F(AtomicFileTest, OnlyScratchFilesOfDeadOwnersAreRemoved) {
    const zl::testing::ChildEnd dead = zl::testing::RunUntilKilled([] {});
    ASSERT_GT(dead.pid, 0);
    const QString deadMark = QString::number(dead.pid);
    const QString ownMark = QString::number(::getpid());
    const QString liveMark = QString::number(::getppid());
    const QStringList kept = {
        ".a.wav.saving-" + ownMark + "-0123abcd",   // this process's own save
        ".b.wav.saving-" + liveMark + "-0123abcd",  // a running process's
        "c.wav.saving-" + deadMark + "-0123abcd",   // not hidden: a user's file
        ".d.wav.saving-" + deadMark + "-0123",      // not the mark's shape
        ".e.wav.saving-" + deadMark + "-0123abcd.x",
        "song.sng",
    };
    const QStringList gone = {".f.wav.saving-" + deadMark + "-0123abcd", ".g h.saving-" + deadMark + "-ffffffff"};
    for (const QString& name : kept + gone) ASSERT_TRUE(WriteFileBytes(dir.filePath(name), "x"));
    // Locked by a live holder in another process space: kept too.
    const QString locked = ".h.wav.saving-" + deadMark + "-00000000";
    ASSERT_TRUE(WriteFileBytes(dir.filePath(locked), "x"));
    QFile holder(dir.filePath(locked));
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX), 0);

    EXPECT_EQ(RemoveLeftScratchFiles(dir.path()), gone.size());
    QStringList expected = kept;
    expected << locked;
    expected.sort();
    EXPECT_EQ(AllFiles(dir.path()), expected);
}

}  // namespace
