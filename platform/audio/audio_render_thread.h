#pragma once
// The request for real-time scheduling for a thread that renders sound and
// that we do not start ourselves, or not at a place where we could ask (the
// server output's render thread, the sound card driver's thread): the
// thread names itself with its first block (so that ps and top show which
// thread plays the sound), and a helper thread asks for it from then on
// (realtime_scheduling.h), so the sound never waits for the answer.
#include "platform/realtime/realtime_scheduling.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/types.h>

namespace zl::audio {

class RenderThreadRealtime {
public:
    RenderThreadRealtime() = default;
    RenderThreadRealtime(const RenderThreadRealtime&) = delete;
    RenderThreadRealtime& operator=(const RenderThreadRealtime&) = delete;

    // Forgets the thread named before and asks for the next one to name
    // itself (the one before has ended by then).
    void Start(realtime::RealtimeWays ways);
    // A request still waiting for the system bus gives up at once.
    void Stop() { asking_.Stop(); }
    // On the rendering thread, before each block: the first block of a
    // thread names it and hands it to the request; later ones cost a load.
    void Announce(const char* name);

private:
    std::atomic<pid_t> thread_{0};
    std::mutex lock_;
    std::condition_variable_any named_;
    realtime::RealtimeRequest asking_;
};

}  // namespace zl::audio
