#include "core/recorder/source_file.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zl::recorder {
namespace {

// A digest fast enough that reading a take again costs about what reading
// it from the disk costs; not kept anywhere, only compared.
constexpr auto kDigest = QCryptographicHash::Blake2b_256;

// The read-back's block: large enough to read fast, small enough that the
// window is pumped often.
constexpr int64_t kCheckBlock = 4 << 20;

bool SameTimes(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// `count` bytes at `offset` through pread, whatever the file position;
// false (errno set, 0 when the file ended) when fewer came.
bool ReadFully(int fd, int64_t offset, char* into, int64_t count) {
    while (count > 0) {
        const ssize_t n = ::pread(fd, into, static_cast<size_t>(count), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = 0;
            return false;
        }
        into += n;
        offset += n;
        count -= n;
    }
    return true;
}

}  // namespace

SourceFile::SourceFile() : digest_(kDigest) {}

bool SourceFile::Open(const QString& path) {
    path_ = path;
    struct stat named {};
    linkAtOpen_ = ::lstat(QFile::encodeName(path).constData(), &named) == 0 && S_ISLNK(named.st_mode);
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
    digest_.reset();
    digested_ = 0;
    gap_ = false;
    return true;
}

QByteArray SourceFile::ReadAt(int64_t offset, int count) {
    QByteArray bytes(count > 0 ? count : 0, Qt::Uninitialized);
    if (count <= 0 || !io_.SeekTo(offset) || io_.ReadBytes(bytes.data(), static_cast<uint32_t>(count)) == 0)
        return QByteArray();
    bytes.truncate(static_cast<qsizetype>(io_.LastCount()));
    return bytes;
}

bool SourceFile::DigestTo(int64_t end) {
    if (!io_.IsOpen() || gap_) return false;
    std::vector<char> block(static_cast<size_t>(std::min<int64_t>(kCheckBlock, std::max<int64_t>(end - digested_, 1))));
    while (digested_ < end) {
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(block.size()), end - digested_);
        if (!ReadFully(io_.Handle(), digested_, block.data(), n)) return false;
        digest_.addData(QByteArrayView(block.data(), static_cast<qsizetype>(n)));
        digested_ += n;
    }
    return true;
}

int32_t SourceFile::ReadNext(void* data, uint32_t count) {
    const off_t at = io_.IsOpen() ? ::lseek(io_.Handle(), 0, SEEK_CUR) : -1;
    const int32_t result = io_.ReadBytes(data, count);
    if (result == 0 || io_.LastCount() == 0) return result;
    if (at == digested_) {
        digest_.addData(QByteArrayView(static_cast<const char*>(data), static_cast<qsizetype>(io_.LastCount())));
        digested_ += io_.LastCount();
    } else {
        gap_ = true;
    }
    return result;
}

bool SourceFile::ReadBackMatches(const std::function<bool()>& between, bool& stopped, int& error) const {
    QCryptographicHash again(kDigest);
    std::vector<char> block(static_cast<size_t>(std::min<int64_t>(kCheckBlock, std::max<int64_t>(size_, 1))));
    for (int64_t at = 0; at < size_;) {
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(block.size()), size_ - at);
        if (!ReadFully(io_.Handle(), at, block.data(), n)) {
            error = errno;
            return false;
        }
        again.addData(QByteArrayView(block.data(), static_cast<qsizetype>(n)));
        at += n;
        if (between && between()) {
            stopped = true;
            return false;
        }
    }
    return again.result() == digest_.result();
}

SourceFile::State SourceFile::Now(const std::function<bool()>& between, bool readBack) const {
    struct stat named {}, opened {};
    State state;
    state.linkAtOpen = linkAtOpen_;
    // The name itself is looked at, never a link's file: a link put at the
    // name is not the file that was read, whatever it leads to.
    if (::lstat(QFile::encodeName(path_).constData(), &named) != 0) {
        state.change = errno == ENOENT ? Change::Gone : Change::Unreadable;
        state.error = errno;
        return state;
    }
    if (S_ISLNK(named.st_mode)) {
        state.change = Change::Link;
        return state;
    }
    if (!io_.IsOpen() || ::fstat(io_.Handle(), &opened) != 0) {
        state.change = Change::Unreadable;
        state.error = io_.IsOpen() ? errno : EBADF;
        return state;
    }
    if (named.st_dev != dev_ || named.st_ino != ino_) {
        state.change = Change::Replaced;
        return state;
    }
    // The file still open here is the one at the name; whatever was written
    // into it since it was opened was not read.
    if (opened.st_size > size_) return {Change::Grew, opened.st_size - size_, 0, linkAtOpen_};
    if (opened.st_size != size_ || !DigestedWhole()) return {Change::Rewritten, 0, 0, linkAtOpen_};
    if (!readBack) return state;
    bool stopped = false;
    int error = 0;
    const bool same = ReadBackMatches(between, stopped, error);
    if (stopped) return {Change::NotChecked, 0, 0, linkAtOpen_};
    if (error != 0) return {Change::Unreadable, 0, error, linkAtOpen_};
    // A write during the read-back changes the change time, which nothing
    // can set back.
    struct stat after {};
    if (!same || ::fstat(io_.Handle(), &after) != 0 || !SameTimes(opened, after))
        return {after.st_size > size_ ? Change::Grew : Change::Rewritten, std::max<int64_t>(0, after.st_size - size_),
                0, linkAtOpen_};
    checked_ = after;
    return state;
}

SourceFile::Deletion SourceFile::DeleteIfUnchanged(const std::function<bool()>& between) const {
    Deletion result;
    result.state = Now(between);
    if (result.state.change != Change::None) return result;
    // The name must still hold this very file, its times as the read-back
    // left them, the moment it is removed.
    struct stat named {}, opened {};
    const bool same = ::lstat(QFile::encodeName(path_).constData(), &named) == 0 && S_ISREG(named.st_mode) &&
                      named.st_dev == dev_ && named.st_ino == ino_ && ::fstat(io_.Handle(), &opened) == 0 &&
                      SameTimes(opened, checked_);
    if (!same) {
        result.state = Now({}, false);
        if (result.state.change == Change::None) result.state.change = Change::Rewritten;
        return result;
    }
    // Removing the name, never making one: a name that is gone stays gone.
    if (::unlink(QFile::encodeName(path_).constData()) != 0) {
        result.error = errno;
        return result;
    }
    result.deleted = true;
    return result;
}

}  // namespace zl::recorder
