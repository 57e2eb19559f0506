/*
 * Records into a CaptureBuffer file through a CaptureSink that converts what it hears. A recording
 * of the output mix starts the tap and a TapDrain thread that feeds the sink; a recording of a
 * system input hands the sink to a SystemInputStream. Record, Pause, Stop, Save and Close all pass
 * through Impl::Halt, which stops every feeder and flushes the converter before any flag changes
 * or the buffer is read. Close either deletes the file or leaves an unsaved take on disk, which
 * LeftCaptureBuffers and SaveLeftCaptureBuffer later find and turn into a WAVE file.
 */
#include "platform/audio/audio_capture.h"

#include "platform/audio/audio_capture_buffer.h"
#include "platform/audio/audio_capture_input.h"
#include "platform/files/atomic_file.h"
#include "platform/audio/audio_tap.h"
#include "platform/media/wav_header.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zl::audio {
namespace {

// Alignment and byte rate must agree exactly with the other fields: 16-bit stereo at 44100 Hz
// needs alignment 2*16/8 = 4 and 4*44100 = 176400 bytes per second.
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

    // The tap starts before the thread, so the first drain already finds frames. stop_ is cleared
    // so that a Start after a Stop runs again. Record always calls Halt first, so no thread is
    // joinable here; assigning over a joinable std::thread would terminate the program.
    void Start() {
        StartTap();
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    // Ends the tap first, so the last drain takes everything heard.
    void Stop() {
        // With no thread running this does nothing, so Halt may call it for system-input
        // recordings and more than once.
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
            // The wait wakes every 10 ms, or at once when Stop sets stop_. Stop has already ended
            // the tap by then, so the drain that follows a true `last` takes everything that is
            // left before the thread returns.
            const bool last = wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; });
            // The lock is released while draining, so Stop can set stop_ without waiting for a
            // drain to finish.
            lock.unlock();
            Drain();
            lock.lock();
            if (last) return;
        }
    }
    // Reads up to 2048 / kTapChannels frames at a time and stops only when ReadTap returns 0, so a
    // backlog empties within one wake-up.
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

// The members are declared in dependency order: sink refers to buffer and drain refers to sink.
// Destruction runs in reverse, so input is reset and drain's destructor joins its thread before
// the sink and buffer are gone.
struct AudioCapture::Impl {
    QString bufferFolder;
    bool open = false;
    bool recording = false;
    bool paused = false;
    bool unsaved = false;  // samples recorded since the last Save or Delete
    QString saveError;     // the system's reason the last Save failed
    QByteArray inputId;
    CaptureFormat format;
    CaptureBuffer buffer;
    CaptureSink sink{buffer};
    TapDrain drain{sink};
    std::unique_ptr<SystemInputStream> input;

    // The order matters: both feeders stop first, then End flushes what the converter still holds.
    // Frames fed after End would be dropped, because Feed ignores a sink that has no converter.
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
    // An empty id means the output mix and is always accepted; a system input is checked before
    // any file is made.
    if (!inputId.isEmpty() && !SystemInputExists(inputId)) return CaptureError::InputUnavailable;
    if (!d.buffer.Create(d.bufferFolder, CaptureFormat{})) return CaptureError::FileError;
    d.inputId = inputId;
    d.format = CaptureFormat{};
    d.unsaved = false;
    d.open = true;
    return CaptureError::None;
}

CaptureError AudioCapture::SetFormat(const CaptureFormat& format) {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    if (d.recording) return CaptureError::Busy;
    if (!FormatValid(format)) return CaptureError::BadFormat;
    // Samples of two formats cannot share one file.
    if (format.alignment != d.format.alignment || format.samplesPerSec != d.format.samplesPerSec) d.buffer.Truncate();
    d.buffer.SetFormat(format);
    d.format = format;
    return CaptureError::None;
}

CaptureError AudioCapture::Record() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    // A recording that is already running is left as it is. A paused or stopped one falls through
    // and starts a new run that appends to the buffer.
    if (d.recording && !d.paused) return CaptureError::None;
    d.Halt();
    if (d.inputId.isEmpty()) {
        d.sink.Begin(TapSampleRate(), kTapChannels, d.format);
        d.drain.Start();
    } else {
        d.input = SystemInputStream::Start(d.inputId, d.format, d.sink);
        // Halt has already cleared recording, so a refused input leaves the device stopped.
        if (!d.input) return CaptureError::InputUnavailable;
    }
    d.recording = true;
    // Set even if no samples arrive; Close still removes an empty buffer because it also checks
    // Size.
    d.unsaved = true;
    return CaptureError::None;
}

CaptureError AudioCapture::Pause() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    if (!d.recording) return CaptureError::None;
    d.Halt();
    // Halt clears both flags; setting them again gives IsPaused true and IsRecording false, and
    // the buffer is kept for the next Record.
    d.recording = true;
    d.paused = true;
    return CaptureError::None;
}

CaptureError AudioCapture::Stop() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    d.Halt();
    // The sink's failure flag is only ever set, never cleared, so any failed append since the
    // device was made turns into FileError here.
    return d.sink.Failed() ? CaptureError::FileError : CaptureError::None;
}

