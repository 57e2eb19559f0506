#pragma once
// Finding the real-time thread of this process that overran, from the
// SIGXCPU handler, and putting it at normal priority. Everything here is
// async-signal-safe: system calls and the process's own /proc entries only.
//
// The kernel's SIGXCPU for RLIMIT_RTTIME is process-directed: it goes to the
// thread that overran unless that thread blocks it, and then to any other.
// So the thread that takes the signal is the one when it is real-time; else
// it is a real-time thread of the process that is running (one that overran
// has not paused since).
//
// Dropped, a thread goes on as SCHED_OTHER and keeps SCHED_RESET_ON_FORK when
// it held it: RealtimeKit grants SCHED_RR with that flag, and a thread
// without CAP_SYS_NICE may not clear it. Each thread is named (its
// /proc comm) in one line on standard error that says what became of it,
// once per name and outcome.

namespace zl::realtime {

// Drops the overrunning thread or threads as above; how many real-time
// threads were found (dropped or not).
int DropOverrunningThreads();

// Says, once, that the kernel reported an overrun whose thread had paused
// (or was no longer real-time) by the time the handler looked.
void SayOverrunNotFound();

}  // namespace zl::realtime
