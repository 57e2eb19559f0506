/*
 * Builds the numbered output device list from two environment variables. ZEMBRIO_MIDI_DEVICES=none
 * gives an empty list. A non-empty ZEMBRIO_MIDI_LOG gives logging devices that all share one file.
 * Otherwise the real list is used: the built-in synthesizer first, only when a soundfont is found,
 * then each ALSA output port in the order listed.
 */
#include "platform/midi/midi_device_list.h"

#include "platform/midi/midi_alsa_port.h"
#include "platform/midi/midi_builtin_synth.h"
#include "platform/midi/midi_log_device.h"

#include <cstdlib>
#include <string>

namespace zl::midi {
namespace {

// More logging devices than any list of real ports; a larger count is taken
// as this many.
constexpr long kMaxLoggingDevices = 64;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A whole number 0..kMaxLoggingDevices, or -1 when the text is not one.
long DeviceCount(const std::string& text) {
    // An empty text, trailing characters as in "4x", or a negative number give -1, so the logging
    // list takes the real names instead; "100" is cut to 64.
    if (text.empty()) return -1;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || n < 0) return -1;
    return n > kMaxLoggingDevices ? kMaxLoggingDevices : n;
}

std::vector<std::unique_ptr<MidiOutDevice>> RealDevices() {
    std::vector<std::unique_ptr<MidiOutDevice>> devices;
    const std::string soundfont = FindSoundFont();
    if (!soundfont.empty()) devices.push_back(MakeBuiltinSynthDevice(soundfont));
    for (AlsaPortInfo& port : ListAlsaOutputPorts()) devices.push_back(MakeAlsaPortDevice(std::move(port)));
    return devices;
}

std::vector<std::unique_ptr<MidiOutDevice>> LoggingDevices(const std::string& logPath, long count) {
    auto log = std::make_shared<MidiLogFile>(logPath);
    std::vector<std::string> names;
    if (count >= 0) {
        for (long i = 0; i < count; ++i) names.push_back("Logging device " + std::to_string(i));
    } else {
        // The real devices are built here only to borrow their names, and are destroyed at the end
        // of this loop.
        for (const auto& device : RealDevices()) names.push_back(device->Name());
        // With no real device the log still offers one, so device 0 and the mapper that stands for
        // it can be opened.
        if (names.empty()) names.push_back("Logging device 0");
    }
    std::vector<std::unique_ptr<MidiOutDevice>> devices;
    for (std::string& name : names) devices.push_back(MakeLoggingDevice(std::move(name), log));
    return devices;
}

}  // namespace

std::vector<std::unique_ptr<MidiOutDevice>> BuildDeviceList() {
    const std::string which = Env("ZEMBRIO_MIDI_DEVICES");
    if (which == "none") return {};
    const std::string logPath = Env("ZEMBRIO_MIDI_LOG");
    // The same variable is read as a count here: ZEMBRIO_MIDI_DEVICES=3 gives three logging
    // devices, and any text that is not a count gives the real names.
    if (!logPath.empty()) return LoggingDevices(logPath, DeviceCount(which));
    return RealDevices();
}

}  // namespace zl::midi
