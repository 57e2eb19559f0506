#include "platform/audio/audio_card_output.h"

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_fluid_setup.h"
#include "platform/audio/audio_paced_output.h"
#include "platform/audio/audio_render_thread.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace zl::audio {
bool IsSoundServerPcmType(const std::string& type) {
    return type == "pulse" || type == "pipewire" || type == "jack";
}

std::string DefaultPcmType() {
    // A reference to the configuration as it stands, safe beside other
    // threads that update it (the MIDI ports read it too).
    snd_config_t* top = nullptr;
    if (snd_config_update_ref(&top) < 0 || !top) return {};
    std::string found;
    snd_config_t* device = nullptr;
    if (snd_config_search_definition(top, "pcm", "default", &device) >= 0) {
        snd_config_t* type = nullptr;
        const char* name = nullptr;
        if (snd_config_search(device, "type", &type) >= 0 && snd_config_get_string(type, &name) >= 0 && name)
            found = name;
        snd_config_delete(device);
    }
    snd_config_unref(top);
    return found;
}

CardOutput::CardOutput(SilentRenderer::Render render, void* user, OutputChoice& choice, bool anyDevice,
                       realtime::RealtimeWays ways)
    : render_(render), user_(user), choice_(choice), anyDevice_(anyDevice), ways_(std::move(ways)) {}

// The library's driver and what its callback reads. Lives until the
// driver's thread has ended.
struct CardOutput::Driver {
    Driver(SilentRenderer::Render render, void* user, OutputChoice& choice)
        : render(render), user(user), choice(choice) {}
    ~Driver() {
        // The driver first (it joins its thread), then its settings.
        if (driver) delete_fluid_audio_driver(driver);
        if (settings) delete_fluid_settings(settings);
    }

    SilentRenderer::Render render;
    void* user;
    OutputChoice& choice;
    fluid_settings_t* settings = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    std::atomic<uint64_t> blocks{0};
    // Set by a close: from then on the callback plays silence and touches
    // nothing outside this.
    std::atomic<bool> closing{false};
    DevicePacer pacer{kSampleRate, kAlsaPeriods * kBlockFrames, kBlockFrames};
    RenderThreadRealtime realtime;
};

bool CardOutput::Open(std::string& why) {
    Close();
    if (!anyDevice_) {
        const std::string type = DefaultPcmType();
        if (IsSoundServerPcmType(type)) {
            why = "the default device is the sound server through ALSA's " + type + " plug-in";
            return false;
        }
    }
    PrepareFluidSynthLibrary();
    auto driver = std::make_unique<Driver>(render_, user_, choice_);
    driver->settings = new_fluid_settings();
    if (!driver->settings) {
        why = "out of memory";
        return false;
    }
    fluid_settings_t* settings = driver->settings;
    fluid_settings_setstr(settings, "audio.driver", "alsa");
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings, "audio.period-size", kBlockFrames);
    fluid_settings_setint(settings, "audio.periods", kAlsaPeriods);
    // The driver's thread at normal priority: the library's own request for
    // real-time scheduling cannot get it from RealtimeKit and waits without
    // a limit on a system bus that does not answer. We ask for it ourselves.
    fluid_settings_setint(settings, "audio.realtime-prio", 0);
    driver->realtime.Start(ways_);
    TakeFluidSynthError();
    driver->driver = new_fluid_audio_driver2(settings, &CardOutput::Callback, driver.get());
    if (!driver->driver) {
        why = TakeFluidSynthError();
        if (why.empty()) why = "the driver did not open";
        driver->realtime.Stop();
        return false;
    }
    driver_ = std::move(driver);
    return true;
}

CardOutput::~CardOutput() { Close(); }

uint64_t CardOutput::Blocks() const { return driver_ ? driver_->blocks.load(std::memory_order_relaxed) : 0; }

void CardOutput::Close() {
    if (!driver_) return;
    driver_->closing.store(true);
    // A request still waiting for the system bus gives up at once.
    driver_->realtime.Stop();
    // Joins the driver's thread, which may be in a write to a device that
    // stopped taking sound: the caller bounds the wait (CardKeeper).
    driver_.reset();
}

// The driver's callback: it hands us two dry buffers and no effect buffers.
int CardOutput::Callback(void* self, int len, int, float*[], int nout, float* out[]) {
    auto* driver = static_cast<Driver*>(self);
    driver->realtime.Announce("zl-audio-card");
    // Counted while the card waits for the rendering too: it still asks.
    driver->blocks.fetch_add(1, std::memory_order_relaxed);
    driver->pacer.Before(len);
    const bool mixes = nout >= 2 && !driver->closing.load() && driver->choice.EnterCardMix();
    if (mixes) {
        driver->render(driver->user, len, out[0], out[1]);
        driver->choice.LeaveCardMix();
    } else {
        for (int i = 0; i < nout; ++i) std::memset(out[i], 0, sizeof(float) * len);
    }
    driver->pacer.After();
    return FLUID_OK;
}

}  // namespace zl::audio
