#pragma once
// What happens when a real-time thread of ours runs too long without a
// pause. RLIMIT_RTTIME bounds the CPU time a real-time thread may take
// without sleeping (RealtimeKit grants real-time scheduling only under such a
// limit): at the soft limit the kernel sends SIGXCPU, at the hard one
// SIGKILL. With both equal the first sign of an overrun ends the program and
// whatever the user had not saved. So the soft limit is kept below the hard
// one, and the thread that overran, which the SIGXCPU reaches, drops to
// normal scheduling in the signal handler and says so once on standard
// error; the program goes on, that thread at normal priority.
#include <sys/resource.h>

namespace zl::realtime {

// Installs the handler (once per process) and sets RLIMIT_RTTIME: the hard
// limit at most `hardMostUsec` (RLIM_INFINITY: as it is), the soft limit at
// most half the hard one, when the hard one is finite. False with `why`
// set when the limit could not be read or set.
bool GuardRealtimeOverrun(rlim_t hardMostUsec, const char** why);

}  // namespace zl::realtime
