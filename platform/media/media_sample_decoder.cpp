#include "platform/media/media_sample_decoder.h"

#include <samplerate.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "platform/audio/audio_bus.h"
#include "platform/media/mpeg_frame_scan.h"
#include "platform/audio/resampler_type.h"

namespace zl::audio {
namespace {

// Samples (not frames) read from the file at once, whatever its channels.
constexpr int kBlockSamples = 16384;

// The file as libsndfile reads it: its bytes from `base` on, through
// `bytes`, which reads the file on disk or in memory (and keeps it open).
struct VirtualFile {
    ByteSource bytes;
    int64_t size = 0;
    int64_t base = 0;
    sf_count_t at = 0;

    static sf_count_t length(void* self) {
        auto* f = static_cast<VirtualFile*>(self);
        return f->size - f->base;
    }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        auto* f = static_cast<VirtualFile*>(self);
        const sf_count_t base = whence == SEEK_CUR ? f->at : whence == SEEK_END ? length(self) : 0;
        const sf_count_t to = base + offset;
        if (to < 0) return -1;
        f->at = to;
        return to;
    }
    static sf_count_t read(void* into, sf_count_t count, void* self) {
        auto* f = static_cast<VirtualFile*>(self);
        const sf_count_t n = std::clamp<sf_count_t>(length(self) - f->at, 0, std::max<sf_count_t>(count, 0));
        const int64_t got = n > 0 ? f->bytes(f->base + f->at, static_cast<char*>(into), n) : 0;
        if (got <= 0) return 0;
        f->at += got;
        return got;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return static_cast<VirtualFile*>(self)->at; }
};

// Source frames handed to the resampler at once.
constexpr int kSupplyFrames = 4096;
// Output frames made and dropped at once after a seek.
constexpr int kSkipFrames = 4096;
// Source frames a seek starts ahead of its target at the bus's rate or
// below it, so the resampler's filter has its whole window of true samples
// by then (its half is under 50 frames there, and widens as the rate
// falls).
constexpr int64_t kFilterLeadFrames = 64;

class SndfileDecoder : public SampleDecoder {
public:
    // `source` is what libsndfile reads, from its first byte also for the
    // length of an MP3.
    SndfileDecoder(SNDFILE* file, const SF_INFO& info, std::unique_ptr<VirtualFile> source)
        : file_(file),
          source_(std::move(source)),
          channels_(info.channels),
          rate_(info.samplerate),
          ratio_(static_cast<double>(kSampleRate) / static_cast<double>(rate_)),
          blockFrames_(std::max(1, kBlockSamples / info.channels)),
          block_(static_cast<size_t>(blockFrames_) * static_cast<size_t>(info.channels)) {
        frames_ = countFrames(info, source_->bytes, source_->size);
        // Whole milliseconds, rounded, computed without overflow for any
        // frame count and rate.
        lengthMs_ = static_cast<int64_t>((static_cast<__int128>(frames_) * 1000 + rate_ / 2) / rate_);
        if (rate_ != kSampleRate && src_is_valid_ratio(ratio_)) {
            int error = 0;
            resampler_ = src_callback_new(&SndfileDecoder::supply, kResamplerType, 2, &error, this);
            supply_.resize(2 * kSupplyFrames);
        }
        seekSource(0);
    }
    ~SndfileDecoder() override {
        if (resampler_) src_delete(resampler_);
        sf_close(file_);
    }

    int64_t LengthMs() const override { return lengthMs_; }

    bool Seek(int64_t busFrame) override {
        busFrame = std::max<int64_t>(busFrame, 0);
        if (resampler_) return seekResampled(busFrame);
        // The source position of an output frame: busFrame * rate / kSampleRate,
        // its whole part a frame of the file, the rest kept as the phase.
        const __int128 scaled = static_cast<__int128>(busFrame) * rate_;
        phase_ = static_cast<int64_t>(scaled % kSampleRate);
        return seekSource(scaled / kSampleRate);
    }

