#include "platform/media_sample_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio_bus.h"

namespace zl::audio {
namespace {

// Samples (not frames) read from the file at once, whatever its channels.
constexpr int kBlockSamples = 16384;

// Bytes in memory as a libsndfile virtual file.
struct MemoryFile {
    QByteArray bytes;
    sf_count_t at = 0;

    static sf_count_t length(void* self) { return static_cast<MemoryFile*>(self)->bytes.size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        auto* m = static_cast<MemoryFile*>(self);
        const sf_count_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->bytes.size() : 0;
        const sf_count_t to = base + offset;
        if (to < 0) return -1;
        m->at = to;
        return to;
    }
    static sf_count_t read(void* into, sf_count_t count, void* self) {
        auto* m = static_cast<MemoryFile*>(self);
        const sf_count_t n = std::clamp<sf_count_t>(m->bytes.size() - m->at, 0, std::max<sf_count_t>(count, 0));
        if (n > 0) std::memcpy(into, m->bytes.constData() + m->at, static_cast<size_t>(n));
        m->at += n;
        return n;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return static_cast<MemoryFile*>(self)->at; }
};

class SndfileDecoder : public SampleDecoder {
public:
    SndfileDecoder(SNDFILE* file, const SF_INFO& info, std::unique_ptr<MemoryFile> memory)
        : file_(file),
          memory_(std::move(memory)),
          channels_(info.channels),
          rate_(info.samplerate),
          blockFrames_(std::max(1, kBlockSamples / info.channels)),
          block_(static_cast<size_t>(blockFrames_) * static_cast<size_t>(info.channels)) {
        frames_ = countFrames(info);
        // Whole milliseconds, rounded, computed without overflow for any
        // frame count and rate.
        lengthMs_ = static_cast<int64_t>((static_cast<__int128>(frames_) * 1000 + rate_ / 2) / rate_);
        Seek(0);
    }
    ~SndfileDecoder() override { sf_close(file_); }

    int64_t LengthMs() const override { return lengthMs_; }

    bool Seek(int64_t busFrame) override {
        // The source position of an output frame: busFrame * rate / kSampleRate,
        // its whole part a frame of the file, the rest kept as the phase.
        const __int128 scaled = static_cast<__int128>(std::max<int64_t>(busFrame, 0)) * rate_;
        const __int128 frame = scaled / kSampleRate;
        phase_ = static_cast<int64_t>(scaled % kSampleRate);
        blockGot_ = blockAt_ = 0;
        havePrev_ = haveNext_ = false;
        if (frame >= frames_) return true;  // at or past the end: nothing more to read
        if (sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) < 0) {
            // A file that cannot seek is read from its start up to the frame.
            if (sf_seek(file_, 0, SEEK_SET) < 0) return false;
            float l, r;
            for (__int128 i = 0; i < frame; ++i)
                if (!nextFrame(l, r)) return true;
        }
        havePrev_ = nextFrame(prevL_, prevR_);
        haveNext_ = havePrev_ && nextFrame(nextL_, nextR_);
        if (!haveNext_) nextL_ = prevL_, nextR_ = prevR_;
        return true;
    }

    int Read(float* out, int frames) override {
        int made = 0;
        for (; made < frames && havePrev_; ++made) {
            const float t = static_cast<float>(phase_) / kSampleRate;
            out[2 * made] = prevL_ + (nextL_ - prevL_) * t;
            out[2 * made + 1] = prevR_ + (nextR_ - prevR_) * t;
            phase_ += rate_;
            while (phase_ >= kSampleRate && havePrev_) {
                phase_ -= kSampleRate;
                prevL_ = nextL_, prevR_ = nextR_;
                havePrev_ = haveNext_;
                if (haveNext_) haveNext_ = nextFrame(nextL_, nextR_);
            }
        }
        return made;
    }

private:
    // The next frame of the file, its first two channels (mono on both).
    bool nextFrame(float& left, float& right) {
        if (blockAt_ >= blockGot_) {
            blockAt_ = 0;
            blockGot_ = sf_readf_float(file_, block_.data(), blockFrames_);
            if (blockGot_ <= 0) {
                blockGot_ = 0;
                return false;
            }
        }
        const float* f = block_.data() + blockAt_ * channels_;
        left = f[0];
        right = channels_ > 1 ? f[1] : f[0];
        ++blockAt_;
        return true;
    }

    // The frames a WAV file's header gives are those it holds; an MP3's are
    // an estimate, so those are counted by decoding once (a block at a time).
    sf_count_t countFrames(const SF_INFO& info) {
        if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG && info.frames >= 0 && info.frames != SF_COUNT_MAX)
            return info.frames;
        sf_count_t total = 0, got = 0;
        while ((got = sf_readf_float(file_, block_.data(), blockFrames_)) > 0) total += got;
        return total;
    }

    SNDFILE* file_;
    std::unique_ptr<MemoryFile> memory_;
    const int channels_;
    const int64_t rate_;
    const int blockFrames_;
    std::vector<float> block_;
    sf_count_t frames_ = 0;
    int64_t lengthMs_ = 0;
    sf_count_t blockGot_ = 0, blockAt_ = 0;
    int64_t phase_ = 0;  // the source position's fraction, in kSampleRate-ths of a frame
    bool havePrev_ = false, haveNext_ = false;
    float prevL_ = 0, prevR_ = 0, nextL_ = 0, nextR_ = 0;
};

std::unique_ptr<SampleDecoder> decoderFor(SNDFILE* file, const SF_INFO& info, std::unique_ptr<MemoryFile> memory) {
    if (!file) return nullptr;
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        return nullptr;
    }
    return std::make_unique<SndfileDecoder>(file, info, std::move(memory));
}

}  // namespace

std::unique_ptr<SampleDecoder> OpenSampleDecoder(int fd) {
    SF_INFO info{};
    // libsndfile closes the descriptor when it fails to open it too.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    return decoderFor(file, info, nullptr);
}

std::unique_ptr<SampleDecoder> OpenSampleDecoder(const QByteArray& bytes) {
    auto memory = std::make_unique<MemoryFile>();
    memory->bytes = bytes;
    SF_VIRTUAL_IO io{&MemoryFile::length, &MemoryFile::seek, &MemoryFile::read, &MemoryFile::write, &MemoryFile::tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, memory.get());
    return decoderFor(file, info, std::move(memory));
}

}  // namespace zl::audio
