/*
 * Lists the system's audio inputs and records from one of them through Qt Multimedia. Start finds
 * the input by id and asks for the recording's rate and channels as 16-bit samples, taking the
 * device's preferred format when that is refused. It passes the format in use to the sink with
 * Begin, then starts a QAudioSource that writes into a SinkDevice, which turns each write into
 * float frames for the sink. The stream object owns both and stops the source before it frees the
 * device.
 */
#include "platform/audio/audio_capture_input.h"

#include "platform/audio/audio_capture_buffer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>
#include <optional>
#include <vector>

namespace zl::audio {
namespace {

// Searches the inputs listed at the moment of the call and gives nullopt when no id matches, so
// Start fails for an input that is no longer present.
std::optional<QAudioDevice> FindInput(const QByteArray& id) {
    for (const QAudioDevice& d : QMediaDevices::audioInputs())
        if (d.id() == id) return d;
    return std::nullopt;
}

// Maps one sample into about -1..1. Unsigned 8-bit values are offset by 128, so 0 gives -1 and 128
// gives 0; the signed types are divided by their range. memcpy reads bytes that may not be
// aligned. Any other format gives silence.
float SampleAt(const char* p, QAudioFormat::SampleFormat kind) {
    switch (kind) {
    case QAudioFormat::UInt8: return (static_cast<uint8_t>(*p) - 128) / 128.0f;
    case QAudioFormat::Int16: { int16_t v; std::memcpy(&v, p, 2); return v / 32768.0f; }
    case QAudioFormat::Int32: { int32_t v; std::memcpy(&v, p, 4); return static_cast<float>(v / 2147483648.0); }
    case QAudioFormat::Float: { float v; std::memcpy(&v, p, 4); return v; }
    default: return 0.0f;
    }
}

// The device the audio service writes into: whole frames are converted to
// float and handed to the sink; a partial frame waits for the next write.
class SinkDevice : public QIODevice {
public:
    SinkDevice(const QAudioFormat& format, CaptureSink& sink) : format_(format), sink_(sink) {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        pending_.insert(pending_.end(), data, data + len);
        // Example: 16-bit stereo takes 4 bytes a frame, so 10 pending bytes give 2 frames (4
        // floats) and leave 2 bytes for the next write.
        const int frameBytes = format_.bytesPerFrame();
        const int sampleBytes = format_.bytesPerSample();
        if (frameBytes <= 0 || sampleBytes <= 0) return len;
        const size_t frames = pending_.size() / static_cast<size_t>(frameBytes);
        floats_.resize(frames * static_cast<size_t>(format_.channelCount()));
        for (size_t i = 0; i < floats_.size(); ++i)
            floats_[i] = SampleAt(pending_.data() + i * static_cast<size_t>(sampleBytes), format_.sampleFormat());
        sink_.Feed(floats_.data(), frames);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(frames * frameBytes));
        return len;
    }

private:
    QAudioFormat format_;
    CaptureSink& sink_;
    std::vector<char> pending_;
    std::vector<float> floats_;
};

}  // namespace

struct SystemInputStream::Impl {
    std::unique_ptr<SinkDevice> device;
    std::unique_ptr<QAudioSource> source;
};

bool SystemInputExists(const QByteArray& id) { return FindInput(id).has_value(); }

std::vector<CaptureInput> CaptureInputs() {
    // The first entry has an empty id and the output-mix description; every system input follows
    // it.
    std::vector<CaptureInput> inputs{{QByteArray(), QString::fromLatin1(kOutputMixDescription)}};
    for (const QAudioDevice& d : QMediaDevices::audioInputs()) inputs.push_back({d.id(), d.description()});
    return inputs;
}

std::unique_ptr<SystemInputStream> SystemInputStream::Start(const QByteArray& id, const CaptureFormat& format,
                                                            CaptureSink& sink) {
    const std::optional<QAudioDevice> device = FindInput(id);
    if (!device) return nullptr;
    QAudioFormat wanted;
    wanted.setSampleRate(format.samplesPerSec);
    wanted.setChannelCount(format.channels);
    wanted.setSampleFormat(QAudioFormat::Int16);
    // Begin receives the format actually in use, so a refused request only changes what the sink
    // converts from.
    const QAudioFormat used = device->isFormatSupported(wanted) ? wanted : device->preferredFormat();
    if (used.sampleRate() <= 0 || used.channelCount() <= 0) return nullptr;

    auto impl = std::make_unique<Impl>();
    sink.Begin(used.sampleRate(), used.channelCount(), format);
    impl->device = std::make_unique<SinkDevice>(used, sink);
    impl->source = std::make_unique<QAudioSource>(*device, used);
    impl->source->start(impl->device.get());
    // Returning here destroys impl. Members are destroyed in reverse order of declaration, so the
    // source goes before the device.
    if (impl->source->error() != QAudio::NoError) return nullptr;
    return std::unique_ptr<SystemInputStream>(new SystemInputStream(std::move(impl)));
}

SystemInputStream::SystemInputStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SystemInputStream::~SystemInputStream() {
    // The source first: it must stop writing before its device goes.
    if (impl_->source) impl_->source->stop();
    impl_->source.reset();
    impl_->device.reset();
}

}  // namespace zl::audio