    int Read(float* out, int frames) override {
        if (resampler_) return readResampled(out, frames);
        if (!primed_) {
            primed_ = true;
            haveFrame_ = nextFrame(frameL_, frameR_);
        }
        // At the bus's rate every frame of the file in turn; at a rate the
        // resampler cannot reach (a file of a few samples a second, or of
        // millions), the frame each output frame falls in.
        int made = 0;
        for (; made < frames && haveFrame_; ++made) {
            out[2 * made] = frameL_;
            out[2 * made + 1] = frameR_;
            phase_ += rate_;
            while (phase_ >= kSampleRate && haveFrame_) {
                phase_ -= kSampleRate;
                haveFrame_ = nextFrame(frameL_, frameR_);
            }
        }
        return made;
    }

private:
    // Puts the file at a frame, from where the next frames are read. False
    // when the file cannot go there.
    bool seekSource(__int128 frame) {
        blockGot_ = blockAt_ = 0;
        primed_ = false;
        haveFrame_ = false;
        if (resampler_) src_reset(resampler_);
        if (frame >= frames_) {
            ended_ = true;  // at or past the end: nothing more to read
            primed_ = true;
            return true;
        }
        ended_ = false;
        if (sf_seek(file_, static_cast<sf_count_t>(frame), SEEK_SET) >= 0) return true;
        // A file that cannot seek is read from its start up to the frame.
        if (sf_seek(file_, 0, SEEK_SET) < 0) return false;
        float l, r;
        for (__int128 i = 0; i < frame; ++i)
            if (!nextFrame(l, r)) break;
        return true;
    }

    // The resampler starts at a source frame whose bus position is a whole
    // frame (a multiple of rate / gcd(rate, kSampleRate) frames), a filter's
    // width ahead of the target, and the output up to the target is made
    // and dropped: what follows is what reading from the start gives there.
    bool seekResampled(int64_t busFrame) {
        const int64_t common = std::gcd(rate_, static_cast<int64_t>(kSampleRate));
        const int64_t sourceStep = rate_ / common, busStep = kSampleRate / common;
        const __int128 target = static_cast<__int128>(busFrame) * rate_ / kSampleRate;
        const auto lead = static_cast<__int128>(std::ceil(kFilterLeadFrames / std::min(ratio_, 1.0)));
        const __int128 steps = target > lead ? (target - lead) / sourceStep : 0;
        skip_ = static_cast<int64_t>(busFrame - steps * busStep);
        return seekSource(steps * sourceStep);
    }

    int readResampled(float* out, int frames) {
        while (skip_ > 0) {
            scratch_.resize(2 * kSkipFrames);
            const long n = src_callback_read(resampler_, ratio_, static_cast<long>(std::min<int64_t>(skip_, kSkipFrames)),
                                             scratch_.data());
            if (n <= 0) {
                skip_ = 0;
                return 0;
            }
            skip_ -= n;
        }
        const long got = src_callback_read(resampler_, ratio_, frames, out);
        return got > 0 ? static_cast<int>(got) : 0;
    }

    // The resampler's input: the next stereo frames of the file; none at
    // its end.
    static long supply(void* self, float** data) {
        auto* d = static_cast<SndfileDecoder*>(self);
        long n = 0;
        while (n < kSupplyFrames && d->nextFrame(d->supply_[2 * n], d->supply_[2 * n + 1])) ++n;
        *data = d->supply_.data();
        return n;
    }

    // The next frame of the file, its first two channels (mono on both).
    bool nextFrame(float& left, float& right) {
        if (ended_) return false;
        if (blockAt_ >= blockGot_) {
            blockAt_ = 0;
            blockGot_ = sf_readf_float(file_, block_.data(), blockFrames_);
            if (blockGot_ <= 0) {
                blockGot_ = 0;
                ended_ = true;
                return false;
            }
        }
        const float* f = block_.data() + blockAt_ * channels_;
        left = f[0];
        right = channels_ > 1 ? f[1] : f[0];
        ++blockAt_;
        return true;
    }

