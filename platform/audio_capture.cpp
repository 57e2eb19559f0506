/*
 * Records either the program's own output mix (empty input id) or a named system input into a disk
 * buffer, and saves that buffer as a WAV file. Both paths feed one CaptureSink, which converts
 * frames to the chosen format and appends them to the CaptureBuffer; for the mix, a TapDrain
 * thread reads the tap into the sink. Each state-changing call first halts whichever path runs, so
 * the sink's held frames reach the buffer before it is changed, saved or removed.
 */
#include "platform/audio_capture.h"

#include "platform/audio_capture_buffer.h"
#include "platform/audio_capture_input.h"
#include "platform/audio_tap.h"
#include "platform/wav_header.h"

#include <QSaveFile>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zl::audio {
namespace {

// Accepts only consistent formats: alignment must be the bytes per frame and bytesPerSec the bytes
// per second, e.g. 16-bit stereo at 44100 Hz needs alignment 4 and bytesPerSec 176400.
bool FormatValid(const CaptureFormat& f) {
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.samplesPerSec < 8000 || f.samplesPerSec > 192000) return false;
    return f.alignment == f.channels * f.bitsPerSample / 8 && f.bytesPerSec == f.alignment * f.samplesPerSec;
}

}  // namespace

// Drains the output mix's tap every few milliseconds on a thread of its own,
// so a recording keeps up while the user-interface thread is busy.
class TapDrain {
public:
    explicit TapDrain(CaptureSink& sink) : sink_(sink) {}
    ~TapDrain() { Stop(); }

    void Start() {
        StartTap();
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    // Ends the tap first, so the last drain takes everything heard.
    void Stop() {
        // With no thread to join (never started or already stopped) Stop does nothing, so every
        // Halt may call it.
        if (!thread_.joinable()) return;
        StopTap();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // last is true once stop is set; the drain after it is the final one, and since
            // StopTap ran first, no frame arrives after it. The lock is released during Drain so
            // Stop never waits on a drain.
            const bool last = wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; });
            lock.unlock();
            Drain();
            lock.lock();
            if (last) return;
        }
    }
    // Reads 1024 frames at a time until the tap is empty, so a backlog after a stall clears in one
    // wake.
    void Drain() {
        float block[2048];
        size_t got;
        while ((got = ReadTap(block, sizeof block / sizeof block[0] / kTapChannels)) > 0) sink_.Feed(block, got);
    }

    CaptureSink& sink_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

// Declared buffer, sink, drain so destruction runs the other way: the drain's thread is joined
// before the sink and buffer it writes to go away.
struct AudioCapture::Impl {
    QString bufferFolder;
    bool open = false;
    bool recording = false;
    bool paused = false;
    QByteArray inputId;
    CaptureFormat format;
    CaptureBuffer buffer;
    CaptureSink sink{buffer};
    TapDrain drain{sink};
    std::unique_ptr<SystemInputStream> input;

    // Leaves the state neither recording nor paused, which Pause then overrides.
    void Halt() {
        drain.Stop();
        input.reset();
        sink.End();
        recording = false;
        paused = false;
    }
};

AudioCapture::AudioCapture(QString bufferFolder) : impl_(std::make_unique<Impl>()) {
    impl_->bufferFolder = std::move(bufferFolder);
}

AudioCapture::~AudioCapture() { Close(); }

CaptureError AudioCapture::Open(const QByteArray& inputId) {
    Impl& d = *impl_;
    if (d.open) return CaptureError::AlreadyOpen;
    // An empty id selects the output mix's tap; any other id must name a system input that exists
    // now.
    if (!inputId.isEmpty() && !SystemInputExists(inputId)) return CaptureError::InputUnavailable;
    if (!d.buffer.Create(d.bufferFolder)) return CaptureError::FileError;
    d.inputId = inputId;
    d.format = CaptureFormat{};
    d.open = true;
    return CaptureError::None;
}

CaptureError AudioCapture::SetFormat(const CaptureFormat& format) {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    // recording stays true while paused, so a paused recording also refuses a new format.
    if (d.recording) return CaptureError::Busy;
    if (!FormatValid(format)) return CaptureError::BadFormat;
    // Samples of two formats cannot share one file.
    if (format.alignment != d.format.alignment || format.samplesPerSec != d.format.samplesPerSec) d.buffer.Truncate();
    d.format = format;
    return CaptureError::None;
}

CaptureError AudioCapture::Record() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    // A running recording is left alone; from a pause or stop, Halt ends the previous run before a
    // new one appends to the same buffer.
    if (d.recording && !d.paused) return CaptureError::None;
    d.Halt();
    if (d.inputId.isEmpty()) {
        d.sink.Begin(TapSampleRate(), kTapChannels, d.format);
        d.drain.Start();
    } else {
        d.input = SystemInputStream::Start(d.inputId, d.format, d.sink);
        if (!d.input) return CaptureError::InputUnavailable;
    }
    d.recording = true;
    return CaptureError::None;
}

CaptureError AudioCapture::Pause() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    if (!d.recording) return CaptureError::None;
    d.Halt();
    d.recording = true;
    d.paused = true;
    return CaptureError::None;
}

CaptureError AudioCapture::Stop() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    d.Halt();
    return d.sink.Failed() ? CaptureError::FileError : CaptureError::None;
}

CaptureError AudioCapture::Save(const QString& path) {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    d.Halt();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return CaptureError::FileError;
    // Only whole frames are written: with alignment 4 and 10 bytes buffered, 8 go into the file
    // and the header.
    const uint64_t bytes = d.buffer.Size() - d.buffer.Size() % static_cast<uint64_t>(d.format.alignment);
    out.write(wav::PlainHeader(d.format.samplesPerSec, d.format.channels, d.format.bitsPerSample, bytes));
    const bool copied = d.buffer.CopyTo(out, bytes);
    // QSaveFile replaces the file at path only on commit, so a failed copy leaves an earlier file
    // unchanged.
    if (!copied || !out.commit()) return CaptureError::FileError;
    return CaptureError::None;
}

CaptureError AudioCapture::Delete() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    // Does not halt: a running recording keeps appending to the emptied buffer.
    d.buffer.Truncate();
    return CaptureError::None;
}

CaptureError AudioCapture::Close() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    d.Halt();
    d.buffer.Remove();
    d.open = false;
    return CaptureError::None;
}

bool AudioCapture::IsOpen() const { return impl_->open; }
bool AudioCapture::IsRecording() const { return impl_->recording && !impl_->paused; }
bool AudioCapture::IsPaused() const { return impl_->paused; }
CaptureFormat AudioCapture::Format() const { return impl_->format; }

uint64_t AudioCapture::LengthFrames() const {
    return impl_->open ? impl_->buffer.Size() / static_cast<uint64_t>(impl_->format.alignment) : 0;
}

int64_t AudioCapture::LengthMs() const {
    // E.g. 88200 frames at 44100 Hz give 2000 ms; the division rounds down.
    return static_cast<int64_t>(LengthFrames() * 1000 / static_cast<uint64_t>(impl_->format.samplesPerSec));
}

QString AudioCapture::BufferPath() const { return impl_->open ? impl_->buffer.Path() : QString(); }

}  // namespace zl::audio
