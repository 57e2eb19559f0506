#pragma once
// The capture's buffer on disk and what fills it. The buffer is a file of raw
// PCM bytes in the recording's format; the sink converts heard frames into
// that format and appends them. Both may be used from the tap's drain thread
// and the user-interface thread at once, so each guards itself.
#include "platform/audio/audio_capture.h"
#include "platform/audio/audio_convert.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zl::audio {

// The file is a WAVE file in the making: a 44-byte header that names the
// format (its sizes left 0, "up to the end of the file") and then the
// samples. A buffer left behind by a process that ended without saving can
// so be read back whole (see LeftCaptureBuffers).
class CaptureBuffer {
public:
    CaptureBuffer() = default;
    ~CaptureBuffer() { Remove(); }
    CaptureBuffer(const CaptureBuffer&) = delete;
    CaptureBuffer& operator=(const CaptureBuffer&) = delete;

    // A new file in `folder` (the temporary folder when empty), with no
    // samples and the header of `format`.
    bool Create(const QString& folder, const CaptureFormat& format);
    // Rewrites the header for samples of another format.
    void SetFormat(const CaptureFormat& format);
    bool Append(const uint8_t* bytes, size_t n);
    // Drops every sample; the header stays.
    void Truncate();
    // Bytes of samples.
    uint64_t Size() const;
    // Writes the first `bytes` bytes of samples to `out`.
    bool CopyTo(QIODevice& out, uint64_t bytes) const;
    // Closes and deletes the file.
    void Remove();
    // Closes the file and leaves it where it is, for a later start to save.
    void Release();
    QString Path() const;

private:
    void WriteHeader(const CaptureFormat& format);

    mutable std::mutex mutex_;
    int fd_ = -1;
    QString path_;
    uint64_t size_ = 0;
};

// Converts heard frames to the recording's format and appends them.
class CaptureSink {
public:
    explicit CaptureSink(CaptureBuffer& buffer) : buffer_(buffer) {}

    // A new run of frames at `srcRate` with `srcChannels` channels.
    void Begin(int srcRate, int srcChannels, const CaptureFormat& format);
    void Feed(const float* interleaved, size_t frames);
    // Ends the run: what the rate conversion still holds goes to the buffer.
    void End();
    // True once an append failed (a full disk).
    bool Failed() const;

private:
    CaptureBuffer& buffer_;
    mutable std::mutex mutex_;
    std::unique_ptr<PcmConverter> converter_;
    std::vector<uint8_t> scratch_;
    bool failed_ = false;
};

}  // namespace zl::audio
