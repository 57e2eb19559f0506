/*
 * Turns device opens and every port call into lines of one shared log file. Each device and each
 * port it opens holds the file through a shared pointer, so the file stays open while any of them
 * lives. Writes from several ports are serialized by the file's mutex.
 */
#include "platform/midi/midi_log_device.h"

#include "platform/system/clock.h"

namespace zl::midi {

MidiLogFile::MidiLogFile(const std::string& path) {
    // A log that cannot be opened leaves the devices silent, like any other
    // logging device; the program does not depend on it.
    file_ = std::fopen(path.c_str(), "a");
}

MidiLogFile::~MidiLogFile() {
    if (file_) std::fclose(file_);
}

void MidiLogFile::Write(const std::string& what) {
    // The line is formatted before the lock is taken, so the lock covers only the write and the
    // flush; a file that failed to open makes each write a no-op.
    const std::string line = LogLine(clock::SecondsSinceStart(), what);
    std::lock_guard<std::mutex> lock(lock_);
    if (!file_) return;
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

namespace {

class LoggingPort : public MidiOutPort {
public:
    explicit LoggingPort(std::shared_ptr<MidiLogFile> log) : log_(std::move(log)) {}
    void Send(const ShortMessage& message) override { log_->Write(LogShort(message)); }
    void Reset() override { log_->Write("reset"); }
    void Close() override { log_->Write("close"); }

private:
    std::shared_ptr<MidiLogFile> log_;
};

class LoggingDevice : public MidiOutDevice {
public:
    LoggingDevice(std::string name, std::shared_ptr<MidiLogFile> log)
        : name_(std::move(name)), log_(std::move(log)) {}
    std::string Name() const override { return name_; }
    winmm::MMRESULT Open(int32_t requestedId, std::unique_ptr<MidiOutPort>& port) override {
        // The id is logged as the caller gave it, so a mapper open logs -1 although it opens
        // device 0.
        log_->Write("open " + std::to_string(requestedId));
        // Every open succeeds and gets a port of its own on the shared file.
        port = std::make_unique<LoggingPort>(log_);
        return winmm::MMSYSERR_NOERROR;
    }

private:
    std::string name_;
    std::shared_ptr<MidiLogFile> log_;
};

}  // namespace

std::unique_ptr<MidiOutDevice> MakeLoggingDevice(std::string name, std::shared_ptr<MidiLogFile> log) {
    return std::make_unique<LoggingDevice>(std::move(name), std::move(log));
}

}  // namespace zl::midi
