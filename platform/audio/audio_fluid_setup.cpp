/*
 * Sets up the synthesizer library once per process. It registers only the library's ALSA driver
 * and sends its log messages either to stderr, when ZEMBRIO_AUDIO_DEBUG is set, or, for errors
 * only, into a per-thread slot that TakeFluidSynthError empties.
 */
#include "platform/audio/audio_fluid_setup.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace zl::audio {
namespace {

void LogToStderr(int level, const char* message, void*) {
    static const char* const names[] = {"panic", "error", "warning", "info", "debug"};
    // A level outside the five names prints as "?".
    const char* name = (level >= 0 && level < 5) ? names[level] : "?";
    std::fprintf(stderr, "synthesizer %s: %s\n", name, message);
}

// Kept per thread, so a caller takes only the error that its own library calls logged.
thread_local std::string lastError;

void Discard(int, const char*, void*) {}

void KeepError(int, const char* message, void*) { lastError = message ? message : ""; }

void DiscardAlsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void PrepareFluidSynthLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        static const char* drivers[] = {"alsa", nullptr};
        fluid_audio_driver_register(drivers);
        const bool debug = std::getenv("ZEMBRIO_AUDIO_DEBUG") != nullptr;
        // Without debug, errors are kept and warning, info and debug messages are discarded.
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, debug ? LogToStderr : level == FLUID_ERR ? KeepError : Discard, nullptr);
        // The ALSA library prints its configuration errors itself when the
        // driver probes a machine without a sound card.
        if (!debug) snd_lib_error_set_handler(DiscardAlsa);
    });
}

std::string TakeFluidSynthError() {
    std::string taken;
    taken.swap(lastError);
    return taken;
}

}  // namespace zl::audio
