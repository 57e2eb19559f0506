// The whole-or-nothing file: the old file stays until the new one is
// complete (a size limit, a kill at each step of the save), the failure
// names the system's reason, and scratch files left by killed savers are
// cleared at the next save into their folder, never one whose owner runs.
#include "platform/files/atomic_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/system/process_setup.h"
#include "system_call_log.h"

#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"
#include "support/killed_child.h"

using namespace zl::fileio;
using zl::testing::ReadFileBytes;
using zl::testing::WriteFileBytes;

namespace {

QString SystemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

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

// Every name under `root`, folders and links included (links not followed).
QStringList AllNamesUnder(const QString& root) {
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) names << QDir(root).relativeFilePath(it.next());
    names.sort();
    return names;
}

QByteArray LinkText(const QString& path) {
    char text[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return n < 0 ? QByteArray() : QByteArray(text, n);
}

// A save through a symbolic link writes the file the system reaches through
// it (at the end of a chain, or where a dangling link points): a relative
// link is read from the real folder that holds it, so behind a linked folder
// its ".." leads where the shell's does. Every link stays as it was, nothing
// is created anywhere else and no scratch file is left; a chain that never
// ends is refused in the system's words.
TEST_F(AtomicFileTest, ASaveThroughALinkReplacesTheFileItPointsTo) {
    struct Link {
        const char* at;
        const char* text;  // "@" at its start stands for the test's folder
    };
    struct Case {
        const char* name;
        QStringList folders;
        std::vector<Link> links;
        const char* saved;
        const char* file;  // the file that gets the bytes; null: the save fails
        bool fileExists;
    };
    const Case cases[] = {
        {"a link beside its file", {"here", "there"}, {{"here/song.sng", "@/there/file.sng"}}, "here/song.sng",
         "there/file.sng", true},
        {"a chain of two links",
         {"here", "there"},
         {{"here/song.sng", "@/here/middle.sng"}, {"here/middle.sng", "@/there/file.sng"}},
         "here/song.sng",
         "there/file.sng",
         true},
        {"a dangling link", {"here", "there"}, {{"here/song.sng", "@/there/file.sng"}}, "here/song.sng",
         "there/file.sng", false},
        // Songs is a link to a folder on another disk. The text alone would
        // name Exports/cur.mid beside Songs, which must stay untouched.
        {"a relative link behind a linked folder",
         {"disk/Music", "disk/Exports", "Exports"},
         {{"Songs", "@/disk/Music"}, {"disk/Music/cur.mid", "../Exports/cur.mid"}},
         "Songs/cur.mid",
         "disk/Exports/cur.mid",
         true},
        {"a dangling relative link behind a linked folder",
         {"disk/Music", "disk/Exports", "Exports"},
         {{"Songs", "@/disk/Music"}, {"disk/Music/cur.mid", "../Exports/cur.mid"}},
         "Songs/cur.mid",
         "disk/Exports/cur.mid",
         false},
        {"an absolute link behind a linked folder",
         {"disk/Music", "disk/Exports"},
         {{"Songs", "@/disk/Music"}, {"disk/Music/cur.mid", "@/disk/Exports/cur.mid"}},
         "Songs/cur.mid",
         "disk/Exports/cur.mid",
         true},
        {"a loop of links", {"here"}, {{"here/a.sng", "b.sng"}, {"here/b.sng", "a.sng"}}, "here/a.sng", nullptr,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QDir top(root.path());
        for (const QString& folder : c.folders) ASSERT_TRUE(top.mkpath(folder));
        if (c.fileExists) {
            ASSERT_TRUE(WriteFileBytes(top.filePath(c.file), "old"));
        }
        for (const Link& l : c.links) {
            const QByteArray text = QByteArray(l.text).replace('@', QFile::encodeName(root.path()));
            ASSERT_EQ(::symlink(text.constData(), QFile::encodeName(top.filePath(l.at)).constData()), 0);
        }
        QStringList expected = AllNamesUnder(root.path());
        if (c.file && !c.fileExists) {
            expected << c.file;
            expected.sort();
        }

        QString reason;
        const bool saved = Save(top.filePath(c.saved), "new", &reason);
        if (c.file) {
            EXPECT_TRUE(saved) << reason.toStdString();
            EXPECT_EQ(ReadFileBytes(top.filePath(c.file)), "new");
        } else {
            EXPECT_FALSE(saved);
            EXPECT_EQ(reason, SystemReason(ELOOP));
        }
        EXPECT_EQ(AllNamesUnder(root.path()), expected);
        for (const Link& l : c.links)
            EXPECT_EQ(LinkText(top.filePath(l.at)), QByteArray(l.text).replace('@', QFile::encodeName(root.path())));
    }
}

// A file this user may not write (mode 0444 in a folder the user may write)
// is not replaced behind its permissions: the save is refused in the
// system's words and the file is kept. Root may write any file, so the test
// acts as an ordinary user there (the file-system user "nobody").
TEST_F(AtomicFileTest, AReadOnlyFileIsRefusedAndKept) {
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = Path("song.sng");
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const bool asNobody = ::geteuid() == 0;
    const uid_t previous = asNobody ? static_cast<uid_t>(::setfsuid(65534)) : 0;
    QString reason;
    const bool saved = Save(path, "new", &reason);
    if (asNobody) ::setfsuid(previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(reason, SystemReason(EACCES));
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(QFileInfo(path).permissions() & QFileDevice::WriteOwner, 0);
    EXPECT_EQ(AllFiles(dir.path()), QStringList{"song.sng"});
}

// A save that fails after its scratch file was made removes it from the
// folder it was made in, also when that folder was moved meanwhile; when the
// system refuses (the folder made read-only), the scratch file's place, the
// folder's new name included, is given instead of being left unsaid.
TEST_F(AtomicFileTest, AFailedSaveLeavesNoScratchFileOrSaysWhereItIs) {
    const bool asNobody = ::geteuid() == 0;  // root writes into any folder
    const struct Case {
        const char* name;
        bool readOnly, moved;
    } cases[] = {
        {"the folder moved", false, true},
        {"the folder made read-only", true, false},
        {"the folder made read-only and moved", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir base;
        ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
        const QString folder = base.filePath("takes"), movedTo = base.filePath("moved");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        const uid_t previous = asNobody ? static_cast<uid_t>(::setfsuid(65534)) : 0;
        AtomicFile f(folder + "/take.mp3");
        const bool opened = f.open() && f.write(QByteArray(100000, 'm')) == 100000;
        if (asNobody) ::setfsuid(previous);
        ASSERT_TRUE(opened);
        if (c.readOnly) {
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        }
        if (c.moved) {
            ASSERT_TRUE(QDir().rename(folder, movedTo));
        }
        if (asNobody) ::setfsuid(65534);
        EXPECT_FALSE(f.Commit());
        if (asNobody) ::setfsuid(previous);
        const QString now = c.moved ? movedTo : folder;
        if (c.readOnly) {
            EXPECT_EQ(f.Reason(), SystemReason(c.moved ? ENOENT : EACCES));
            EXPECT_TRUE(f.LeftBehind().startsWith(now + "/.take.mp3.saving-")) << f.LeftBehind().toStdString();
            EXPECT_EQ(AllFiles(now), QStringList{QFileInfo(f.LeftBehind()).fileName()});
        } else {
            EXPECT_EQ(f.LeftBehind(), QString());
            EXPECT_EQ(AllFiles(now), QStringList{});
        }
        ::chmod(QFile::encodeName(now).constData(), 0777);
    }
}

// The rename is made durable too: after the file's own sync and the rename,
// the folder that holds the name is synced, so a power cut cannot bring back
// the old file once the save said it was done.
TEST_F(AtomicFileTest, TheFolderIsSyncedAfterTheRename) {
    const QString path = Path("song.sng");
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    std::vector<std::string> calls;
    {
        zl::testing::SystemCallLog log;
        ASSERT_TRUE(Save(path, "new"));
        calls = log.Calls();
    }
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const auto renamed = std::find(calls.begin(), calls.end(), "rename " + QFile::encodeName(path).toStdString());
    ASSERT_NE(renamed, calls.end());
    EXPECT_TRUE(std::any_of(calls.begin(), renamed, [&](const std::string& call) {
        return call.rfind("fsync " + folder + "/.song.sng.saving-", 0) == 0;
    })) << "the scratch file is synced before the rename";
    EXPECT_NE(std::find(renamed, calls.end(), "fsync " + folder), calls.end()) << "the folder is synced after it";
}

// A save past the process's file-size limit, in a process set up as the
// program sets itself up, fails with "File too large" and keeps the old
// file; the process goes on instead of being ended by SIGXFSZ.
TEST(FileSizeLimitTest, ASavePastTheLimitFailsInsteadOfEndingTheProgram) {
    QTemporaryDir dir;
    const QString path = dir.filePath("song.sng");
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(WriteFileBytes(path, old));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);  // as a freshly started program has it
        zl::process::PrepareProcess();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QString reason;
        const bool saved = Save(path, QByteArray(6000, 'n'), &reason);
        ::_exit(!saved && reason == SystemReason(EFBIG) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not fail with EFBIG";
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(AllFiles(dir.path()), QStringList{"song.sng"});
}

}  // namespace
