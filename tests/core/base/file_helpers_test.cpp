// File existence, writing and deletion.
#include "core/base/file_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/clock.h"
#include "support/fifo.h"
#include "support/unreadable_file.h"

namespace zl {
namespace {

class FileHelpers : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.path() + "/" + name; }
    void make(const QString& name, const QByteArray& content = "x") {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray read(const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static bool runningAsRoot() { return ::geteuid() == 0; }

    QTemporaryDir dir_;
};

TEST_F(FileHelpers, PathExistsFindsFilesFoldersAndWildcardMatches) {
    make("song.sng");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Songs"));
    struct Case { QString path; bool exists; };
    const std::vector<Case> cases{
        {path("song.sng"), true},
        {path("Songs"), true},
        {path("Songs/"), true},
        {path("SONG.SNG"), false},   // file names keep their case here
        {path("*.sng"), true},
        {path("so?g.*"), true},
        {path("*.mid"), false},
        {path("missing"), false},
        {path("missing/deeper"), false},
        {QString(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(PathExists(c.path), c.exists) << c.path.toStdString();
}

TEST_F(FileHelpers, FileExistsOnlyForAFileThatOpensForReading) {
    make("song.sng");
    make("locked.sng");
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    EXPECT_TRUE(FileExists(path("song.sng")));
    EXPECT_FALSE(FileExists(path("folder")));   // a folder is not a file
    EXPECT_FALSE(FileExists(path("missing.sng")));
    EXPECT_FALSE(FileExists(QString()));
    {
        // An existing file that cannot be read does not count.
        testing::UnreadableFile locked(path("locked.sng"));
        if (locked.effective()) {
            EXPECT_FALSE(FileExists(path("locked.sng")));
        }
    }
    // A FIFO is no file to read, and asking must not wait for a writer.
    testing::Fifo fifo;
    ASSERT_TRUE(fifo.made());
    bool exists = true;
    EXPECT_TRUE(fifo.ReturnsWithoutAWriter([&] { exists = FileExists(fifo.path()); }));
    EXPECT_FALSE(exists);
    EXPECT_FALSE(FileExists("/dev/null"));  // nor is a device
    // A relative path is taken from the current folder.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    EXPECT_TRUE(FileExists("song.sng"));
    QDir::setCurrent(before);
}

TEST_F(FileHelpers, WriteBytesToFileWritesFromTheStartWithoutShortening) {
    EXPECT_FALSE(WriteBytesToFile(path("new.sng"), QByteArray("abc\0\r\n", 6)).failed());
    EXPECT_EQ(read("new.sng"), QByteArray("abc\0\r\n", 6));
    make("long.sng", "0123456789");
    EXPECT_FALSE(WriteBytesToFile(path("long.sng"), "AB").failed());
    EXPECT_EQ(read("long.sng"), QByteArray("AB23456789"));

    const VbError noFolder = WriteBytesToFile(path("missing/x.sng"), "AB");
    EXPECT_EQ(noFolder.number, kVbPathNotFound);
    EXPECT_EQ(WriteBytesToFile(QString(), "AB").number, kVbBadFileName);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    EXPECT_TRUE(WriteBytesToFile(path("folder"), "AB").failed());
}

TEST_F(FileHelpers, DeleteFileAndWaitDeletesAndWaitsAFifthOfASecond) {
    make("take.wav");
    // Shared, so the event may still run after this test without harm.
    const auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handled] { *handled = true; }, Qt::QueuedConnection);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(DeleteFileAndWait(path("take.wav")).failed());
    EXPECT_GE(timer.elapsed(), 190);
    EXPECT_TRUE(*handled) << "the wait handles pending events";
    EXPECT_FALSE(QFile::exists(path("take.wav")));

    // A missing file is no error, and the wait still happens.
    timer.restart();
    EXPECT_FALSE(DeleteFileAndWait(path("never-there.wav")).failed());
    EXPECT_GE(timer.elapsed(), 190);
    EXPECT_FALSE(QFile::exists(path("never-there.wav")));
}

TEST_F(FileHelpers, DeleteFileAndWaitPassesFailuresOnWithoutWaiting) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    // The wait handles pending events from its first pass, so an event still
    // pending afterwards shows that no wait began, however slow the machine.
    // Shared, so the event may still run after this test without harm.
    const auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handled] { *handled = true; }, Qt::QueuedConnection);
    const VbError onFolder = DeleteFileAndWait(path("folder"));
    EXPECT_TRUE(onFolder.failed());
    EXPECT_EQ(onFolder.source, QString("p_DestroyFile"));
    const VbError noPath = DeleteFileAndWait(path("missing/x.wav"));
    EXPECT_EQ(noPath.number, kVbPathNotFound);
    EXPECT_EQ(DeleteFileAndWait(QString()).number, kVbBadFileName);
    EXPECT_FALSE(*handled) << "a failed deletion waited";
    EXPECT_TRUE(QDir(path("folder")).exists());

    if (!runningAsRoot()) {
        make("readonly.wav");
        ASSERT_EQ(::chmod(QFile::encodeName(path("readonly.wav")).constData(), 0444), 0);
        EXPECT_EQ(DeleteFileAndWait(path("readonly.wav")).number, kVbPermissionDenied);
        EXPECT_TRUE(QFile::exists(path("readonly.wav")));
    }
}

TEST_F(FileHelpers, TheWaitHandlesEventsAndEndsWhenTheProgramQuits) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    WaitTimeOfDay(0.05);
    EXPECT_TRUE(ran);

    // Quitting, it returns before its first pass handles anything.
    const auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handled] { *handled = true; }, Qt::QueuedConnection);
    clock::SetQuitting(true);
    WaitTimeOfDay(5.0);
    clock::SetQuitting(false);
    EXPECT_FALSE(*handled);
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace zl

TEST(WriteNewFile, WritesOnlyWhereNothingOfThatNameExists) {
    QTemporaryDir dir;
    const QString path = dir.filePath("song.sng");
    EXPECT_FALSE(zl::WriteNewFile(path, "first").failed());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "first");
    f.close();
    // A second write, a folder of that name, and an empty name are refused
    // and change nothing.
    EXPECT_EQ(zl::WriteNewFile(path, "second, longer").number, zl::kVbFileExists);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "first");
    f.close();
    QDir(dir.path()).mkdir("folder");
    EXPECT_EQ(zl::WriteNewFile(dir.filePath("folder"), "x").number, zl::kVbFileExists);
    EXPECT_TRUE(zl::WriteNewFile(QString(), "x").failed());
    EXPECT_TRUE(zl::WriteNewFile(dir.filePath("missing/x.sng"), "x").failed());
    // Nothing but the two names is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"folder", "song.sng"}));
}
