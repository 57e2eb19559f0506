#pragma once
// The capture device: records either the program's own output mix (the tap
// on the mix bus, always present, so a score records on a machine without a
// sound card) or one of the system's audio inputs, converts what it hears to
// the recording's rate, channels and sample width, and keeps the samples in a
// buffer file on disk (a long recording costs no memory). Save writes a PCM
// WAVE file whose samples begin right after a 44-byte header, or past 4 GiB
// an RF64 file with the true sizes in its ds64 chunk (wav::PcmHeader).
//
// One object stands for the one device of the command interpreter; its
// operations follow the device's life: Open, SetFormat, Record, Pause, Stop,
// Save, Delete (empty the buffer), Close. Every operation belongs to the
// user-interface thread; the output mix is drained by a thread of the object.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace zl::audio {

struct CaptureFormat {
    int samplesPerSec = 44100;
    int channels = 2;
    int bitsPerSample = 16;
    int alignment = 4;        // channels * bits / 8
    int bytesPerSec = 176400; // alignment * samplesPerSec
};

enum class CaptureError {
    None,
    NotOpen,          // an operation other than Open on a closed device
    AlreadyOpen,      // Open on an open device
    BadFormat,        // SetFormat with values the device cannot record
    Busy,             // SetFormat while recording
    InputUnavailable, // the chosen system input is gone or refuses to start
    FileError,        // the buffer or the saved file cannot be written
};

// A recording input: the program's own output mix has an empty id and is
// always first; the system's inputs follow with their device ids.
struct CaptureInput {
    QByteArray id;
    QString description;
};
std::vector<CaptureInput> CaptureInputs();
inline constexpr const char* kOutputMixDescription = "Program output (what you hear)";

// The buffer files are named with this prefix and a unique ending.
inline constexpr const char* kCaptureBufferPrefix = "zembrio-capture-";

// Capture buffers in `folder` (the temporary folder when empty) that belong
// to this user and that no running process holds open: takes left by a
// process that ended, or was killed, before they were saved.
std::vector<QString> LeftCaptureBuffers(const QString& folder = {});
// Writes a left buffer as a PCM WAVE file at `wavPath` (a buffer without a
// header of its own holds 44100 Hz, 16-bit stereo, the usual recording) and
// then removes the buffer. On failure the buffer stays as it was and
// `error` says why.
bool SaveLeftCaptureBuffer(const QString& buffer, const QString& wavPath, QString& error);

class AudioCapture {
public:
    // The buffer file is made in `bufferFolder` (the system's temporary
    // folder when empty) and removed on Close.
    explicit AudioCapture(QString bufferFolder = {});
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Opens the device on an input (an id from CaptureInputs; empty = the
    // output mix), with an empty buffer and the format 44100 Hz, 16-bit,
    // stereo.
    CaptureError Open(const QByteArray& inputId = {});
    // Accepts 8 or 16 bits, 1 or 2 channels, 8000..192000 samples per
    // second, and an alignment and byte rate that agree with them.
    CaptureError SetFormat(const CaptureFormat& format);
    // Starts recording, or goes on after Pause or Stop, appending to the
    // buffer.
    CaptureError Record();
    CaptureError Pause();
    // Ends recording; everything heard up to now is in the buffer.
    CaptureError Stop();
    // Stops a recording in progress, then writes the buffer as a WAVE file
    // (replacing the file whole, or leaving an old one untouched on failure).
    CaptureError Save(const QString& path);
    // Why the last Save failed, in the system's words ("No space left on
    // device"); empty after a Save that succeeded.
    QString LastSaveError() const;
    // Empties the buffer (recording, if running, goes on into it).
    CaptureError Delete();
    // Stops and closes the device. The buffer file is removed, unless it
    // holds samples recorded since the last Save or Delete: a take is never
    // thrown away unsaved, and a later start saves it (LeftCaptureBuffers).
    CaptureError Close();

    bool IsOpen() const;
    bool IsRecording() const;
    bool IsPaused() const;
    CaptureFormat Format() const;
    // The recording's length so far, in frames of its format and in
    // milliseconds.
    uint64_t LengthFrames() const;
    int64_t LengthMs() const;
    // The buffer file while the device is open, else empty.
    QString BufferPath() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zl::audio
