#pragma once
// The sound card: the synthesizer library's ALSA driver on the system's
// default device, stand-in for the sound server where none runs
// (PulseOutput::Fallback). The driver renders on a thread of its own, the
// bus's mix while the server output has handed it the rendering
// (PulseOutput::RendersOnCard) and silence otherwise, so the mix never runs
// on two threads at once. Opened and closed on the server output's link
// thread, never on the user-interface thread: an ALSA open may wait.
//
// Unless told to take any device, it does not open a default device that is
// a sound server again through one of ALSA's plug-ins ("pulse", "pipewire",
// "jack"): that one waits without a limit on a server that does not answer,
// and nobody would notice a restart of the server behind it; the server
// output waits for the server itself instead.
//
// Its thread is asked for real-time scheduling once its first block names
// it, as the server output's render thread is.
#include "platform/audio/audio_pulse_output.h"
#include "platform/realtime/realtime_scheduling.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_audio_driver_t fluid_audio_driver_t;

namespace zl::audio {

// The plug-in types of ALSA devices that are a sound server.
bool IsSoundServerPcmType(const std::string& type);

// The type the system's default ALSA device resolves to ("hw", "dmix",
// "pulse", ...); empty when the configuration does not say.
std::string DefaultPcmType();

class CardOutput : public PulseOutput::Fallback {
public:
    // `owner`: the output that hands the card the rendering; `anyDevice`:
    // open the default device whatever it is (the user chose ALSA).
    CardOutput(PulseOutput::Render render, void* user, const PulseOutput& owner, bool anyDevice,
               realtime::RealtimeWays ways);
    ~CardOutput() override { Close(); }

    bool Open(std::string& why) override;
    uint64_t Blocks() const override { return blocks_.load(std::memory_order_relaxed); }
    void Close() override;

private:
    static int Callback(void* self, int len, int nfx, float* fx[], int nout, float* out[]);

    PulseOutput::Render render_;
    void* user_;
    const PulseOutput& owner_;
    bool anyDevice_;
    realtime::RealtimeWays ways_;
    fluid_settings_t* settings_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
    std::atomic<uint64_t> blocks_{0};
    // The driver's thread, as its first block names it.
    std::mutex announceLock_;
    std::condition_variable_any announced_;
    pid_t thread_ = 0;
    realtime::RealtimeRequest asking_;
};

}  // namespace zl::audio