CaptureError AudioCapture::Save(const QString& path) {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    d.Halt();
    fileio::AtomicFile out(path);
    // Rounded down to whole frames: 10 bytes with alignment 4 give 8.
    const uint64_t bytes = d.buffer.Size() - d.buffer.Size() % static_cast<uint64_t>(d.format.alignment);
    const QByteArray header = wav::PcmHeader(d.format.samplesPerSec, d.format.channels, d.format.bitsPerSample, bytes);
    // The && chain short-circuits, so Commit runs only after the open and every write succeeded.
    const bool saved = out.open() && out.write(header) == header.size() && d.buffer.CopyTo(out, bytes) && out.Commit();
    d.saveError = out.Reason();
    if (!saved) return CaptureError::FileError;
    // Only a successful save clears unsaved, so Close after a failed Save keeps the take on disk.
    d.unsaved = false;
    return CaptureError::None;
}

CaptureError AudioCapture::Delete() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    d.buffer.Truncate();
    // While recording runs, new samples keep arriving and still count as unsaved. After a pause or
    // stop, the emptied buffer counts as saved.
    d.unsaved = d.recording && !d.paused;
    return CaptureError::None;
}

CaptureError AudioCapture::Close() {
    Impl& d = *impl_;
    if (!d.open) return CaptureError::NotOpen;
    d.Halt();
    // Release leaves the file on disk for LeftCaptureBuffers; Remove deletes it.
    if (d.unsaved && d.buffer.Size() > 0) {
        d.buffer.Release();
    } else {
        d.buffer.Remove();
    }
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
    // Integer division rounds down: 66150 frames at 44100 Hz give 1500 ms.
    return static_cast<int64_t>(LengthFrames() * 1000 / static_cast<uint64_t>(impl_->format.samplesPerSec));
}

QString AudioCapture::LastSaveError() const { return impl_->saveError; }

QString AudioCapture::BufferPath() const { return impl_->open ? impl_->buffer.Path() : QString(); }

namespace {

// True when a running process holds the file open: its descriptor links
// under /proc name it.
bool HeldOpen(const QString& path) {
    // The canonical path resolves symbolic links so it matches what the /proc fd links show; a
    // missing file gives an empty target and false.
    const QByteArray target = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    if (target.isEmpty()) return false;
    DIR* proc = ::opendir("/proc");
    if (!proc) return true;  // cannot tell: better keep it for a later start
    bool held = false;
    while (const dirent* p = ::readdir(proc)) {
        // Only process directories have names that start with the digits 1 to 9.
        if (p->d_name[0] < '1' || p->d_name[0] > '9') continue;
        const std::string fdDir = std::string("/proc/") + p->d_name + "/fd";
        DIR* fds = ::opendir(fdDir.c_str());
        // Descriptor folders that cannot be opened, such as other users' processes, are skipped.
        if (!fds) continue;
        while (const dirent* f = ::readdir(fds)) {
            if (f->d_name[0] == '.') continue;
            char link[4096];
            const ssize_t n = ::readlink((fdDir + "/" + f->d_name).c_str(), link, sizeof link);
            // readlink does not add a terminator, so the length is compared first and then the
            // bytes.
            if (n == target.size() && std::memcmp(link, target.constData(), static_cast<size_t>(n)) == 0) {
                held = true;
                break;
            }
        }
        ::closedir(fds);
        if (held) break;
    }
    ::closedir(proc);
    return held;
}

}  // namespace

std::vector<QString> LeftCaptureBuffers(const QString& folder) {
    const QDir dir(folder.isEmpty() ? QDir::tempPath() : folder);
    std::vector<QString> left;
    const QFileInfoList files = dir.entryInfoList({QString::fromLatin1(kCaptureBufferPrefix) + QLatin1Char('*')},
                                                  QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& f : files) {
        // Only regular files owned by this user are considered.
        if (f.isSymLink() || f.ownerId() != ::getuid()) continue;
        // A buffer still open in a running process is that process's live recording, so it is left
        // alone.
        if (!HeldOpen(f.absoluteFilePath())) left.push_back(f.absoluteFilePath());
    }
    return left;
}

bool SaveLeftCaptureBuffer(const QString& buffer, const QString& wavPath, QString& error) {
    QFile in(buffer);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    const int64_t size = in.size();
    // A buffer of its own kind names its format; an older one is bare
    // samples of the usual recording format.
    wav::PcmLayout layout{44100, 2, 16, 0, size};
    // When no header is recognised, the defaults apply with data offset 0, and the whole file is
    // taken as samples.
    if (const auto read = wav::ReadPcmLayout(in.read(wav::kPlainHeaderBytes), size)) layout = *read;
    const int64_t align = layout.channels * layout.bitsPerSample / 8;
    // Rounded down to whole frames, with max guarding an alignment of 0: 1003 bytes with alignment
    // 4 give 1000.
    const int64_t bytes = layout.dataBytes - layout.dataBytes % std::max<int64_t>(align, 1);
    fileio::AtomicFile out(wavPath);
    if (!out.open()) {
        error = out.Reason();
        return false;
    }
    out.write(wav::PcmHeader(layout.sampleRate, layout.channels, layout.bitsPerSample, static_cast<uint64_t>(bytes)));
    in.seek(layout.dataOffset);
    char block[65536];
    for (int64_t at = 0; at < bytes;) {
        const qint64 got = in.read(block, std::min<int64_t>(sizeof block, bytes - at));
        if (got <= 0 || out.write(block, got) != got) {
            // A read that returns 0 before `bytes` is reached also counts as a failure; every
            // return before Commit leaves the buffer in place.
            error = got <= 0 ? in.errorString() : out.Reason();
            return false;
        }
        at += got;
    }
    if (!out.Commit()) {
        error = out.Reason();
        return false;
    }
    in.close();
    // The buffer is removed only after the WAVE file has been committed.
    QFile::remove(buffer);
    return true;
}

}  // namespace zl::audio
