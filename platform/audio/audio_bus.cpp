#include "platform/audio/audio_bus.h"

#include "platform/audio/audio_fluid_setup.h"
#include "platform/audio/audio_paced_output.h"
#include "platform/audio/audio_pulse_output.h"
#include "platform/audio/audio_source_list.h"
#include "platform/audio/audio_tap.h"
#include "platform/realtime/realtime_scheduling.h"

#include <fluidsynth.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <unistd.h>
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
    PulseOutput pulse;
    PacedOutput paced;
    std::string driverName;  // guarded by control
    std::atomic<bool> forceSilent{false};
    std::atomic<double> silentSpeed{1.0};

    // The thread that renders, as its first block announces it, for the
    // request for real-time scheduling; cleared at every start (the thread
    // of the output before has been joined by then).
    std::mutex announceLock;
    std::condition_variable_any announced;
    pid_t renderThread = 0;  // guarded by announceLock
    // Asks for the render thread of an output that sounds; stopped with it.
    realtime::RealtimeRequest asking;
    std::mutex waysLock;
    std::optional<realtime::RealtimeWays> ways;  // a test's stand-in
};

// Never destroyed: the exit path stops the output explicitly (ShutdownAudio),
// and a static destructor here could run while a driver thread still mixes.
Bus& TheBus() {
    static Bus* bus = new Bus;
    return *bus;
}

// Once per thread: the first block a thread renders says which thread it is
// (the library's ALSA driver starts its own; ours start theirs).
void AnnounceRenderThread(Bus& bus) {
    thread_local bool announced = false;
    if (announced) return;
    announced = true;
    std::lock_guard<std::mutex> lock(bus.announceLock);
    bus.renderThread = gettid();
    bus.announced.notify_all();
}

void Mix(void*, int frames, float* left, float* right) {
    Bus& bus = TheBus();
    AnnounceRenderThread(bus);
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

bool OpenLibraryDriver(Bus& bus, const std::string& name, std::string& why) {
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setstr(settings, "audio.driver", name.c_str());
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings, "audio.period-size", kBlockFrames);
    fluid_settings_setint(settings, "audio.periods", kAlsaPeriods);
    // The driver's thread at normal priority: the library's own request for
    // real-time scheduling cannot get it from RealtimeKit and waits without
    // a limit on a system bus that does not answer. The bus asks for it
    // itself, as for its own threads.
    fluid_settings_setint(settings, "audio.realtime-prio", 0);
    TakeFluidSynthError();
    fluid_audio_driver_t* driver = new_fluid_audio_driver2(settings, DriverCallback, &bus);
    if (!driver) {
        why = TakeFluidSynthError();
        if (why.empty()) why = "the driver did not open";
        delete_fluid_settings(settings);
        return false;
    }
    bus.driverSettings = settings;
    bus.driver = driver;
    return true;
}

bool OpenDriver(Bus& bus, const std::string& name, std::string& why) {
    bool opened = false;
    if (name == "pulseaudio") {
        opened = bus.pulse.Start(Mix, &bus, kSampleRate, kBlockFrames, why);
        if (!opened && std::getenv("ZEMBRIO_AUDIO_DEBUG"))
            std::fprintf(stderr, "audio: no sound server: %s\n", why.c_str());
    } else {
        opened = OpenLibraryDriver(bus, name, why);
    }
    if (opened) bus.driverName = name;
    return opened;
}

// Once per process: a user who hears nothing learns why, and where to look.
void ReportNoOutput(const std::string& tried) {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    std::fprintf(stderr, "zembrio-lumo: the built-in synthesizer has no sound output (%s); it plays into silence\n",
                 tried.c_str());
}

// Asks for real-time scheduling for the output's render thread once its
// first block names it, on a thread of its own: the answer may take a round
// trip on the system bus, which the sound must not wait for.
void AskForRealtime(Bus& bus) {
    realtime::RealtimeWays ways;
    {
        std::lock_guard<std::mutex> lock(bus.waysLock);
        ways = bus.ways ? *bus.ways : realtime::SystemRealtimeWays();
    }
    bus.asking.Start(
        [&bus](std::stop_token stop) -> pid_t {
            std::unique_lock<std::mutex> lock(bus.announceLock);
            if (!bus.announced.wait(lock, stop, [&bus] { return bus.renderThread != 0; })) return 0;
            return bus.renderThread;
        },
        std::move(ways));
}

void StartLocked(Bus& bus) {
    if (!bus.driverName.empty()) return;
    PrepareFluidSynthLibrary();
    {
        std::lock_guard<std::mutex> lock(bus.announceLock);
        bus.renderThread = 0;
    }
    std::string tried;
    for (const std::string& name : DriverOrder(bus.forceSilent.load())) {
        std::string why;
        if (OpenDriver(bus, name, why)) {
            AskForRealtime(bus);
            return;
        }
        tried += (tried.empty() ? "" : "; ") + name + ": " + why;
    }
    // Chosen with ZEMBRIO_AUDIO=none is no news.
    if (!tried.empty()) ReportNoOutput(tried);
    // A faster rate only shortens the waits between blocks; every block
    // still holds kBlockFrames frames at kSampleRate. Nobody hears it, so
    // its thread stays at normal priority.
    bus.paced.Start(Mix, &bus, static_cast<int>(kSampleRate * bus.silentSpeed.load()), kBlockFrames);
    bus.driverName = "none";
}

void StopLocked(Bus& bus) {
    // The driver first (it joins its thread), then its settings.
    if (bus.driver) delete_fluid_audio_driver(bus.driver);
    bus.driver = nullptr;
    if (bus.driverSettings) delete_fluid_settings(bus.driverSettings);
    bus.driverSettings = nullptr;
    if (bus.pulse.Running() && std::getenv("ZEMBRIO_AUDIO_DEBUG"))
        std::fprintf(stderr, "audio: the sound server ran dry %llu time(s)\n",
                     static_cast<unsigned long long>(bus.pulse.Underflows()));
    bus.pulse.Stop();
    bus.paced.Stop();
    // A request still waiting for the system bus gives up at once.
    bus.asking.Stop();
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

int OutputBufferFrames() {
    Bus& bus = TheBus();
    std::lock_guard<std::mutex> lock(bus.control);
    if (bus.driverName == "pulseaudio") return bus.pulse.TargetFrames();
    if (bus.driverName == "alsa") return kAlsaPeriods * kBlockFrames;
    if (bus.driverName == "none") return kBlockFrames;
    return 0;
}

void SetRealtimeWaysForTesting(std::optional<realtime::RealtimeWays> ways) {
    Bus& bus = TheBus();
    std::lock_guard<std::mutex> lock(bus.waysLock);
    bus.ways = std::move(ways);
}

void ForceSilentOutputForTesting(bool force) { TheBus().forceSilent.store(force); }

void SetSilentOutputSpeedForTesting(double factor) { TheBus().silentSpeed.store(factor > 0 ? factor : 1.0); }

}  // namespace zl::audio
