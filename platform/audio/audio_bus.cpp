#include "platform/audio/audio_bus.h"

#include "platform/audio/audio_card_output.h"
#include "platform/audio/audio_fluid_setup.h"
#include "platform/audio/audio_paced_output.h"
#include "platform/audio/audio_sound_output.h"
#include "platform/audio/audio_render_thread.h"
#include "platform/audio/audio_source_list.h"
#include "platform/audio/audio_tap.h"
#include "platform/realtime/realtime_scheduling.h"


#include <algorithm>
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

    SoundOutput output;
    PacedOutput paced;
    std::string driverName;  // guarded by control
    std::atomic<bool> forceSilent{false};
    std::atomic<double> silentSpeed{1.0};

    // The thread that renders names itself with its first block; the
    // request for real-time scheduling for an output that sounds waits for
    // it, and stops with the output.
    RenderThreadRealtime renderThread;
    std::mutex waysLock;
    std::optional<realtime::RealtimeWays> ways;  // a test's stand-in

    // Plays that run now (PlayRunning).
    std::mutex playsLock;
    int plays = 0;
};

// Never destroyed: the exit path stops the output explicitly (ShutdownAudio),
// and a static destructor here could run while a driver thread still mixes.
Bus& TheBus() {
    static Bus* bus = new Bus;
    return *bus;
}

void MixBlock(void*, int frames, float* left, float* right) {
    std::memset(left, 0, sizeof(float) * frames);
    std::memset(right, 0, sizeof(float) * frames);
    TheBus().sources.Render(frames, left, right);
    FeedTap(left, right, static_cast<size_t>(frames));
}

// What the output's own render thread renders (the card names its thread
// itself).
void Mix(void* user, int frames, float* left, float* right) {
    TheBus().renderThread.Announce("zl-audio");
    MixBlock(user, frames, left, right);
}

std::vector<std::string> DriverOrder(bool forceSilent) {
    if (forceSilent) return {};
    const char* env = std::getenv("ZEMBRIO_AUDIO");
    const std::string choice = env ? env : "";
    if (choice == "none") return {};
    if (choice == "pulseaudio" || choice == "alsa") return {choice};
    return {"pulseaudio", "alsa"};
}

realtime::RealtimeWays RealtimeWaysOf(Bus& bus) {
    std::lock_guard<std::mutex> lock(bus.waysLock);
    return bus.ways ? *bus.ways : realtime::SystemRealtimeWays();
}

// Once per process: a user who hears nothing learns why, and where to look.
void ReportNoOutput(const std::string& tried) {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    std::fprintf(stderr, "zembrio-lumo: the built-in synthesizer has no sound output (%s); it plays into silence\n",
                 tried.c_str());
}

// Starts the output and returns at once: the server output (and the card
// standing in for a server that does not run) opens on a thread of its own,
// rendering into silence meanwhile, so nothing here waits for a server or a
// device.
void StartLocked(Bus& bus) {
    if (!bus.driverName.empty()) return;
    PrepareFluidSynthLibrary();
    const std::vector<std::string> order = DriverOrder(bus.forceSilent.load());
    const auto chosen = [&order](const char* name) { return std::find(order.begin(), order.end(), name) != order.end(); };
    if (!order.empty()) {
        SoundOutput::Options options;
        options.tryServer = chosen("pulseaudio");
        // The sound card that stands in for a server that does not run;
        // chosen alone, the user's default device whatever it is.
        if (chosen("alsa"))
            options.card = std::make_shared<CardOutput>(MixBlock, &bus, bus.output.Choice(), !options.tryServer,
                                                        RealtimeWaysOf(bus));
        std::string why;
        // Asked from the first block, while it still renders into silence:
        // it is the thread that plays the stream once the server answers.
        bus.renderThread.Start(RealtimeWaysOf(bus));
        if (bus.output.Start(Mix, &bus, kSampleRate, kBlockFrames, std::move(options), why)) {
            bus.driverName = options.tryServer ? "pulseaudio" : "alsa";
            return;
        }
        bus.renderThread.Stop();
        ReportNoOutput(why);
    }
    // A faster rate only shortens the waits between blocks; every block
    // still holds kBlockFrames frames at kSampleRate. Nobody hears it, so
    // its thread stays at normal priority.
    bus.paced.Start(Mix, &bus, static_cast<int>(kSampleRate * bus.silentSpeed.load()), kBlockFrames);
    bus.driverName = "none";
}

void StopLocked(Bus& bus) {
    if (bus.output.Running() && std::getenv("ZEMBRIO_AUDIO_DEBUG"))
        std::fprintf(stderr, "audio: the sound server ran dry %llu time(s)\n",
                     static_cast<unsigned long long>(bus.output.Underflows()));
    // The sound output closes the card it handed the rendering to, waiting
    // for it at most about a second.
    bus.output.Stop();
    bus.paced.Stop();
    // A request still waiting for the system bus gives up at once.
    bus.renderThread.Stop();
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

PlayRunning::PlayRunning() {
    Bus& bus = TheBus();
    std::lock_guard<std::mutex> lock(bus.playsLock);
    if (++bus.plays == 1) bus.output.SetPlayRuns(true);
}

PlayRunning::~PlayRunning() {
    Bus& bus = TheBus();
    std::lock_guard<std::mutex> lock(bus.playsLock);
    if (--bus.plays == 0) bus.output.SetPlayRuns(false);
}

int RunningPlays() {
    Bus& bus = TheBus();
    std::lock_guard<std::mutex> lock(bus.playsLock);
    return bus.plays;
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
    if (bus.driverName == "pulseaudio" && bus.output.RendersOnCard()) return "alsa";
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
    if (bus.driverName.empty()) return 0;
    if (bus.output.RendersOnCard()) return kAlsaPeriods * kBlockFrames;
    if (const int queued = bus.output.TargetFrames()) return queued;
    // Silence, a block at a time, while no stream or card plays.
    return kBlockFrames;
}

void SetRealtimeWaysForTesting(std::optional<realtime::RealtimeWays> ways) {
    Bus& bus = TheBus();
    std::lock_guard<std::mutex> lock(bus.waysLock);
    bus.ways = std::move(ways);
}

void ForceSilentOutputForTesting(bool force) { TheBus().forceSilent.store(force); }

void SetSilentOutputSpeedForTesting(double factor) { TheBus().silentSpeed.store(factor > 0 ? factor : 1.0); }

}  // namespace zl::audio
