/*
 * Adapts the platform audio capture to the recorder's command interpreter as the "waveaudio"
 * device type. A factory registered with the interpreter builds one WaveAudioDevice per "open new"
 * request and asks the input choice at that moment. Each command method forwards to the capture
 * and maps its error enum onto the interpreter's codes through CodeOf. The reason from the latest
 * save is kept in one process-wide string, which every capture device shares and
 * LastCaptureSaveFailure reads back.
 */
#include "core/recorder/capture_device.h"

#include "platform/audio/audio_capture.h"

namespace zl::mci {
namespace {

// A function-local static, so the string exists on first use; every Save that reaches the capture
// overwrites it, successful ones included.
QString& lastSaveFailure() {
    static QString reason;
    return reason;
}

// NotOpen and Busy both map to kErrNotReady, so a caller cannot tell them apart from the code
// alone.
int CodeOf(audio::CaptureError e) {
    switch (e) {
        case audio::CaptureError::None: return kMciOk;
        case audio::CaptureError::NotOpen: return kErrNotReady;
        case audio::CaptureError::AlreadyOpen: return kErrAliasInUse;
        case audio::CaptureError::BadFormat: return kErrBadFormat;
        case audio::CaptureError::Busy: return kErrNotReady;
        case audio::CaptureError::InputUnavailable: return kErrInputUnavailable;
        case audio::CaptureError::FileError: return kErrCannotWrite;
    }
    return kErrUnsupportedFunction;
}

class WaveAudioDevice : public Device {
public:
    explicit WaveAudioDevice(const QString& bufferFolder) : capture_(bufferFolder) {}

    int Open(const QByteArray& input) { return CodeOf(capture_.Open(input)); }

    int Record() override { return CodeOf(capture_.Record()); }
    int Pause() override { return CodeOf(capture_.Pause()); }
    // Resume goes on recording into the same buffer.
    int Resume() override { return capture_.IsPaused() ? CodeOf(capture_.Record()) : kMciOk; }
    int Stop() override { return CodeOf(capture_.Stop()); }
    int Save(const QString& path) override {
        // An empty path is refused before the capture is asked, and leaves the last save failure
        // as it was.
        if (path.isEmpty()) return kErrMissingParameter;
        const int code = CodeOf(capture_.Save(path));
        lastSaveFailure() = capture_.LastSaveError();
        return code;
    }
    int Delete() override { return CodeOf(capture_.Delete()); }

    // The format keywords change only what they name; the whole new format
    // is checked once, so "set" is all or nothing.
    int Set(const std::vector<SetItem>& items) override {
        // Edits a copy of the current format, so an item rejected part-way returns before
        // SetFormat and the device keeps its old format. Example: "channels 1 bitspersample x"
        // sets channels in the copy, then fails with kErrBadNumber.
        audio::CaptureFormat f = capture_.Format();
        bool formatGiven = false;
        for (const SetItem& item : items) {
            // Only "ms" and "milliseconds" are accepted, and they change nothing, as times are
            // always milliseconds.
            if (item.keyword == QLatin1String("time format")) {
                if (item.value != QLatin1String("ms") && item.value != QLatin1String("milliseconds"))
                    return kErrUnrecognizedKeyword;
                continue;
            }
            int* field = item.keyword == QLatin1String("samplespersec")   ? &f.samplesPerSec
                         : item.keyword == QLatin1String("channels")      ? &f.channels
                         : item.keyword == QLatin1String("bitspersample") ? &f.bitsPerSample
                         : item.keyword == QLatin1String("alignment")     ? &f.alignment
                         : item.keyword == QLatin1String("bytespersec")   ? &f.bytesPerSec
                                                                          : nullptr;
            if (!field) return kErrUnrecognizedKeyword;
            bool ok = false;
            const int value = item.value.toInt(&ok);
            if (!ok) return kErrBadNumber;
            *field = value;
            formatGiven = true;
        }
        // A set that names only the time format never calls SetFormat.
        return formatGiven ? CodeOf(capture_.SetFormat(f)) : kMciOk;
    }

    int Status(const QString& item, QString& answer) override {
        if (item == QLatin1String("length") || item == QLatin1String("position")) {
            answer = QString::number(capture_.LengthMs());
        } else if (item == QLatin1String("mode")) {
            answer = capture_.IsRecording() ? QStringLiteral("recording")
                     : capture_.IsPaused()  ? QStringLiteral("paused")
                                            : QStringLiteral("stopped");
        } else if (item == QLatin1String("time format")) {
            answer = QStringLiteral("milliseconds");
        } else if (item == QLatin1String("ready")) {
            answer = QStringLiteral("true");
        } else {
            return kErrUnrecognizedKeyword;
        }
        return kMciOk;
    }

    int Capability(const QString& item, QString& answer) override {
        if (item != QLatin1String("can save") && item != QLatin1String("can record")) return kErrUnrecognizedKeyword;
        answer = QStringLiteral("true");
        return kMciOk;
    }

    void Close() override { capture_.Close(); }

private:
    audio::AudioCapture capture_;
};

}  // namespace

QString LastCaptureSaveFailure() { return lastSaveFailure(); }

DeviceFactory MakeWaveAudioFactory(CaptureInputChoice input, QString bufferFolder) {
    // Only "open new" is served; opening an existing file returns kErrUnsupportedFile. The device
    // is handed over only after Open succeeds, so a failed open leaves `device` as it was.
    return [input = std::move(input), bufferFolder](const OpenRequest& request, std::unique_ptr<Device>& device) -> int {
        if (!request.isNew) return kErrUnsupportedFile;
        auto d = std::make_unique<WaveAudioDevice>(bufferFolder);
        const int code = d->Open(input ? input() : QByteArray());
        if (code != kMciOk) return code;
        device = std::move(d);
        return kMciOk;
    };
}

void RegisterWaveAudioDevice(Interpreter& interpreter, CaptureInputChoice input) {
    interpreter.RegisterType(QStringLiteral("waveaudio"), MakeWaveAudioFactory(std::move(input)));
}

}  // namespace zl::mci
