#pragma once
// Real-time scheduling for a thread that must run on time (the MIDI output's
// delivery thread), asked for by any thread of the process (a request to the
// service takes a round trip on the bus, which the thread itself need not
// wait for). The system call comes first and its answer counts: root,
// a process with CAP_SYS_NICE or a user whose RLIMIT_RTPRIO allows it gets
// SCHED_FIFO at once. Refused, the thread asks the desktop's RealtimeKit
// service (platform/realtime_kit.h), as sound servers do. Refused there too,
// it runs at normal priority, and the program says so once on standard
// error. ZEMBRIO_MIDI_REALTIME=0 skips the request.
#include <functional>
#include <string>
#include <sys/types.h>

#include "platform/realtime_kit.h"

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
    std::function<rtkit::Answer(pid_t thread, int priority)> AskRealtimeKit;
};
RealtimeWays SystemRealtimeWays();

// For `thread` (of this process); a refusal is reported once per process.
RealtimeOutcome RequestRealtimeScheduling(pid_t thread, const RealtimeWays& ways = SystemRealtimeWays());

}  // namespace zl::midi
