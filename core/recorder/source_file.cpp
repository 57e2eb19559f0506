#include "core/recorder/source_file.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zl::recorder {

bool SourceFile::Open(const QString& path) {
    path_ = path;
    if (!io_.OpenFile(path, FileIo::Access::Read)) return false;
    struct stat st {};
    if (::fstat(io_.Handle(), &st) != 0) {
        const int err = errno;
        io_.CloseFile();
        errno = err;
        return false;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    size_ = st.st_size;
    mtimeSec_ = st.st_mtim.tv_sec;
    mtimeNsec_ = st.st_mtim.tv_nsec;
    return true;
}

QByteArray SourceFile::ReadAt(int64_t offset, int count) {
    QByteArray bytes(count > 0 ? count : 0, Qt::Uninitialized);
    if (count <= 0 || !io_.SeekTo(offset) || io_.ReadBytes(bytes.data(), static_cast<uint32_t>(count)) == 0)
        return QByteArray();
    bytes.truncate(static_cast<qsizetype>(io_.LastCount()));
    return bytes;
}

SourceFile::State SourceFile::Now() const {
    struct stat named {}, opened {};
    if (::stat(QFile::encodeName(path_).constData(), &named) != 0) return {Change::Gone, 0};
    if (!io_.IsOpen() || ::fstat(io_.Handle(), &opened) != 0 || named.st_dev != dev_ || named.st_ino != ino_)
        return {Change::Replaced, 0};
    // The file still open here is the one at the name; whatever was written
    // into it since it was opened was not read.
    if (opened.st_size > size_) return {Change::Grew, opened.st_size - size_};
    if (opened.st_size != size_ || opened.st_mtim.tv_sec != mtimeSec_ || opened.st_mtim.tv_nsec != mtimeNsec_)
        return {Change::Rewritten, 0};
    return {Change::None, 0};
}

SourceFile::Deletion SourceFile::DeleteIfUnchanged() const {
    Deletion result;
    result.state = Now();
    if (result.state.change != Change::None) return result;
    // Removing the name, never making one: a name that is gone stays gone.
    if (::unlink(QFile::encodeName(path_).constData()) != 0) {
        result.error = errno;
        return result;
    }
    result.deleted = true;
    return result;
}

}  // namespace zl::recorder
