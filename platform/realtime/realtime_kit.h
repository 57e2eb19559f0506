#pragma once
// The desktop's way to real-time scheduling for an ordinary user: the
// RealtimeKit service on the D-Bus system bus (org.freedesktop.RealtimeKit1),
// which the sound servers and audio programs ask when the system call is
// refused. The bus is the one DBUS_SYSTEM_BUS_ADDRESS names, or the
// system's own.
//
// The service grants a priority up to its MaxRealtimePriority, and only to a
// process whose RLIMIT_RTTIME (the CPU time a real-time thread may take
// without sleeping) is at most its RTTimeUSecMax, so a runaway thread cannot
// take the machine. MakeThreadRealtime sets that hard limit before it asks,
// and the soft one below it (realtime_overrun.h). The service makes the
// thread SCHED_RR with SCHED_RESET_ON_FORK, a flag the thread itself may not
// clear: a thread that overruns goes back to SCHED_OTHER with the flag kept.
//
// A system bus that accepts the connection but never answers (a wedged or
// upgrading desktop, a bus daemon stopped with SIGSTOP), or whose queue of
// connections not yet taken is full so that the connection itself waits,
// costs the asking thread at most the request's deadline, and a stop request
// ends the wait at once. The connection is made on a thread of its own that
// a request given up on leaves behind (it ends when the bus takes or refuses
// the connection, and closes it).
#include <chrono>
#include <stop_token>
#include <string>
#include <sys/types.h>

namespace zl::rtkit {

inline constexpr char kServiceName[] = "org.freedesktop.RealtimeKit1";
inline constexpr char kObjectPath[] = "/org/freedesktop/RealtimeKit1";
inline constexpr char kInterface[] = "org.freedesktop.RealtimeKit1";

// The whole request (the connection, the bus's Hello, the two properties and
// the call) ends within this, answered or not. The service answers in a few
// milliseconds.
inline constexpr std::chrono::milliseconds kRequestDeadline{2000};

struct Answer {
    bool granted = false;
    bool stopped = false;  // given up because `stop` was requested
    int priority = 0;      // the priority asked for (and granted)
    std::string refusal;   // why not, when not granted
};

// Asks for thread `thread` of this process at `priority`, or at the
// service's maximum when that is lower. Returns within `deadline`, or as
// soon as `stop` is requested (the answer is then a refusal with `stopped`).
Answer MakeThreadRealtime(pid_t thread, int priority, std::stop_token stop = {},
                          std::chrono::milliseconds deadline = kRequestDeadline);

}  // namespace zl::rtkit
