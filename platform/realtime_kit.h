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
// take the machine. MakeThreadRealtime sets that limit, soft and hard, before
// it asks.
#include <string>
#include <sys/types.h>

namespace zl::rtkit {

inline constexpr char kServiceName[] = "org.freedesktop.RealtimeKit1";
inline constexpr char kObjectPath[] = "/org/freedesktop/RealtimeKit1";
inline constexpr char kInterface[] = "org.freedesktop.RealtimeKit1";

struct Answer {
    bool granted = false;
    int priority = 0;     // the priority asked for (and granted)
    std::string refusal;  // why not, when not granted
};

// Asks for thread `thread` of this process at `priority`, or at the
// service's maximum when that is lower. Every call on the bus is bounded by
// a short timeout.
Answer MakeThreadRealtime(pid_t thread, int priority);

}  // namespace zl::rtkit
