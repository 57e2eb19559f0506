#pragma once
// The sound card: the synthesizer library's ALSA driver on the system's
// default device, stand-in for the sound server where none runs
// (CardDevice). The driver renders on a thread of its own, the bus's mix
// while the sound output has handed it the rendering
// (SoundOutput::RendersOnCard) and silence otherwise, so the mix never runs
// on two threads at once. Its open and close may wait without a limit (an
// ALSA open that blocks, a driver thread stuck in a write that the close
// joins): the sound output makes them only through its CardKeeper, on a
// thread of their own.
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
// From the start of a close on, the callback renders silence and touches
// nothing outside the driver, so a close the output gave up waiting for may
// end whenever the device lets it.
#include "platform/audio/audio_card_device.h"
#include "platform/audio/audio_output_choice.h"
#include "platform/audio/audio_paced_output.h"
#include "platform/realtime/realtime_scheduling.h"

#include <memory>
#include <string>

namespace zl::audio {

// The plug-in types of ALSA devices that are a sound server.
bool IsSoundServerPcmType(const std::string& type);

// The type the system's default ALSA device resolves to ("hw", "dmix",
// "pulse", ...); empty when the configuration does not say.
std::string DefaultPcmType();

class CardOutput : public CardDevice {
public:
    // `choice`: whether the card renders the mix (the sound output's);
    // `anyDevice`: open the default device whatever it is (the user chose
    // ALSA).
    CardOutput(SilentRenderer::Render render, void* user, OutputChoice& choice, bool anyDevice,
               realtime::RealtimeWays ways);
    ~CardOutput() override;

    bool Open(std::string& why) override;
    uint64_t Blocks() const override;
    void Close() override;

private:
    struct Driver;
    static int Callback(void* self, int len, int nfx, float* fx[], int nout, float* out[]);

    SilentRenderer::Render render_;
    void* user_;
    OutputChoice& choice_;
    bool anyDevice_;
    realtime::RealtimeWays ways_;
    std::unique_ptr<Driver> driver_;
};

}  // namespace zl::audio