    // The frames a WAV file's header gives are those it holds. An MP3's are
    // libsndfile's estimate from its size, unless an encoder's header frame
    // gives the exact count: its frames are counted from their headers,
    // without decoding, and the header frame's count, trimmed of the
    // encoder's delay and padding, holds when it is no more. Only what has
    // no frame headers to count (a free-format stream) is decoded once, a
    // block at a time, to count its frames.
    sf_count_t countFrames(const SF_INFO& info, const ByteSource& bytes, int64_t size) {
        const bool known = info.frames >= 0 && info.frames != SF_COUNT_MAX;
        if ((info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG && known) return info.frames;
        if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
            const std::optional<MpegFrameScan> scan = ScanMpegFrames(bytes, size);
            if (scan && scan->sampleRate == info.samplerate) {
                const sf_count_t counted = scan->Samples();
                return scan->headerFrame && known ? std::min(info.frames, counted) : counted;
            }
        }
        sf_count_t total = 0, got = 0;
        while ((got = sf_readf_float(file_, block_.data(), blockFrames_)) > 0) total += got;
        return total;
    }

    SNDFILE* file_;
    std::unique_ptr<VirtualFile> source_;
    const int channels_;
    const int64_t rate_;
    const double ratio_;  // bus frames per frame of the file
    const int blockFrames_;
    std::vector<float> block_;
    sf_count_t frames_ = 0;
    int64_t lengthMs_ = 0;
    sf_count_t blockGot_ = 0, blockAt_ = 0;
    bool ended_ = false;  // the file has given its last frame
    // Without the resampler: the file's frame in hand and the output's
    // position in it, in kSampleRate-ths of a frame.
    bool primed_ = false, haveFrame_ = false;
    float frameL_ = 0, frameR_ = 0;
    int64_t phase_ = 0;
    // With it: its state, its input, and the output frames a seek drops.
    SRC_STATE* resampler_ = nullptr;
    std::vector<float> supply_, scratch_;
    int64_t skip_ = 0;
};

SNDFILE* openAt(VirtualFile& file, int64_t base, SF_INFO& info) {
    file.base = base;
    file.at = 0;
    info = SF_INFO{};
    SF_VIRTUAL_IO io{&VirtualFile::length, &VirtualFile::seek, &VirtualFile::read, &VirtualFile::write,
                     &VirtualFile::tell};
    return sf_open_virtual(&io, SFM_READ, &info, &file);
}

std::unique_ptr<SampleDecoder> openFile(ByteSource bytes, int64_t size) {
    auto source = std::make_unique<VirtualFile>();
    source->bytes = std::move(bytes);
    source->size = size;
    SF_INFO info{};
    SNDFILE* file = openAt(*source, 0, info);
    if (!file) {
        // libsndfile knows an MP3 only by a frame or an ID3v2 tag right at
        // its start (or by a name ending in ".mp3", which bytes in hand do
        // not have). Other bytes between a tag and the first frame (a
        // tagger's padding, a broken tag) hide the stream from it, while the
        // decoders skip them: such a file is read from its first frame on.
        const std::optional<MpegFrameScan> scan = ScanMpegFrames(source->bytes, size);
        if (scan && scan->firstFrame > 0) file = openAt(*source, scan->firstFrame, info);
    }
    if (!file) return nullptr;
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        return nullptr;
    }
    return std::make_unique<SndfileDecoder>(file, info, std::move(source));
}

}  // namespace

std::unique_ptr<SampleDecoder> OpenSampleDecoder(int fd) {
    struct stat st {};
    const int64_t size = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    // The descriptor stays open as long as its reader, which reads at an
    // offset and never moves it.
    struct Descriptor {
        explicit Descriptor(int d) : fd(d) {}
        ~Descriptor() { ::close(fd); }
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        const int fd;
    };
    const auto held = std::make_shared<Descriptor>(fd);
    return openFile(
        [held](int64_t offset, char* into, int64_t n) {
            int64_t got = 0;
            while (got < n) {
                const ssize_t r =
                    ::pread(held->fd, into + got, static_cast<size_t>(n - got), static_cast<off_t>(offset + got));
                if (r < 0 && errno == EINTR) continue;
                if (r <= 0) break;
                got += r;
            }
            return got;
        },
        size);
}

std::unique_ptr<SampleDecoder> OpenSampleDecoder(const QByteArray& bytes) {
    return openFile(
        [bytes](int64_t offset, char* into, int64_t n) {
            const int64_t got = std::clamp<int64_t>(bytes.size() - offset, 0, n);
            if (got > 0) std::memcpy(into, bytes.constData() + offset, static_cast<size_t>(got));
            return got;
        },
        bytes.size());
}

}  // namespace zl::audio
