// Fuzz target: what the media player does with a MIDI file's bytes before
// it plays them: the timing reader gives the length and the tick of a
// position, and only a file it accepts goes on to the synthesizer's file
// player, which is loaded here and run for a few blocks (on a synthesizer
// without a soundfont: the notes sound nothing, the file is still parsed
// and its events dispatched).
#include <fluidsynth.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/media/smf_timing.h"

namespace {

fluid_synth_t* sharedSynth() {
    static fluid_synth_t* synth = [] {
        fluid_set_log_function(FLUID_PANIC, nullptr, nullptr);
        fluid_set_log_function(FLUID_ERR, nullptr, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", 44100);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        return new_fluid_synth(settings);
    }();
    return synth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto timing = zl::audio::ReadSmfTiming(data, size);
    if (!timing) return 0;
    const double ms = timing->LengthMs();
    if (std::isnan(ms) || ms < 0) __builtin_trap();
    (void)timing->TickAtMs(ms / 2);
    if (timing->foreignChunkAmongTracks) return 0;  // the media player refuses these

    fluid_synth_t* synth = sharedSynth();
    if (!synth) return 0;
    fluid_player_t* player = new_fluid_player(synth);
    if (!player) return 0;
    if (fluid_player_add_mem(player, data, size) == FLUID_OK && fluid_player_play(player) == FLUID_OK) {
        static float left[512], right[512];
        float* dry[2] = {left, right};
        for (int block = 0; block < 8 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; ++block)
            fluid_synth_process(synth, 512, 0, nullptr, 2, dry);
        fluid_player_stop(player);
    }
    delete_fluid_player(player);
    fluid_synth_system_reset(synth);
    return 0;
}
