/*
 * Opens a name for reading only after checking, on the open descriptor itself, that it is a
 * regular file, and tells what kind of thing a name denotes.
 */
#include "platform/files/regular_file.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zl::files {

FileKind KindOf(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return FileKind::Missing;
    if (S_ISREG(st.st_mode)) return FileKind::Regular;
    if (S_ISDIR(st.st_mode)) return FileKind::Folder;
    return FileKind::Other;
}

int OpenRegularForReading(const QString& path) {
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; the
    // descriptor is checked before anything is read from it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st {};
    // Checking with fstat on the descriptor, not stat on the name, means the kind checked is the
    // kind actually opened, even if the name is swapped in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Blocking reads are restored once the file is known to be regular; if F_GETFL fails, the
    // descriptor stays non-blocking.
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool OpenRegularForReading(QFile& file, const QString& path, QIODevice::OpenMode extra) {
    const int fd = OpenRegularForReading(path);
    if (fd < 0) return false;
    // A failed open leaves the descriptor to be closed here.
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString NotARegularFileText(const QString& path) {
    return QStringLiteral("Can't open \"%1\": it is not a regular file.").arg(QDir::toNativeSeparators(path));
}

}  // namespace zl::files
