/*
 * CaptureBuffer keeps a file made by mkstemp, with a WAVE header at offset 0 and samples after it.
 * Each read and write uses an explicit offset, so size_ alone marks where the samples end. Every
 * method takes mutex_, so the drain thread's appends never interleave with the user-interface
 * thread's Size, CopyTo or Truncate. CaptureSink holds a PcmConverter between Begin and End,
 * converts each batch into scratch_, appends it, and records any short append in failed_.
 */
#include "platform/audio/audio_capture_buffer.h"

#include "platform/media/wav_header.h"

#include <QDir>
#include <algorithm>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace zl::audio {

namespace {
constexpr off_t kHeader = wav::kPlainHeaderBytes;
}  // namespace

bool CaptureBuffer::Create(const QString& folder, const CaptureFormat& format) {
    // Remove takes mutex_ itself, so it must run before the lock is taken; std::mutex is not
    // recursive.
    Remove();
    std::lock_guard<std::mutex> lock(mutex_);
    const QString dir = folder.isEmpty() ? QDir::tempPath() : folder;
    QByteArray name = QFile::encodeName(dir + "/" + QString::fromLatin1(kCaptureBufferPrefix) + "XXXXXX");
    // mkstemp creates the file exclusively and writes the real name over the XXXXXX in place.
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    fd_ = fd;
    path_ = QFile::decodeName(name);
    size_ = 0;
    WriteHeader(format);
    return true;
}

void CaptureBuffer::SetFormat(const CaptureFormat& format) {
    std::lock_guard<std::mutex> lock(mutex_);
    WriteHeader(format);
}

// Callers hold mutex_. A header write that fails for any reason other than EINTR goes unreported.
void CaptureBuffer::WriteHeader(const CaptureFormat& f) {
    if (fd_ < 0) return;
    const QByteArray header = wav::PcmHeader(f.samplesPerSec, f.channels, f.bitsPerSample, 0);
    ssize_t w;
    do {
        w = ::pwrite(fd_, header.constData(), static_cast<size_t>(header.size()), 0);
    } while (w < 0 && errno == EINTR);
}

bool CaptureBuffer::Append(const uint8_t* bytes, size_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return false;
    size_t done = 0;
    while (done < n) {
        // Short writes continue from where they stopped. size_ grows by whatever was written, so
        // writing 300 of 512 bytes before an error adds 300 and returns false.
        const ssize_t w = ::pwrite(fd_, bytes + done, n - done, kHeader + static_cast<off_t>(size_ + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += static_cast<size_t>(w);
    }
    size_ += done;
    return done == n;
}

void CaptureBuffer::Truncate() {
    std::lock_guard<std::mutex> lock(mutex_);
    // size_ is reset only when the cut succeeded.
    if (fd_ >= 0 && ::ftruncate(fd_, kHeader) == 0) size_ = 0;
}

uint64_t CaptureBuffer::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return size_;
}

bool CaptureBuffer::CopyTo(QIODevice& out, uint64_t bytes) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a file, only an empty copy succeeds.
    if (fd_ < 0) return bytes == 0;
    char block[65536];
    uint64_t at = 0;
    while (at < bytes) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(sizeof block, bytes - at));
        const ssize_t got = ::pread(fd_, block, want, kHeader + static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 means the file is shorter than `bytes`, and the copy fails.
        if (got <= 0 || out.write(block, got) != got) return false;
        at += static_cast<uint64_t>(got);
    }
    return true;
}

void CaptureBuffer::Remove() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return;
    ::close(fd_);
    QFile::remove(path_);
    fd_ = -1;
    path_.clear();
    size_ = 0;
}

// The path is forgotten but the file stays on disk.
void CaptureBuffer::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    size_ = 0;
}

QString CaptureBuffer::Path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

void CaptureSink::Begin(int srcRate, int srcChannels, const CaptureFormat& f) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A new converter replaces the previous one, together with anything it still held.
    converter_ = std::make_unique<PcmConverter>(srcRate, srcChannels, f.samplesPerSec, f.channels, f.bitsPerSample);
}

void CaptureSink::Feed(const float* interleaved, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Frames fed before Begin or after End are dropped.
    if (!converter_) return;
    scratch_.clear();
    converter_->Push(interleaved, frames, scratch_);
    if (!buffer_.Append(scratch_.data(), scratch_.size())) failed_ = true;
}

void CaptureSink::End() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!converter_) return;
    scratch_.clear();
    converter_->Finish(scratch_);
    // With the converter gone, a second End does nothing.
    converter_.reset();
    if (!buffer_.Append(scratch_.data(), scratch_.size())) failed_ = true;
}

bool CaptureSink::Failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

}  // namespace zl::audio
