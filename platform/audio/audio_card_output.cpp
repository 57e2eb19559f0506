#include "platform/audio/audio_card_output.h"

#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_fluid_setup.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <cstring>
#include <stop_token>
#include <unistd.h>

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

CardOutput::CardOutput(PulseOutput::Render render, void* user, const PulseOutput& owner, bool anyDevice,
                       realtime::RealtimeWays ways)
    : render_(render), user_(user), owner_(owner), anyDevice_(anyDevice), ways_(std::move(ways)) {}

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
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) {
        why = "out of memory";
        return false;
    }
    fluid_settings_setstr(settings, "audio.driver", "alsa");
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings, "audio.period-size", kBlockFrames);
    fluid_settings_setint(settings, "audio.periods", kAlsaPeriods);
    // The driver's thread at normal priority: the library's own request for
    // real-time scheduling cannot get it from RealtimeKit and waits without
    // a limit on a system bus that does not answer. We ask for it ourselves.
    fluid_settings_setint(settings, "audio.realtime-prio", 0);
    {
        std::lock_guard<std::mutex> lock(announceLock_);
        thread_ = 0;
    }
    blocks_ = 0;
    TakeFluidSynthError();
    fluid_audio_driver_t* driver = new_fluid_audio_driver2(settings, &CardOutput::Callback, this);
    if (!driver) {
        why = TakeFluidSynthError();
        if (why.empty()) why = "the driver did not open";
        delete_fluid_settings(settings);
        return false;
    }
    settings_ = settings;
    driver_ = driver;
    asking_.Start(
        [this](std::stop_token stop) -> pid_t {
            std::unique_lock<std::mutex> lock(announceLock_);
            if (!announced_.wait(lock, stop, [this] { return thread_ != 0; })) return 0;
            return thread_;
        },
        ways_);
    return true;
}

void CardOutput::Close() {
    // A request still waiting for the system bus gives up at once.
    asking_.Stop();
    // The driver first (it joins its thread), then its settings.
    if (driver_) delete_fluid_audio_driver(driver_);
    driver_ = nullptr;
    if (settings_) delete_fluid_settings(settings_);
    settings_ = nullptr;
}

// The driver's callback: it hands us two dry buffers and no effect buffers.
int CardOutput::Callback(void* self, int len, int, float*[], int nout, float* out[]) {
    auto* card = static_cast<CardOutput*>(self);
    thread_local bool named = false;
    if (!named) {
        named = true;
        std::lock_guard<std::mutex> lock(card->announceLock_);
        card->thread_ = gettid();
        card->announced_.notify_all();
    }
    // Counted while the card waits for the rendering too: it still asks.
    card->blocks_.fetch_add(1, std::memory_order_relaxed);
    if (nout >= 2 && card->owner_.RendersOnCard()) {
        card->render_(card->user_, len, out[0], out[1]);
        return FLUID_OK;
    }
    for (int i = 0; i < nout; ++i) std::memset(out[i], 0, sizeof(float) * len);
    return FLUID_OK;
}

}  // namespace zl::audio
