#pragma once
// Real-time scheduling for a thread that must run on time (the MIDI output's
// delivery thread, the audio output's thread), asked for by another thread
// of the process (a request to the service takes a round trip on the bus,
// which the thread itself need not wait for). The system call comes first
// and its answer counts: root, a process with CAP_SYS_NICE or a user whose
// RLIMIT_RTPRIO allows it gets SCHED_FIFO at once. Refused, the asking
// thread asks the desktop's RealtimeKit service (platform/realtime/realtime_kit.h),
// as sound servers do, within the request's deadline. Refused there too,
// the thread runs at normal priority, and the program says so once on
// standard error, whichever thread was refused. ZEMBRIO_MIDI_REALTIME=0
// skips the request for every thread.
#include <functional>
#include <stop_token>
#include <string>
#include <sys/types.h>

#include "platform/realtime/realtime_kit.h"

namespace zl::midi {

enum class RealtimeBy { Nothing, SystemCall, RealtimeKit };

struct RealtimeOutcome {
    RealtimeBy by = RealtimeBy::Nothing;
    std::string refusal;  // what each way answered, when neither granted it
};

// The two ways, so that a test can stand in for the system's answer.
struct RealtimeWays {
    // Makes `thread` (of this process) SCHED_FIFO at `priority`; 0 or an errno.
    std::function<int(pid_t thread, int priority)> SetFifo;
    // Asks the service; gives up as soon as `stop` is requested.
    std::function<rtkit::Answer(pid_t thread, int priority, std::stop_token stop)> AskRealtimeKit;
};
RealtimeWays SystemRealtimeWays();

// The priority every thread of ours asks for.
int RealtimePriority();

// For `thread` (of this process); a refusal is reported once per process. A
// request stopped by `stop` (the thread's owner shutting down) reports
// nothing.
RealtimeOutcome RequestRealtimeScheduling(pid_t thread, const RealtimeWays& ways = SystemRealtimeWays(),
                                          std::stop_token stop = {});

}  // namespace zl::midi
