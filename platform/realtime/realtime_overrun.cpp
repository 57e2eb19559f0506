#include "platform/realtime/realtime_overrun.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sched.h>
#include <unistd.h>

namespace zl::realtime {
namespace {

// The limits the handler puts back: the kernel raises the soft limit by a
// second at every SIGXCPU, past the hard one, so a second overrun would get
// no warning before the SIGKILL.
std::atomic<rlim_t> softLimit{RLIM_INFINITY};
std::atomic<rlim_t> hardLimit{RLIM_INFINITY};
std::atomic<bool> said{false};

constexpr char kSaid[] =
    "zembrio-lumo: a real-time thread ran too long without a pause; it goes on at normal priority\n";

// Only system calls here: it runs in whatever the thread was doing.
void OnOverrun(int) {
    const int saved = errno;
    sched_param normal{};
    // 0: the calling thread, the one the kernel sent the signal to.
    sched_setscheduler(0, SCHED_OTHER, &normal);
    const rlimit limit{softLimit.load(), hardLimit.load()};
    setrlimit(RLIMIT_RTTIME, &limit);
    if (!said.exchange(true)) (void)!write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    errno = saved;
}

void InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = OnOverrun;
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
    if (setrlimit(RLIMIT_RTTIME, &limit) != 0) {
        *why = "RLIMIT_RTTIME cannot be set";
        return false;
    }
    softLimit.store(limit.rlim_cur);
    hardLimit.store(limit.rlim_max);
    return true;
}

}  // namespace zl::realtime
