#pragma once
// What happens when a real-time thread of ours runs too long without a
// pause. RLIMIT_RTTIME bounds the CPU time a real-time thread may take
// without sleeping (RealtimeKit grants real-time scheduling only under such a
// limit): at the soft limit the kernel sends SIGXCPU, at the hard one
// SIGKILL. With both equal the first sign of an overrun ends the program and
// whatever the user had not saved. So the soft limit is kept below the hard
// one, and at the SIGXCPU the handler finds the thread that overran and puts
// it at normal scheduling (realtime_thread_drop.h: SCHED_OTHER, keeping the
// reset-on-fork flag RealtimeKit's grant carries), checks that it took, and
// names the thread on standard error with what became of it. A thread that
// cannot be put there stays real-time, and the kernel ends the program at
// the hard limit if it runs on without a pause.
//
// A SIGXCPU that is no overrun keeps its usual meaning: the kernel's for
// RLIMIT_CPU (`ulimit -t`), or one sent while no real-time thread of ours
// runs, ends the program with a core dump as it would without the handler.
// The kernel's two are told apart by the soft limit it raises by a second
// just before it sends each; one sent by a process counts as an overrun
// when a real-time thread of ours runs.
#include <sys/resource.h>

namespace zl::realtime {

// Installs the handler (once per process) and sets RLIMIT_RTTIME: the hard
// limit at most `hardMostUsec` (RLIM_INFINITY: as it is), the soft limit at
// most half the hard one, when the hard one is finite. False with `why`
// set when the limit could not be read or set.
bool GuardRealtimeOverrun(rlim_t hardMostUsec, const char** why);

}  // namespace zl::realtime
