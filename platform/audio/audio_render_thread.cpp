/*
 * Lets a sound thread that the program does not start hand its id to a request. Start clears the
 * id and launches a helper that waits until Announce stores a nonzero id.
 */
#include "platform/audio/audio_render_thread.h"

#include <pthread.h>
#include <stop_token>
#include <unistd.h>

namespace zl::audio {

void RenderThreadRealtime::Start(realtime::RealtimeWays ways) {
    asking_.Stop();
    {
        std::lock_guard<std::mutex> lock(lock_);
        thread_.store(0);
    }
    asking_.Start(
        [this](std::stop_token stop) -> pid_t {
            std::unique_lock<std::mutex> lock(lock_);
            // A stop ends the wait with false, and the helper then returns 0 instead of a thread
            // id.
            if (!named_.wait(lock, stop, [this] { return thread_.load() != 0; })) return 0;
            return thread_.load();
        },
        std::move(ways));
}

void RenderThreadRealtime::Announce(const char* name) {
    // The id is cached for each thread, so later blocks make no system call.
    thread_local const pid_t self = gettid();
    if (thread_.load(std::memory_order_relaxed) == self) return;
    pthread_setname_np(pthread_self(), name);
    std::lock_guard<std::mutex> lock(lock_);
    thread_.store(self);
    named_.notify_all();
}

}  // namespace zl::audio
