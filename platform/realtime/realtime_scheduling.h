#pragma once
// Real-time scheduling for a thread that must run on time (the MIDI output's
// delivery thread, the audio output's thread that renders the sound), asked
// for by another thread of the process (a request to the service takes a
// round trip on the bus, which the thread itself need not wait for). The
// system call comes first and its answer counts: root, a process with
// CAP_SYS_NICE or a user whose RLIMIT_RTPRIO allows it gets SCHED_FIFO at
// once. Refused, the asking thread asks the desktop's RealtimeKit service
// (platform/realtime/realtime_kit.h), as sound servers do, within the request's
// deadline. Refused there too, the thread runs at normal priority, and the
// program says so once on standard error, whichever thread was refused.
// ZEMBRIO_REALTIME=0 (or its older name ZEMBRIO_MIDI_REALTIME=0) skips the
// request for every thread.
#include <functional>
#include <stop_token>
#include <string>
#include <sys/types.h>
#include <thread>

#include "platform/realtime/realtime_kit.h"

namespace zl::realtime {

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

// The request for one thread, made on a helper thread of its own so that the
// thread asked for runs at once, and stopped with its owner: Stop (or the
// destructor) ends a request still waiting for the bus at once and joins
// the helper. Every thread of ours that asks does it through this.
class RealtimeRequest {
public:
    // Names the thread to ask for; may wait for it to be known (the render
    // thread of an output announces itself with its first block), and
    // returns 0 when `stop` came first.
    using WhichThread = std::function<pid_t(std::stop_token stop)>;

    RealtimeRequest() = default;
    RealtimeRequest(const RealtimeRequest&) = delete;
    RealtimeRequest& operator=(const RealtimeRequest&) = delete;
    ~RealtimeRequest() { Stop(); }

    // Starts asking (a request still running is stopped first).
    void Start(WhichThread which, RealtimeWays ways = SystemRealtimeWays());
    void Start(pid_t thread, RealtimeWays ways = SystemRealtimeWays());
    void Stop();

private:
    std::jthread helper_;
};

}  // namespace zl::realtime
