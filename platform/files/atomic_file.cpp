#include "platform/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zl::fileio {
namespace {

std::function<void(SaveStep, const QString&)>& stepHook() {
    static std::function<void(SaveStep, const QString&)> hook;
    return hook;
}

void reachStep(SaveStep step, const QString& target) {
    if (stepHook()) stepHook()(step, target);
}

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Room for the marks around the target's name within a file name's limit.
constexpr int kNameBytesKept = 200;

QString scratchNameFor(const QString& target) {
    const QFileInfo info(target);
    QByteArray name = QFile::encodeName(info.fileName());
    if (name.size() > kNameBytesKept) name.truncate(kNameBytesKept);
    const QString mark = QStringLiteral(".saving-%1-%2")
                             .arg(static_cast<qint64>(::getpid()))
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    return info.absolutePath() + QLatin1String("/.") + QFile::decodeName(name) + mark;
}

// The text of the symbolic link at `path`; nothing when it is no link.
std::optional<QByteArray> linkText(const QByteArray& path) {
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    QByteArray text(std::max<qsizetype>(st.st_size, 64) + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), text.data(), static_cast<size_t>(text.size()));
        if (n < 0) return std::nullopt;
        if (n < text.size()) return text.left(n);
        text.resize(text.size() * 2);  // the link changed meanwhile: read it whole
    }
}

// `folder` (a real one, from realpath) and `name` joined by one slash.
QByteArray joined(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

struct Followed {
    QString path;   // empty on failure
    int error = 0;  // the system's reason then
};

// The file a save of `target` replaces: the end of a chain of symbolic links,
// so a save through a link changes the file it points to and keeps the link
// (a dangling link gets its file made). Each step goes as the system goes:
// the folder part is resolved by the system first (realpath), and a relative
// link is read from that real folder, so "../x" in a link inside a linked
// folder leads where the shell's ".." leads, never to a name the text alone
// suggests. A chain that never ends gives ELOOP; a folder on the way that
// cannot be resolved gives the system's reason.
Followed followLinks(const QString& target) {
    QByteArray path = QFile::encodeName(target);
    for (int depth = 0;; ++depth) {
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray folderText = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
        char* real = ::realpath(folderText.constData(), nullptr);
        if (!real) return {QString(), errno};
        const QByteArray folder(real);
        std::free(real);
        const QByteArray here = joined(folder, path.mid(slash + 1));
        const std::optional<QByteArray> link = linkText(here);
        if (!link) return {QFile::decodeName(here), 0};
        if (depth == 40) return {QString(), ELOOP};  // the system's own limit on a chain
        path = link->startsWith('/') ? *link : joined(folder, *link);
    }
}

// Makes a rename or link in `folder` durable: until the folder itself is on
// disk, a power cut can bring back the old file after a save said it was done.
// File systems that cannot sync a folder (EINVAL) have nothing to lose here.
int syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result;
}

bool ownerRuns(qint64 pid) {
    if (pid <= 0 || pid > 0x7FFFFFFF) return false;
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

AtomicFile::AtomicFile(const QString& target) : target_(target) {}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) Discard();
    CloseFolder();
}

void AtomicFile::CloseFolder() {
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
}

bool AtomicFile::Fail(int err) {
    if (errorCode_ == 0) {
        errorCode_ = err;
        reason_ = systemReason(err);
        setErrorString(reason_);
    }
    return false;
}

