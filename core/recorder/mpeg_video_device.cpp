/*
 * Plays an audio file as an "MPEGVideo" device: the factory opens the file through the given
 * opener and maps an opening failure to an error code, and the device passes play, pause, resume
 * and stop on to that stream. A paused flag is kept beside the stream because the stream itself
 * only answers whether it is playing. The time format is stored, but lengths and positions are
 * always answered in milliseconds.
 */
#include "core/recorder/mpeg_video_device.h"

namespace zl::mci {
namespace {

class MpegVideoDevice : public Device {
public:
    explicit MpegVideoDevice(std::unique_ptr<audio::MediaStream> stream) : stream_(std::move(stream)) {}

    int Play(std::optional<int64_t> from, std::optional<int64_t> to) override {
        const int64_t length = stream_->LengthMs();
        const int64_t position = stream_->PositionMs();
        // Without "from" a play goes on from where the file stands; from its
        // end it starts over.
        const int64_t start = from.value_or(position >= length ? 0 : position);
        const int64_t end = to.value_or(length);
        // A start past the end, an end past the length or a start after the end is refused before
        // the stream is touched.
        if (start > length || end > length || start > end) return kErrOutOfRange;
        if (!stream_->Play(start, end)) return kErrNoAudioOutput;
        paused_ = false;
        return kMciOk;
    }
    int Pause() override {
        // Pausing a stream that is not playing changes nothing, so a later Resume does not restart
        // it.
        if (stream_->Playing()) {
            stream_->Pause();
            paused_ = true;
        }
        return kMciOk;
    }
    int Resume() override {
        if (paused_) stream_->Resume();
        paused_ = false;
        return kMciOk;
    }
    int Stop() override {
        stream_->Stop();
        paused_ = false;
        return kMciOk;
    }
    int Set(const std::vector<SetItem>& items) override {
        for (const SetItem& item : items) {
            // Any keyword other than "time format" fails the whole call, though the items before
            // it stay applied.
            if (item.keyword != QLatin1String("time format")) return kErrUnrecognizedKeyword;
            if (item.value == QLatin1String("frames")) {
                frames_ = true;
            } else if (item.value == QLatin1String("ms") || item.value == QLatin1String("milliseconds")) {
                frames_ = false;
            } else {
                return kErrUnrecognizedKeyword;
            }
        }
        return kMciOk;
    }
    int Status(const QString& item, QString& answer) override {
        if (item == QLatin1String("length")) {
            answer = QString::number(stream_->LengthMs());
        } else if (item == QLatin1String("position")) {
            answer = QString::number(stream_->PositionMs());
        } else if (item == QLatin1String("mode")) {
            // A stream that reports it is not playing answers "stopped" whatever the paused flag
            // says.
            answer = !stream_->Playing() ? QStringLiteral("stopped")
                     : paused_           ? QStringLiteral("paused")
                                         : QStringLiteral("playing");
        } else if (item == QLatin1String("time format")) {
            answer = frames_ ? QStringLiteral("frames") : QStringLiteral("milliseconds");
        } else if (item == QLatin1String("ready")) {
            answer = QStringLiteral("true");
        } else {
            return kErrUnrecognizedKeyword;
        }
        return kMciOk;
    }
    void Close() override { stream_->Stop(); }

private:
    std::unique_ptr<audio::MediaStream> stream_;
    bool paused_ = false;
    bool frames_ = false;  // only what "status time format" answers
};

// Every result other than these two, Unsupported included, becomes an unsupported file.
int openError(audio::MediaOpenResult result) {
    switch (result) {
        case audio::MediaOpenResult::NotFound: return kErrFileNotFound;
        case audio::MediaOpenResult::NoSynthesizer: return kErrNoAudioOutput;
        default: return kErrUnsupportedFile;
    }
}

}  // namespace

DeviceFactory MakeMpegVideoFactory(MediaOpener opener) {
    return [opener = std::move(opener)](const OpenRequest& request, std::unique_ptr<Device>& device) {
        // A new device or one with no file name is refused without calling the opener.
        if (request.isNew || request.element.isEmpty()) return static_cast<int>(kErrFileNotFound);
        // Starting at Unsupported means a failing opener that sets no result reports an
        // unsupported file.
        audio::MediaOpenResult result = audio::MediaOpenResult::Unsupported;
        std::unique_ptr<audio::MediaStream> stream = opener(request.element, result);
        if (!stream) return openError(result);
        device = std::make_unique<MpegVideoDevice>(std::move(stream));
        return static_cast<int>(kMciOk);
    };
}

void RegisterMpegVideoDevice(Interpreter& interpreter) {
    // Devices of this type open files through audio::OpenMediaFile.
    interpreter.RegisterType(QStringLiteral("MPEGVideo"), MakeMpegVideoFactory(&audio::OpenMediaFile));
}

}  // namespace zl::mci
