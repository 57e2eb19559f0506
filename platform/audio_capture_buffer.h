#pragma once
// The capture's buffer on disk and what fills it. The buffer is a file of raw
// PCM bytes in the recording's format; the sink converts heard frames into
// that format and appends them. Both may be used from the tap's drain thread
// and the user-interface thread at once, so each guards itself.
#include "platform/audio_capture.h"
#include "platform/audio_convert.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zl::audio {

class CaptureBuffer {
public:
    CaptureBuffer() = default;
    ~CaptureBuffer() { Remove(); }
    CaptureBuffer(const CaptureBuffer&) = delete;
    CaptureBuffer& operator=(const CaptureBuffer&) = delete;

    // A new empty file in `folder` (the temporary folder when empty).
    bool Create(const QString& folder);
    bool Append(const uint8_t* bytes, size_t n);
    void Truncate();
    uint64_t Size() const;
    // Writes the first `bytes` bytes of the buffer to `out`.
    bool CopyTo(QIODevice& out, uint64_t bytes) const;
    // Closes and deletes the file.
    void Remove();
    QString Path() const;

private:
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
