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
// Its thread names itself and is asked for real-time scheduling with its
// first block (audio_render_thread.h), as the server output's render thread
// is. It is paced by the clock (DevicePacer, audio_paced_output.h): a device
// that takes every write at once costs what a card costs.
//
// A close waits at most kCardCloseLimit for the driver's thread, which may
// be stuck in a write to a device that stopped taking sound; past that the
// driver is left to end alone (it renders nothing but silence from then on)
// and the close returns, so neither a Stop nor the program's exit hangs on
// a device.
#include "platform/audio/audio_output_choice.h"
#include "platform/audio/audio_pulse_output.h"
#include "platform/realtime/realtime_scheduling.h"

#include <chrono>
#include <memory>
#include <string>

namespace zl::audio {

inline constexpr std::chrono::milliseconds kCardCloseLimit{1000};

// The plug-in types of ALSA devices that are a sound server.
bool IsSoundServerPcmType(const std::string& type);

// The type the system's default ALSA device resolves to ("hw", "dmix",
// "pulse", ...); empty when the configuration does not say.
std::string DefaultPcmType();

class CardOutput : public PulseOutput::Fallback {
public:
    // `choice`: whether the card renders the mix (the server output's);
    // `anyDevice`: open the default device whatever it is (the user chose
    // ALSA).
    CardOutput(PulseOutput::Render render, void* user, OutputChoice& choice, bool anyDevice,
               realtime::RealtimeWays ways);
    ~CardOutput() override { Close(); }

    bool Open(std::string& why) override;
    uint64_t Blocks() const override;
    void Close() override;

private:
    struct Driver;
    static int Callback(void* self, int len, int nfx, float* fx[], int nout, float* out[]);

    PulseOutput::Render render_;
    void* user_;
    OutputChoice& choice_;
    bool anyDevice_;
    realtime::RealtimeWays ways_;
    // Shared with a close that gave up waiting, which frees it once the
    // driver's thread has ended.
    std::shared_ptr<Driver> driver_;
};

}  // namespace zl::audio
