#pragma once
// A system audio input feeding the capture (through the system's audio
// service, Qt Multimedia). It asks the device for the recording's own format
// and takes whatever the device offers instead when it refuses; the sink
// converts.
#include "platform/audio/audio_capture.h"

#include <QByteArray>

#include <memory>

namespace zl::audio {

class CaptureSink;

bool SystemInputExists(const QByteArray& id);

class SystemInputStream {
public:
    // Starts the input with the id and feeds `sink` (from the event loop of
    // the calling thread) until the object is destroyed; nothing when the
    // device is missing or does not start.
    static std::unique_ptr<SystemInputStream> Start(const QByteArray& id, const CaptureFormat& format,
                                                    CaptureSink& sink);
    ~SystemInputStream();

    struct Impl;

private:
    explicit SystemInputStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zl::audio
