/*
 * Keeps two tables, the registered device types and the open devices, each searched in order with
 * names compared without case. Send parses a text with ParseCommand, and Execute sends open and
 * close to the methods that change the table and every other verb to the device found by its
 * alias. A reply reaches the caller only on success. TheInterpreter holds the program's one
 * instance, which SendString and GetErrorString wrap for the recorder.
 */
#include "core/recorder/mci_interpreter.h"

namespace zl::mci {
namespace {

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

void Interpreter::RegisterType(const QString& type, DeviceFactory factory) {
    // Registering "waveaudio" after "WaveAudio" erases the old entry and appends the new one;
    // stopping at the first match is enough because this method never leaves two entries under one
    // name.
    for (auto it = types_.begin(); it != types_.end(); ++it) {
        if (sameName(it->name, type)) {
            types_.erase(it);
            break;
        }
    }
    // An empty factory stops here, so the type stays removed.
    if (factory) types_.push_back({type, std::move(factory)});
}

bool Interpreter::HasType(const QString& type) const { return FactoryOf(type) != nullptr; }

// The pointer points into types_ and stays valid only until the next RegisterType changes that
// vector.
const DeviceFactory* Interpreter::FactoryOf(const QString& type) const {
    for (const Type& t : types_)
        if (sameName(t.name, type)) return &t.factory;
    return nullptr;
}

Device* Interpreter::Find(const QString& alias) const {
    for (const Open& o : devices_)
        if (sameName(o.alias, alias)) return o.device.get();
    return nullptr;
}

bool Interpreter::IsOpen(const QString& alias) const { return Find(alias) != nullptr; }

int Interpreter::Send(const QString& text, QString* answer) {
    QString reply;
    Command command;
    int code = ParseCommand(text, command);
    if (code == kMciOk) code = Execute(command, reply);
    // On failure the reply is dropped, so text a device wrote before returning an error never
    // reaches the caller.
    if (answer) *answer = code == kMciOk ? reply : QString();
    return code;
}

int Interpreter::OpenDevice(const OpenRequest& request) {
    if (Find(request.alias)) return kErrAliasInUse;
    const DeviceFactory* factory = FactoryOf(request.type);
    if (!factory) return kErrUnknownDeviceType;
    std::unique_ptr<Device> device;
    const int code = (*factory)(request, device);
    if (code != kMciOk) return code;
    // A factory that reports success without making a device counts as an unknown type, so
    // devices_ never holds a null device; CloseDevice and CloseAll call Close on it without a
    // check.
    if (!device) return kErrUnknownDeviceType;
    devices_.push_back({request.alias, request.type, std::move(device)});
    return kMciOk;
}

int Interpreter::CloseDevice(const QString& alias) {
    for (auto it = devices_.begin(); it != devices_.end(); ++it) {
        if (!sameName(it->alias, alias)) continue;
        // Out of the table first, so nothing the device does while closing
        // can reach it again by its alias.
        std::unique_ptr<Device> device = std::move(it->device);
        devices_.erase(it);
        device->Close();
        return kMciOk;
    }
    return kErrNoSuchAlias;
}

void Interpreter::CloseAll() {
    std::vector<Open> closing;
    // Swapped out first, so a Close that sends commands finds an empty table; the devices are
    // destroyed when closing goes out of scope.
    closing.swap(devices_);
    for (Open& o : closing) o.device->Close();
}

int Interpreter::Execute(const Command& c, QString& answer) {
    switch (c.verb) {
        case Verb::Open: return OpenDevice(c.open);
        case Verb::CloseAll: CloseAll(); return kMciOk;
        case Verb::Close: return CloseDevice(c.alias);
        default: break;
    }
    // Every other verb needs an open device, looked up again for each command because an earlier
    // one may have closed it.
    Device* d = Find(c.alias);
    if (!d) return kErrNoSuchAlias;
    switch (c.verb) {
        case Verb::Play: return d->Play(c.from, c.to);
        case Verb::Pause: return d->Pause();
        case Verb::Resume: return d->Resume();
        case Verb::Stop: return d->Stop();
        case Verb::Record: return d->Record();
        case Verb::Save: return d->Save(c.file);
        case Verb::Delete: return d->Delete();
        case Verb::Set: return d->Set(c.items);
        case Verb::Status: return d->Status(c.item, answer);
        case Verb::Capability: return d->Capability(c.item, answer);
        default: return kErrUnrecognizedCommand;
    }
}

Interpreter& TheInterpreter() {
    // Never deleted, so devices still open at exit are not closed by an interpreter destructor.
    static Interpreter* interpreter = new Interpreter;
    return *interpreter;
}

int SendString(const QString& command, QString* answer) { return TheInterpreter().Send(command, answer); }

bool GetErrorString(int code, QString& text) {
    text = ErrorText(code);
    return !text.isEmpty();
}

}  // namespace zl::mci
