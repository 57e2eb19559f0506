#include "core/base/file_helpers.h"

#include "platform/files/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/clock.h"
#include "platform/files/regular_file.h"

namespace zl {
namespace {

constexpr const char* kDeleteSource = "p_DestroyFile";

// The error number the windows expect for a failed system call.
VbError errorFromErrno(int err, const QString& source = QString()) {
    VbError e;
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        e.number = kVbPermissionDenied;
        e.description = QStringLiteral("Permission denied");
        break;
    case ENOENT:
    case ENOTDIR:
        e.number = kVbPathNotFound;
        e.description = QStringLiteral("Path not found");
        break;
    case ENAMETOOLONG:
    case EINVAL:
        e.number = kVbBadFileName;
        e.description = QStringLiteral("Bad file name or number");
        break;
    default:
        e.number = kVbPathFileAccess;
        e.description = QStringLiteral("Path/File access error");
        break;
    }
    e.description += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(err)) + QLatin1Char(')');
    e.source = source;
    return e;
}

VbError badName(const QString& source = QString()) {
    return VbError{kVbBadFileName, QStringLiteral("Bad file name or number"), source};
}

bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// Opens with the given flags, creating the file with the usual permissions;
// closes it again. 0 or the errno of the failure.
int touch(const QByteArray& native, int flags) {
    const int fd = ::open(native.constData(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

}  // namespace

bool PathExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!hasWildcard(name)) return info.exists() || info.isSymLink();
    const QDir dir = info.dir();
    const QStringList hits = dir.entryList(QStringList{name}, QDir::AllEntries | QDir::Hidden |
                                                                  QDir::System | QDir::NoDotAndDotDot);
    return !hits.isEmpty();
}

bool FileExists(const QString& path) {
    const int fd = files::OpenRegularForReading(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

VbError WriteBytesToFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return badName();
    const QByteArray native = QFile::encodeName(path);
    // No O_TRUNC: the bytes go over the file's start and a longer file keeps
    // its tail; a caller that needs exactly these bytes writes a missing file.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errorFromErrno(errno);
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return errorFromErrno(err);
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0) return errorFromErrno(errno);
    return {};
}

namespace {

VbError fileExists() { return VbError{kVbFileExists, QStringLiteral("File already exists"), QString()}; }

}  // namespace

VbError WriteNewFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return badName();
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) == 0) return fileExists();
    // The bytes go into a scratch file beside the target first; linking it
    // under the target's name then either creates the name whole or fails
    // because the name exists.
    fileio::AtomicFile f(path);
    if (f.open() && f.write(bytes) == bytes.size() && f.CommitNew()) return {};
    if (f.ErrorCode() == EEXIST) return fileExists();
    return errorFromErrno(f.ErrorCode());
}

void WaitTimeOfDay(double seconds, const std::function<bool()>& stop) {
    const double start = clock::SecondsSinceMidnight();
    for (;;) {
        if (clock::Quitting() || (stop && stop())) return;
        double elapsed = clock::SecondsSinceMidnight() - start;
        // Past midnight the time of day starts again at 0; a clock set back
        // counts as elapsed time too, so the wait can never hang.
        if (elapsed < 0) elapsed += 86400.0;
        if (elapsed >= seconds) return;
        clock::PumpMessages();
        // Nothing here needs sub-millisecond precision; give the processor back.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

VbError DeleteFileAndWait(const QString& path) {
    if (path.isEmpty()) return badName(QString::fromLatin1(kDeleteSource));
    const QByteArray native = QFile::encodeName(path);
    // Create it when missing so the deletion never meets a missing file.
    if (const int err = touch(native, O_RDWR | O_CREAT)) return errorFromErrno(err, QString::fromLatin1(kDeleteSource));
    if (::unlink(native.constData()) != 0) return errorFromErrno(errno, QString::fromLatin1(kDeleteSource));
    WaitTimeOfDay(0.2);
    return {};
}

}  // namespace zl
