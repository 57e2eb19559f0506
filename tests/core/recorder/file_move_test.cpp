// "Save File As" moves a file; across file systems the move is a copy that
// replaces the target whole. On a full disk the copy fails with the
// system's reason and leaves source and target as they were; killed before
// its final rename it leaves only a scratch file of a dead process, which
// the next save into that folder removes.
#include "core/recorder/file_move.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/files/atomic_file.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"
#include "support/killed_child.h"

namespace zl {
namespace {

using zl::testing::ReadFileBytes;
using zl::testing::WriteFileBytes;

QStringList AllFiles(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

class FileMove : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFileBytes(source, QByteArray(300000, 's')));
        ASSERT_TRUE(WriteFileBytes(target, QByteArray(1000, 't')));
    }
    void TearDown() override { fileio::SetSaveStepHookForTesting(nullptr); }

    QTemporaryDir from, to;
    const QString source = from.filePath("rec.wav");
    const QString target = to.filePath("rec.wav");
};

TEST_F(FileMove, ACopyOntoAFullDiskNamesTheSystemsReasonAndChangesNothing) {
    QString why;
    bool moved = true;
    {
        zl::testing::FileSizeLimit limit(100000);
        moved = mci::CopyFileReplacing(source, target, why);
    }
    EXPECT_FALSE(moved);
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(ReadFileBytes(source).size(), 300000);
    EXPECT_EQ(ReadFileBytes(target), QByteArray(1000, 't'));
    EXPECT_EQ(AllFiles(to.path()), QStringList{"rec.wav"});
}

TEST_F(FileMove, ACopyKilledBeforeItsRenameLeavesNothingTheNextSaveKeeps) {
    fileio::SetSaveStepHookForTesting([](fileio::SaveStep step, const QString&) {
        if (step == fileio::SaveStep::Written) zl::testing::KillSelf();
    });
    const zl::testing::ChildEnd end = zl::testing::RunUntilKilled([&] {
        QString why;
        mci::CopyFileReplacing(source, target, why);
    });
    fileio::SetSaveStepHookForTesting(nullptr);
    ASSERT_TRUE(end.killed);
    EXPECT_EQ(ReadFileBytes(target), QByteArray(1000, 't'));
    ASSERT_EQ(AllFiles(to.path()).size(), 2);

    const QString other = from.filePath("other.wav");
    ASSERT_TRUE(WriteFileBytes(other, "o"));
    QString why;
    ASSERT_TRUE(mci::CopyFileReplacing(other, to.filePath("other.wav"), why)) << why.toStdString();
    EXPECT_EQ(AllFiles(to.path()), (QStringList{"other.wav", "rec.wav"}));
}

TEST_F(FileMove, AMoveReplacesTheTargetAndTheSourceIsGone) {
    QString why;
    ASSERT_TRUE(mci::MoveFileReplacing(source, target, why)) << why.toStdString();
    EXPECT_EQ(ReadFileBytes(target).size(), 300000);
    EXPECT_TRUE(AllFiles(from.path()).isEmpty());
}

}  // namespace
}  // namespace zl
