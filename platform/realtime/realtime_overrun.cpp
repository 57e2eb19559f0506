#include "platform/realtime/realtime_overrun.h"

#include "platform/realtime/realtime_thread_drop.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace zl::realtime {
namespace {

// The soft limit the handler puts back: the kernel raises it by a second at
// every SIGXCPU, past the hard one, so a second overrun would get no warning
// before the SIGKILL.
std::atomic<rlim_t> softLimit{RLIM_INFINITY};

// Whether the kernel raised RLIMIT_RTTIME's soft limit past ours, as it
// does just before it sends the SIGXCPU of an overrun.
bool OverrunByKernel() {
    rlimit now{};
    const rlim_t ours = softLimit.load();
    if (ours == RLIM_INFINITY || getrlimit(RLIMIT_RTTIME, &now) != 0) return false;
    return now.rlim_cur != RLIM_INFINITY && now.rlim_cur > ours;
}

// Whether the process has used up its RLIMIT_CPU (`ulimit -t`, in seconds):
// at the soft limit the kernel sends SIGXCPU and raises it by a second. Half
// a second spare, as the kernel counts this time by another clock.
bool CpuTimeUsedUp() {
    rlimit cpu{};
    timespec used{};
    if (getrlimit(RLIMIT_CPU, &cpu) != 0 || cpu.rlim_cur >= (1u << 30)) return false;
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return false;
    constexpr long long kSecond = 1000000000;
    const long long usedNs = used.tv_sec * kSecond + used.tv_nsec;
    const long long sentAt = (static_cast<long long>(cpu.rlim_cur) - 1) * kSecond;
    return usedNs + kSecond / 2 >= sentAt;
}

void PutSoftLimitBack() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0) return;
    const rlim_t soft = softLimit.load();
    if (soft == RLIM_INFINITY || (limit.rlim_max != RLIM_INFINITY && soft > limit.rlim_max)) return;
    limit.rlim_cur = soft;
    setrlimit(RLIMIT_RTTIME, &limit);
}

// A SIGXCPU that is no overrun of ours (RLIMIT_CPU, or sent by someone while
// no real-time thread runs) does what it does to any program: ends it with
// a core dump. The signal is blocked in its handler, so it arrives again as
// soon as the handler returns.
void ActAsUnguarded() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXCPU, &action, nullptr);
    syscall(SYS_tgkill, getpid(), gettid(), SIGXCPU);
}

// Only system calls here: it runs in whatever the thread was doing.
void OnSigxcpu(int) {
    const int saved = errno;
    const bool overrun = OverrunByKernel();
    const bool cpuLimit = !overrun && CpuTimeUsedUp();
    // Sent by a process (kill, tgkill) the limits tell nothing: it counts as
    // an overrun when a real-time thread of ours runs.
    const int found = cpuLimit ? 0 : DropOverrunningThreads();
    if (overrun && found == 0) SayOverrunNotFound();
    if (overrun || found > 0) PutSoftLimitBack();
    else ActAsUnguarded();
    errno = saved;
}

void InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = OnSigxcpu;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGXCPU, &action, nullptr);
    });
}

}  // namespace

bool GuardRealtimeOverrun(rlim_t hardMostUsec, const char** why) {
    InstallHandler();
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0) {
        *why = "RLIMIT_RTTIME cannot be read";
        return false;
    }
    if (hardMostUsec != RLIM_INFINITY && (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > hardMostUsec))
        limit.rlim_max = hardMostUsec;
    if (limit.rlim_max != RLIM_INFINITY) {
        const rlim_t soft = limit.rlim_max / 2;
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > soft) limit.rlim_cur = soft;
    }
    const bool set = setrlimit(RLIMIT_RTTIME, &limit) == 0;
    // What holds now, set or not: the handler tells the kernel's raise by it.
    if (getrlimit(RLIMIT_RTTIME, &limit) == 0) {
        softLimit.store(limit.rlim_cur);
    }
    if (!set) *why = "RLIMIT_RTTIME cannot be set";
    return set;
}

}  // namespace zl::realtime
