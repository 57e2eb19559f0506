#include "platform/realtime/realtime_scheduling.h"

#include "platform/realtime/realtime_overrun.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace zl::realtime {
namespace {

// Above the audio servers' usual request (which is what real-time audio
// clients get) would take time from the sound itself; below it, the
// delivery and the rendering still run before every normal thread.
constexpr int kRealtimePriority = 10;

// ZEMBRIO_MIDI_REALTIME is the older name, from when only the MIDI output
// asked.
bool RealtimeWanted() {
    for (const char* name : {"ZEMBRIO_REALTIME", "ZEMBRIO_MIDI_REALTIME"}) {
        const char* value = std::getenv(name);
        if (value && std::strcmp(value, "0") == 0) return false;
    }
    return true;
}

void ReportRefusal(const std::string& refusal) {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    std::fprintf(stderr,
                 "zembrio-lumo: the play runs at normal priority (real-time scheduling refused: %s); "
                 "on a busy machine notes may come late and the sound may break up\n",
                 refusal.c_str());
}

int SetFifo(pid_t thread, int priority) {
    sched_param param{};
    param.sched_priority = priority;
    return sched_setscheduler(thread, SCHED_FIFO, &param) == 0 ? 0 : errno;
}

}  // namespace

RealtimeWays SystemRealtimeWays() {
    return {SetFifo, [](pid_t thread, int priority, std::stop_token stop) {
                return rtkit::MakeThreadRealtime(thread, priority, std::move(stop));
            }};
}

int RealtimePriority() { return std::min(kRealtimePriority, sched_get_priority_max(SCHED_FIFO)); }

RealtimeOutcome RequestRealtimeScheduling(pid_t thread, const RealtimeWays& ways, std::stop_token stop) {
    if (!RealtimeWanted()) return {};
    const int priority = RealtimePriority();
    // A limit already on real-time CPU time warns before it kills, whoever
    // set it (RealtimeKit's way sets its own).
    const char* unguarded = nullptr;
    GuardRealtimeOverrun(RLIM_INFINITY, &unguarded);
    // Asked, not judged beforehand: RLIMIT_RTPRIO is not the only thing
    // that allows it (CAP_SYS_NICE does too).
    const int error = ways.SetFifo ? ways.SetFifo(thread, priority) : EPERM;
    if (error == 0) return {RealtimeBy::SystemCall, {}};
    RealtimeOutcome outcome{RealtimeBy::Nothing, std::strerror(error)};
    if (ways.AskRealtimeKit) {
        const rtkit::Answer answer = ways.AskRealtimeKit(thread, priority, stop);
        if (answer.granted) return {RealtimeBy::RealtimeKit, {}};
        outcome.refusal += "; RealtimeKit: " + answer.refusal;
    }
    if (!stop.stop_requested()) ReportRefusal(outcome.refusal);
    return outcome;
}

void RealtimeRequest::Start(WhichThread which, RealtimeWays ways) {
    Stop();
    helper_ = std::jthread([which = std::move(which), ways = std::move(ways)](std::stop_token stop) {
        // Not the name of the thread that started it (which it would keep).
        pthread_setname_np(pthread_self(), "zl-rt-request");
        const pid_t thread = which(stop);
        if (thread > 0 && !stop.stop_requested()) RequestRealtimeScheduling(thread, ways, stop);
    });
}

void RealtimeRequest::Start(pid_t thread, RealtimeWays ways) {
    Start([thread](std::stop_token) { return thread; }, std::move(ways));
}

void RealtimeRequest::Stop() {
    // The request itself ends at once on the stop, whatever the bus does.
    helper_.request_stop();
    if (helper_.joinable()) helper_.join();
}

}  // namespace zl::realtime
