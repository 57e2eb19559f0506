#pragma once
// The logging device (ZEMBRIO_MIDI_LOG=<file>): makes no sound and appends one
// line per call to the file, stamped with the seconds since the program
// started: "open <id>", "close", "reset" or "short <SS> <D1> <D2>" (what the
// device receives, after clamping). Each line is flushed at once so a test can
// read the file while the program runs.
#include "platform/midi/midi_device.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace zl::midi {

// One log file, shared by every logging device of the list.
class MidiLogFile {
public:
    explicit MidiLogFile(const std::string& path);
    ~MidiLogFile();
    MidiLogFile(const MidiLogFile&) = delete;
    MidiLogFile& operator=(const MidiLogFile&) = delete;

    void Write(const std::string& what);

private:
    std::mutex lock_;
    std::FILE* file_ = nullptr;
};

std::unique_ptr<MidiOutDevice> MakeLoggingDevice(std::string name, std::shared_ptr<MidiLogFile> log);

}  // namespace zl::midi
