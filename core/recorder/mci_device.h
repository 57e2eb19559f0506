#pragma once
// The device side of the multimedia command interpreter: what a device type
// must do for the commands the recorder sends. The interpreter parses a
// command text, looks the device up by its alias and calls one of these
// methods; a device never sees command text.
//
// Every method returns 0 or one of the codes of mci_errors.h. The defaults
// refuse the command, so a device implements only what it supports: the file
// player implements play, pause, resume, stop, set and status; the capture
// device ("waveaudio") adds record, save, delete and capability.
//
// Methods run on the user-interface thread and must return without pumping
// events: the interpreter looks the alias up again on every command, and a
// device may be closed and destroyed by the next one.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/recorder/mci_errors.h"

namespace zl::mci {

// One "keyword value" pair of a set command ("samplespersec", "44100"), or
// the time format ("time format", "frames"). Keywords are lower case.
struct SetItem {
    QString keyword;
    QString value;
};

class Device {
public:
    virtual ~Device() = default;

    // From and to in the device's time format; empty when not given.
    virtual int Play(std::optional<int64_t> from, std::optional<int64_t> to) {
        (void)from, (void)to;
        return kErrUnsupportedFunction;
    }
    virtual int Pause() { return kErrUnsupportedFunction; }
    virtual int Resume() { return kErrUnsupportedFunction; }
    virtual int Stop() { return kErrUnsupportedFunction; }
    virtual int Record() { return kErrUnsupportedFunction; }
    // The path is the file name exactly as the command quoted it.
    virtual int Save(const QString& path) {
        (void)path;
        return kErrUnsupportedFunction;
    }
    virtual int Delete() { return kErrUnsupportedFunction; }
    virtual int Set(const std::vector<SetItem>& items) {
        (void)items;
        return kErrUnsupportedFunction;
    }
    // The item is lower case with single blanks ("length", "position").
    virtual int Status(const QString& item, QString& answer) {
        (void)item, (void)answer;
        return kErrUnsupportedFunction;
    }
    // The item as for Status ("can save"); answers "true" or "false".
    virtual int Capability(const QString& item, QString& answer) {
        (void)item, (void)answer;
        return kErrUnsupportedFunction;
    }
    // Called once before the device is taken out of the table (close, close
    // all); releases the file and the audio.
    virtual void Close() {}
};

// What an open command asks for.
struct OpenRequest {
    QString element;      // the file, exactly as quoted; empty for "new"
    bool isNew = false;   // "open new ...": no file (a capture buffer)
    QString type;         // as written ("MPEGVideo", "waveaudio")
    QString alias;        // as written; looked up without case
    int64_t parent = 0;   // the window a video would draw into (unused)
    int64_t style = 0;
};

// Makes a device for an open command: 0 and the device, or an error code.
using DeviceFactory = std::function<int(const OpenRequest& request, std::unique_ptr<Device>& device)>;

}  // namespace zl::mci
