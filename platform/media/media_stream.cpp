#include "platform/media/media_stream.h"

#include <QFile>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_bus.h"
#include "platform/media/media_bus_stream.h"
#include "platform/media/media_midi_stream.h"
#include "platform/media/media_sample_decoder.h"
#include "platform/files/regular_file.h"

namespace zl::audio {
namespace {

// A WAV or MP3 file, decoded as it plays: a feeder thread keeps a ring of
// about a second and a half of stereo at the bus's rate filled, and the
// render thread only copies out of it. The memory is the same for any file.
class SampleStream : public BusStream {
public:
    SampleStream(std::unique_ptr<SampleDecoder> decoder)
        : BusStream(decoder->LengthMs()), decoder_(std::move(decoder)), ring_(2 * kRingFrames) {}

    ~SampleStream() override {
        LeaveBus();
        {
            std::lock_guard<std::mutex> guard(wakeLock_);
            quit_ = true;
        }
        wake_.notify_all();
        if (feeder_.joinable()) feeder_.join();
    }

    bool Start() {
        feeder_ = std::thread([this] { feed(); });
        return JoinBus();
    }

protected:
    // Under the stream's lock, so the render thread is not in the ring; the
    // decode lock keeps the feeder out of it as well.
    void StartAt(int64_t fromMs) override {
        std::lock_guard<std::mutex> guard(decodeLock_);
        written_.store(0, std::memory_order_relaxed);
        read_.store(0, std::memory_order_relaxed);
        ended_ = !decoder_->Seek(MsToFrames(fromMs));
        // The start is decoded at once, so the first blocks never play silence.
        fillSome(kStartFrames);
        wake_.notify_all();
    }

    void RenderFrames(int frames, float* left, float* right) override {
        const uint64_t r = read_.load(std::memory_order_relaxed);
        const uint64_t available = written_.load(std::memory_order_acquire) - r;
        const int n = static_cast<int>(std::min<uint64_t>(available, static_cast<uint64_t>(frames)));
        for (int i = 0; i < n; ++i) {
            const size_t at = 2 * ((r + static_cast<uint64_t>(i)) & (kRingFrames - 1));
            left[i] += ring_[at];
            right[i] += ring_[at + 1];
        }
        // Frames the feeder has not made yet (a slow disk) play as silence.
        read_.store(r + static_cast<uint64_t>(n), std::memory_order_release);
    }

private:
    static constexpr uint64_t kRingFrames = 1u << 16;  // a power of two
    static constexpr int kChunkFrames = 4096;
    static constexpr int kStartFrames = 16384;

    // Decodes up to `most` frames into the free part of the ring. Under the
    // decode lock. True when it made any.
    bool fillSome(int most) {
        bool made = false;
        while (most > 0 && !ended_) {
            const uint64_t w = written_.load(std::memory_order_relaxed);
            const uint64_t free = kRingFrames - (w - read_.load(std::memory_order_acquire));
            // Up to the ring's end, so a chunk is one stretch of memory.
            const uint64_t toEnd = kRingFrames - (w & (kRingFrames - 1));
            const int n = static_cast<int>(std::min<uint64_t>({free, toEnd, static_cast<uint64_t>(most),
                                                               static_cast<uint64_t>(kChunkFrames)}));
            if (n <= 0) break;
            const int got = decoder_->Read(ring_.data() + 2 * (w & (kRingFrames - 1)), n);
            if (got < n) ended_ = true;
            written_.store(w + static_cast<uint64_t>(got), std::memory_order_release);
            most -= got;
            made = made || got > 0;
        }
        return made;
    }

    void feed() {
        for (;;) {
            bool made = false, ended = false;
            {
                std::lock_guard<std::mutex> guard(decodeLock_);
                made = fillSome(kChunkFrames);
                ended = ended_;
            }
            std::unique_lock<std::mutex> lock(wakeLock_);
            if (quit_) return;
            // A full ring waits a little (the render thread never signals,
            // it only takes frames); the end waits for the next Play, and
            // Play has decoded the first part itself.
            if (!made) wake_.wait_for(lock, std::chrono::milliseconds(ended ? 100 : 2));
        }
    }

    std::unique_ptr<SampleDecoder> decoder_;  // under decodeLock_
    bool ended_ = true;                       // under decodeLock_
    std::vector<float> ring_;
    std::atomic<uint64_t> written_{0};  // frames the feeder made since the start
    std::atomic<uint64_t> read_{0};     // frames the render thread took
    std::mutex decodeLock_;
    std::mutex wakeLock_;
    std::condition_variable wake_;
    bool quit_ = false;  // under wakeLock_
    std::thread feeder_;
};

std::unique_ptr<MediaStream> openSampled(int fd, MediaOpenResult& result) {
    std::unique_ptr<SampleDecoder> decoder = OpenSampleDecoder(fd);
    if (!decoder) {
        result = MediaOpenResult::Unsupported;
        return nullptr;
    }
    auto stream = std::make_unique<SampleStream>(std::move(decoder));
    if (!stream->Start()) {
        result = MediaOpenResult::Unsupported;
        return nullptr;
    }
    result = MediaOpenResult::Ok;
    return stream;
}

}  // namespace

std::unique_ptr<MediaStream> OpenMediaFile(const QString& path, MediaOpenResult& result) {
    // Only a regular file: a FIFO would wait for a writer in open().
    const int fd = files::OpenRegularForReading(path);
    if (fd < 0) {
        result = MediaOpenResult::NotFound;
        return nullptr;
    }
    char head[4] = {};
    if (::pread(fd, head, sizeof head, 0) == 4 && QByteArray(head, 4) == "MThd") {
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            result = MediaOpenResult::NotFound;
            return nullptr;
        }
        // One byte past the limit tells a file too long, even one that grew
        // since it was opened.
        const QByteArray bytes = file.size() > kMaxMidiFileBytes ? QByteArray() : file.read(kMaxMidiFileBytes + 1);
        if (bytes.isEmpty() || bytes.size() > kMaxMidiFileBytes) {
            result = MediaOpenResult::Unsupported;
            return nullptr;
        }
        return OpenMidiStream(bytes, result);
    }
    return openSampled(fd, result);
}

}  // namespace zl::audio
