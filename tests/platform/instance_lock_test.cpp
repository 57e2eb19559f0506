// The single-instance lock: held once per path, taken over from a holder
// that was killed, and harmless where no lock can be made.
#include "platform/files/instance_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
#include <thread>

using namespace zl::instance;

namespace {

constexpr const char* kHoldEnv = "ZL_TEST_HOLD_INSTANCE_LOCK";

class InstanceLockTest : public ::testing::Test {
protected:
    QString lockPath() const { return dir_.filePath("zembrio-lumo.lock"); }
    QTemporaryDir dir_;
};

TEST_F(InstanceLockTest, OnlyOneHolderAtATimeAndTheLockIsFreeAgainAfterRelease) {
    InstanceLock first(lockPath());
    InstanceLock second(lockPath());
    ASSERT_EQ(first.Acquire(), LockResult::Acquired);
    EXPECT_EQ(first.Acquire(), LockResult::Acquired);  // asking again keeps it
    EXPECT_EQ(second.Acquire(), LockResult::HeldByAnother);
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_EQ(second.Acquire(), LockResult::Acquired);
}

// Not a test of its own: the process the test below starts runs this to take
// the lock and wait until it is killed.
TEST(InstanceLockHolder, HoldsTheLockUntilKilled) {
    const QString path = qEnvironmentVariable(kHoldEnv);
    if (path.isEmpty()) GTEST_SKIP() << "runs only inside InstanceLockTest.ALockLeftByAKilledHolderIsTakenOver";
    static InstanceLock lock(path);
    ASSERT_EQ(lock.Acquire(), LockResult::Acquired);
    fputs("held\n", stdout);
    fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST_F(InstanceLockTest, ALockLeftByAKilledHolderIsTakenOver) {
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHoldEnv, lockPath());
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=InstanceLockHolder.HoldsTheLockUntilKilled"});
    ASSERT_TRUE(holder.waitForStarted(30000));
    QByteArray out;
    while (!out.contains("held") && holder.waitForReadyRead(30000)) out += holder.readAllStandardOutput();
    ASSERT_TRUE(out.contains("held")) << out.toStdString();

    InstanceLock mine(lockPath());
    EXPECT_EQ(mine.Acquire(), LockResult::HeldByAnother);

    holder.kill();  // SIGKILL: the holder leaves its lock file behind
    ASSERT_TRUE(holder.waitForFinished(30000));
    ASSERT_TRUE(QFile::exists(lockPath()));
    EXPECT_EQ(mine.Acquire(), LockResult::Acquired);
}

TEST_F(InstanceLockTest, NoPlaceForALockLetsTheProgramStart) {
    QFile blocker(dir_.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    InstanceLock lock(dir_.filePath("file/zembrio-lumo.lock"));  // a folder that cannot exist
    EXPECT_EQ(lock.Acquire(), LockResult::Unavailable);
}

TEST_F(InstanceLockTest, AMissingRuntimeFolderIsMadePrivateToTheUser) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = dir_.filePath("run/user");
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    EXPECT_EQ(RuntimeFolder(), runtime);
    EXPECT_TRUE(QDir(runtime).exists());
    EXPECT_EQ(QFile::permissions(runtime) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(ProgramLockPath(), runtime + "/zembrio-lumo.lock");
    qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
