/*
 * Wraps one POSIX file descriptor for the encoder, opened read-only or read-write. Its read and
 * write loops retry interrupted calls, and it syncs to disk at close only when something was
 * written. OpenFile closes any earlier file first, so one FileIo holds at most one descriptor;
 * lastCount_ records the bytes moved by the latest read or write.
 */
#include "core/recorder/file_io.h"

#include "platform/media/wav_header.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zl::recorder {

bool FileIo::OpenFile(const QString& name, Access access) {
    CloseFile();
    const QByteArray path = QFile::encodeName(name);
    if (path.isEmpty()) {
        // An empty encoded name fails as a missing file would, with errno set for the caller.
        errno = ENOENT;
        return false;
    }
    // Reading asks for nothing more: a file the user may read but not
    // write (immutable, append-only, on a read-only mount) opens, and a
    // missing one stays missing.
    int fd = access == Access::Read ? ::open(path.constData(), O_RDONLY | O_CLOEXEC)
                                    : ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // When ReadWrite is refused for permission or a read-only file system, the file is opened
    // read-only instead, so the open succeeds but later writes fail.
    if (fd < 0 && access == Access::ReadWrite && (errno == EACCES || errno == EROFS))
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    fd_ = fd;
    written_ = false;
    name_ = name;
    return true;
}

bool FileIo::CloseFile() {
    if (fd_ < 0) return false;
    if (written_) ::fsync(fd_);
    ::close(fd_);
    fd_ = -1;
    return true;
}

bool FileIo::FlushBuffers() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool FileIo::writeWavHeader(uint32_t dataLength) {
    // The sum is taken in 64 bits, so length + 36 cannot wrap before it is compared.
    if (uint64_t{dataLength} + 36 >= wav::kUnknownSize32) return false;
    const QByteArray header = wav::PcmHeader(44100, 2, 16, dataLength);
    return WriteBytes(header.constData(), static_cast<uint32_t>(header.size())) && FlushBuffers();
}

bool FileIo::WriteBytes(const void* data, uint32_t count) {
    lastCount_ = 0;
    if (fd_ < 0) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (lastCount_ < count) {
        const ssize_t w = ::write(fd_, bytes + lastCount_, count - lastCount_);
        if (w < 0 && errno == EINTR) continue;
        // A zero-byte write would otherwise loop forever, so it counts as failure; lastCount_
        // keeps the bytes already written.
        if (w <= 0) return false;
        lastCount_ += static_cast<uint32_t>(w);
        written_ = true;
    }
    return true;
}

bool FileIo::SeekTo(int64_t offset) {
    return fd_ >= 0 && offset >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool FileIo::IsFileAt(const QString& path) const {
    struct stat opened {}, named {};
    const QByteArray name = QFile::encodeName(path);
    return fd_ >= 0 && !name.isEmpty() && ::fstat(fd_, &opened) == 0 && ::stat(name.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

int32_t FileIo::ReadBytes(void* data, uint32_t count) {
    lastCount_ = 0;
    if (fd_ < 0) return 0;
    auto* bytes = static_cast<char*>(data);
    while (lastCount_ < count) {
        const ssize_t r = ::read(fd_, bytes + lastCount_, count - lastCount_);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return 0;
        // End of file stops the loop, and the call still succeeds with lastCount_ below count.
        if (r == 0) break;
        lastCount_ += static_cast<uint32_t>(r);
    }
    return 1;
}

}  // namespace zl::recorder
