#pragma once
// The multimedia command interpreter: takes the command texts of the
// recorder, parses them (mci_command.h) and carries them out on the devices
// it has open, each known by its alias (compared without regard to case).
//
// Device types are registered by name ("MPEGVideo", later "waveaudio"); an
// open of a type nobody registered fails with a clean error, as does a second
// open of an alias that is in use. Every command looks its device up again,
// so a device closed by a handler that ran in between is simply not found.
#include <QString>
#include <memory>
#include <vector>

#include "core/recorder/mci_command.h"
#include "core/recorder/mci_device.h"

namespace zl::mci {

class Interpreter {
public:
    // Registers (or replaces) the factory of a device type; the name is
    // compared without regard to case. An empty factory removes the type.
    void RegisterType(const QString& type, DeviceFactory factory);
    bool HasType(const QString& type) const;

    // Carries out one command: 0 or an error code. `answer` (may be null)
    // receives the reply of status and capability commands, else is emptied.
    int Send(const QString& command, QString* answer = nullptr);

    bool IsOpen(const QString& alias) const;
    int OpenCount() const { return static_cast<int>(devices_.size()); }
    // Closes every device (what "close all" does), without a command.
    void CloseAll();

private:
    struct Open {
        QString alias;
        QString type;
        std::unique_ptr<Device> device;
    };
    struct Type {
        QString name;
        DeviceFactory factory;
    };

    int Execute(const Command& command, QString& answer);
    int OpenDevice(const OpenRequest& request);
    int CloseDevice(const QString& alias);
    Device* Find(const QString& alias) const;
    const DeviceFactory* FactoryOf(const QString& type) const;

    std::vector<Open> devices_;
    std::vector<Type> types_;
};

// The program's one interpreter, and the two calls the recorder's command
// layer is written against.
Interpreter& TheInterpreter();
int SendString(const QString& command, QString* answer = nullptr);
// The text of an error code; false (and an empty text) for a code that is
// not one of the interpreter's.
bool GetErrorString(int code, QString& text);

}  // namespace zl::mci