bool AtomicFile::open(OpenMode) {
    if (fd_ >= 0) return true;
    if (target_.isEmpty()) {
        reason_ = QStringLiteral("No file name was given.");
        errorCode_ = ENOENT;
        return false;
    }
    const Followed followed = followLinks(target_);
    if (followed.path.isEmpty()) return Fail(followed.error);
    final_ = followed.path;
    // An existing file that this user may not write is kept, as writing into it
    // in place would fail: the rename must not get round its permissions.
    const QByteArray finalName = QFile::encodeName(final_);
    if (::faccessat(AT_FDCWD, finalName.constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) return Fail(errno);
    RemoveLeftScratchFiles(QFileInfo(final_).absolutePath());
    for (int attempt = 0; attempt < 100; ++attempt) {
        scratch_ = scratchNameFor(final_);
        const int fd = ::open(QFile::encodeName(scratch_).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            break;
        }
        if (errno != EEXIST) return Fail(errno);
    }
    if (fd_ < 0) return Fail(EEXIST);
    folderFd_ = ::open(QFile::encodeName(QFileInfo(scratch_).absolutePath()).constData(),
                       O_PATH | O_DIRECTORY | O_CLOEXEC);
    // The lock says "its owner runs" to every other process that looks.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    // A replaced file keeps its permissions.
    KeepModeOf(final_);
    return QIODevice::open(WriteOnly | Unbuffered);
}

void AtomicFile::KeepModeOf(const QString& path) {
    struct stat st;
    if (fd_ >= 0 && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd_, st.st_mode & 07777);
}

qint64 AtomicFile::writeData(const char* data, qint64 len) {
    if (fd_ < 0 || errorCode_ != 0) return -1;
    qint64 done = 0;
    while (done < len) {
        const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(len - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(n < 0 ? errno : ENOSPC);
            return -1;
        }
        done += n;
    }
    return done;
}

bool AtomicFile::Finish(bool replace) {
    if (fd_ < 0) return errorCode_ == 0 ? Fail(EBADF) : false;
    if (errorCode_ != 0) {
        Discard();
        return false;
    }
    if (::fsync(fd_) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    reachStep(SaveStep::Written, target_);
    const QByteArray from = QFile::encodeName(scratch_);
    // A new file takes the name itself: a link of that name (even a dangling
    // one) means the name is taken.
    const QByteArray to = QFile::encodeName(replace ? final_ : target_);
    const bool placed = replace ? ::rename(from.constData(), to.constData()) == 0
                                : ::link(from.constData(), to.constData()) == 0;
    if (!placed) {
        Fail(errno);
        Discard();
        return false;
    }
    if (!replace) ::unlink(from.constData());
    ::close(fd_);
    fd_ = -1;
    CloseFolder();
    QIODevice::close();
    reachStep(SaveStep::Committed, target_);
    if (const int err = syncFolder(QFileInfo(final_).absolutePath())) return Fail(err);
    return true;
}

qint64 AtomicFile::ReadBack(qint64 offset, char* into, qint64 n) const {
    if (fd_ < 0) return -1;
    return ::pread(fd_, into, static_cast<size_t>(n), static_cast<off_t>(offset));
}

qint64 AtomicFile::WrittenSize() const {
    struct stat st;
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? st.st_size : -1;
}

bool AtomicFile::Commit() { return Finish(true); }
bool AtomicFile::CommitNew() { return Finish(false); }

void AtomicFile::Discard() {
    if (fd_ >= 0) {
        // Through the folder's descriptor: a folder moved meanwhile still
        // holds the scratch file under its name.
        const QByteArray name = QFile::encodeName(QFileInfo(scratch_).fileName());
        const bool removed = folderFd_ >= 0 ? ::unlinkat(folderFd_, name.constData(), 0) == 0 || errno == ENOENT
                                            : ::unlink(QFile::encodeName(scratch_).constData()) == 0 || errno == ENOENT;
        if (!removed) {
            leftBehind_ = scratch_;
            char folder[4096];
            const QByteArray fdLink = "/proc/self/fd/" + QByteArray::number(folderFd_);
            const ssize_t n = folderFd_ >= 0 ? ::readlink(fdLink.constData(), folder, sizeof folder) : -1;
            if (n > 0 && n < static_cast<ssize_t>(sizeof folder))
                leftBehind_ = QFile::decodeName(QByteArray(folder, static_cast<qsizetype>(n))) + '/' +
                              QFile::decodeName(name);
        }
        ::close(fd_);
        fd_ = -1;
    }
    CloseFolder();
    if (isOpen()) QIODevice::close();
}

int RemoveLeftScratchFiles(const QString& folder) {
    static const QRegularExpression kScratch(QStringLiteral("^\\..*\\.saving-(\\d{1,10})-[0-9a-f]{8}$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QDir dir(folder);
    int removed = 0;
    const QStringList names =
        dir.entryList({QStringLiteral(".*.saving-*")}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = kScratch.match(name);
        if (!m.hasMatch() || ownerRuns(m.captured(1).toLongLong())) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Still locked: its owner lives after all (another pid space).
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

void SetSaveStepHookForTesting(std::function<void(SaveStep, const QString&)> hook) { stepHook() = std::move(hook); }

}  // namespace zl::fileio
