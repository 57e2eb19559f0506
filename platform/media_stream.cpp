/*
 * Opens a media file as a stream for the mix bus. OpenMediaFile checks that the path is a readable
 * regular file and peeks at its first four bytes. A file that starts with "MThd", the Standard
 * MIDI File header, is read whole and handed to OpenMidiStream. Any other file is decoded by
 * libsndfile, converted to interleaved stereo at the bus rate by toBusStereo, and wrapped in a
 * SampleStream that joins the bus. Every path reports its outcome through the result
 * out-parameter.
 */
#include "platform/media_stream.h"

#include <QFile>
#include <QFileInfo>
#include <sndfile.h>

#include <vector>

#include "platform/audio_bus.h"
#include "platform/media_bus_stream.h"
#include "platform/media_midi_stream.h"

namespace zl::audio {
namespace {

// A WAV or MP3 file, decoded whole when it opens into stereo at the bus's
// rate, so the render thread only copies.
class SampleStream : public BusStream {
public:
    SampleStream(std::vector<float> stereo, int64_t lengthMs)
        : BusStream(lengthMs), samples_(std::move(stereo)) {}
    ~SampleStream() override { LeaveBus(); }
    bool Start() { return JoinBus(); }

protected:
    // Seeking sets the next frame to render. A position past the end makes RenderFrames add
    // nothing.
    void StartAt(int64_t fromMs) override { next_ = MsToFrames(fromMs); }
    void RenderFrames(int frames, float* left, float* right) override {
        const int64_t total = static_cast<int64_t>(samples_.size() / 2);
        // The loop stops at the last frame, so the tail of a block past the end stays as the bus
        // gave it. += mixes this stream into whatever the bus already holds.
        for (int i = 0; i < frames && next_ < total; ++i, ++next_) {
            left[i] += samples_[2 * next_];
            right[i] += samples_[2 * next_ + 1];
        }
    }

private:
    std::vector<float> samples_;
    int64_t next_ = 0;  // render thread, or under the lock
};

// Interleaved stereo at the bus's rate from any channel count and rate:
// mono goes to both sides, channels past the second are dropped, and another
// rate is converted by linear interpolation.
std::vector<float> toBusStereo(const std::vector<float>& in, int channels, int rate) {
    // The caller has already rejected a channel count of zero or less, so this division is
    // defined.
    const int64_t frames = static_cast<int64_t>(in.size()) / channels;
    auto at = [&](int64_t f, int side) { return in[f * channels + (channels > 1 ? side : 0)]; };
    // Integer scaling truncates. For example, a file at half the bus rate with 100 frames gives
    // 200 output frames.
    const int64_t outFrames = rate == kSampleRate ? frames : frames * kSampleRate / rate;
    std::vector<float> out(static_cast<size_t>(outFrames) * 2);
    for (int64_t o = 0; o < outFrames; ++o) {
        // This is the fractional source position. At half the bus rate, o=3 gives src=1.5, so i=1
        // and frac=0.5, and the output is the midpoint of frames 1 and 2.
        const double src = rate == kSampleRate ? double(o) : double(o) * rate / kSampleRate;
        const int64_t i = static_cast<int64_t>(src);
        const double frac = src - double(i);
        for (int side = 0; side < 2; ++side) {
            const float a = at(i, side);
            // The last source frame has no successor, so it repeats its own value instead of
            // reading past the end.
            const float b = i + 1 < frames ? at(i + 1, side) : a;
            out[2 * o + side] = static_cast<float>(a + (b - a) * frac);
        }
    }
    return out;
}

std::unique_ptr<MediaStream> openSampled(const QString& path, MediaOpenResult& result) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        result = MediaOpenResult::Unsupported;
        return nullptr;
    }
    std::vector<float> raw;
    // Decoding runs in blocks of 4096 frames. Each read appends got × channels samples, so a short
    // final block adds only what was decoded.
    if (info.channels > 0 && info.samplerate > 0) {
        std::vector<float> block(4096 * static_cast<size_t>(info.channels));
        sf_count_t got = 0;
        while ((got = sf_readf_float(file, block.data(), 4096)) > 0)
            raw.insert(raw.end(), block.begin(), block.begin() + got * info.channels);
    }
    sf_close(file);
    // This check comes after sf_close, so the file is closed on the failure path too.
    if (info.channels <= 0 || info.samplerate <= 0) {
        result = MediaOpenResult::Unsupported;
        return nullptr;
    }
    const int64_t frames = static_cast<int64_t>(raw.size()) / info.channels;
    // The length is rounded to the nearest millisecond. For example, 22 frames at 44100 Hz gives
    // (22000 + 22050) / 44100 = 0 ms.
    const int64_t lengthMs = (frames * 1000 + info.samplerate / 2) / info.samplerate;
    auto stream = std::make_unique<SampleStream>(toBusStereo(raw, info.channels, info.samplerate), lengthMs);
    if (!stream->Start()) {
        result = MediaOpenResult::Unsupported;
        return nullptr;
    }
    result = MediaOpenResult::Ok;
    return stream;
}

}  // namespace

std::unique_ptr<MediaStream> OpenMediaFile(const QString& path, MediaOpenResult& result) {
    QFile file(path);
    // A missing path, a directory or a file that cannot be opened all report NotFound.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        result = MediaOpenResult::NotFound;
        return nullptr;
    }
    // peek does not consume the bytes, so a MIDI file is still read from its start.
    const QByteArray head = file.peek(4);
    if (head == "MThd") {
        const QByteArray bytes = file.readAll();
        return OpenMidiStream(bytes, result);
    }
    // The Qt handle is released before libsndfile reopens the file by its path.
    file.close();
    return openSampled(path, result);
}

}  // namespace zl::audio
