#include "platform/audio_bus.h"

#include "platform/audio_fluid_setup.h"
#include "platform/audio_paced_output.h"
#include "platform/audio_source_list.h"
#include "platform/audio_tap.h"

#include <fluidsynth.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace zl::audio {
namespace {

// How long RemoveSource waits for a block in progress to end. A block lasts
// a few milliseconds; only a source that hangs inside one reaches this.
constexpr std::chrono::seconds kRemoveLimit{5};

struct Bus {
    // Serialises starting and stopping the output (user-interface side; the
    // render thread never takes it).
    std::mutex control;
    // Read by the render thread without a lock (audio_source_list.h).
    SourceList sources;

    fluid_settings_t* driverSettings = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    PacedOutput paced;
    std::string driverName;  // guarded by control
    std::atomic<bool> forceSilent{false};
    std::atomic<double> silentSpeed{1.0};
};

// Never destroyed: the exit path stops the output explicitly (ShutdownAudio),
// and a static destructor here could run while a driver thread still mixes.
Bus& TheBus() {
    static Bus* bus = new Bus;
    return *bus;
}

void Mix(void*, int frames, float* left, float* right) {
    Bus& bus = TheBus();
    std::memset(left, 0, sizeof(float) * frames);
    std::memset(right, 0, sizeof(float) * frames);
    bus.sources.Render(frames, left, right);
    FeedTap(left, right, static_cast<size_t>(frames));
}

// The driver's callback: the drivers we use hand us two dry buffers and no
// effect buffers.
int DriverCallback(void* user, int len, int, float*[], int nout, float* out[]) {
    if (nout >= 2) {
        Mix(user, len, out[0], out[1]);
    } else {
        for (int i = 0; i < nout; ++i) std::memset(out[i], 0, sizeof(float) * len);
    }
    return FLUID_OK;
}

std::vector<std::string> DriverOrder(bool forceSilent) {
    if (forceSilent) return {};
    const char* env = std::getenv("ZEMBRIO_AUDIO");
    const std::string choice = env ? env : "";
    if (choice == "none") return {};
    if (choice == "pulseaudio" || choice == "alsa") return {choice};
    return {"pulseaudio", "alsa"};
}

bool OpenDriver(Bus& bus, const std::string& name) {
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setstr(settings, "audio.driver", name.c_str());
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings, "audio.period-size", name == "pulseaudio" ? kPulseBlockFrames : kBlockFrames);
    fluid_settings_setint(settings, "audio.periods", kPeriods);
    // An empty role keeps the driver from setting a process environment
    // variable from its own thread.
    fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "");
    fluid_audio_driver_t* driver = new_fluid_audio_driver2(settings, DriverCallback, &bus);
    if (!driver) {
        delete_fluid_settings(settings);
        return false;
    }
    bus.driverSettings = settings;
    bus.driver = driver;
    bus.driverName = name;
    return true;
}

void StartLocked(Bus& bus) {
    if (!bus.driverName.empty()) return;
    PrepareFluidSynthLibrary();
    for (const std::string& name : DriverOrder(bus.forceSilent.load()))
        if (OpenDriver(bus, name)) return;
    // A faster rate only shortens the waits between blocks; every block
    // still holds kBlockFrames frames at kSampleRate.
    bus.paced.Start(Mix, &bus, static_cast<int>(kSampleRate * bus.silentSpeed.load()), kBlockFrames);
    bus.driverName = "none";
}

void StopLocked(Bus& bus) {
    // The driver first (it joins its thread), then its settings.
    if (bus.driver) delete_fluid_audio_driver(bus.driver);
    bus.driver = nullptr;
    if (bus.driverSettings) delete_fluid_settings(bus.driverSettings);
    bus.driverSettings = nullptr;
    bus.paced.Stop();
    bus.driverName.clear();
}

// Joins the output's thread when the process exits without ShutdownAudio
// (the MIDI layer's own guard also stops it, before the synthesizer goes).
struct ExitGuard {
    ~ExitGuard() { ShutdownAudio(); }
} exitGuard;

}  // namespace

int AddSource(RenderFn render, void* user) {
    const int id = TheBus().sources.Add(render, user);
    EnsureOutputRunning();
    return id;
}

bool RemoveSource(int id) { return TheBus().sources.Remove(id, kRemoveLimit); }

bool EnsureOutputRunning() {
    Bus& bus = TheBus();
    std::lock_guard<std::mutex> lock(bus.control);
    StartLocked(bus);
    return !bus.driverName.empty();
}

std::string OutputDriverName() {
    Bus& bus = TheBus();
    std::lock_guard<std::mutex> lock(bus.control);
    return bus.driverName;
}

void ShutdownAudio() {
    Bus& bus = TheBus();
    std::lock_guard<std::mutex> lock(bus.control);
    StopLocked(bus);
}

void ForceSilentOutputForTesting(bool force) { TheBus().forceSilent.store(force); }

void SetSilentOutputSpeedForTesting(double factor) { TheBus().silentSpeed.store(factor > 0 ? factor : 1.0); }

}  // namespace zl::audio
