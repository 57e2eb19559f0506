// What SIGXCPU does to the program, as the kernel sends it: each run is a
// forked child (its limits, its user and its end are its own) with a thread
// that spins without a pause. A real-time thread that overruns the soft
// RLIMIT_RTTIME goes on at normal priority past the hard one, however it got
// real time; RLIMIT_CPU still ends the program.
#include "platform/realtime/realtime_overrun.h"
#include "support/killed_child.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using zl::testing::ChildRun;
using zl::testing::RunInChild;

namespace {

constexpr int kSkip = 77;
constexpr uid_t kNobody = 65534;
constexpr char kSpinnerName[] = "zl-overrunner";
constexpr std::chrono::seconds kPatience{60};

struct Spin {
    // The spinning thread's. A real-time one is set by root, as RealtimeKit
    // sets it, and the child goes on as an ordinary user; not root, the
    // thread sets it by its own right, or the run is skipped.
    int policy = SCHED_OTHER;
    bool blocksSigxcpu = false;  // so that the process's signal lands elsewhere
    rlim_t realtimeHardUsec = RLIM_INFINITY;
    rlimit cpuSeconds{RLIM_INFINITY, RLIM_INFINITY};
    long spinUsec = 0;  // of the thread's CPU time
};

long ThreadCpuUsec() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000000L + now.tv_nsec / 1000;
}

int Say(const std::string& text) {
    (void)!write(STDERR_FILENO, text.data(), text.size());
    return 0;
}

// In the child: its exit status, 0 once the thread spun its time (and said
// "policy after: N", its policy then).
int SpinInChild(const Spin& spin) {
    prctl(PR_SET_DUMPABLE, 0);  // a run that ends with a core dump leaves none
    // Whatever the test process was left with (raising it takes root).
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_RTTIME, &unlimited);
    const char* why = "";
    if (!zl::realtime::GuardRealtimeOverrun(spin.realtimeHardUsec, &why)) return Say(why), kSkip;
    rlimit realtime{};
    getrlimit(RLIMIT_RTTIME, &realtime);
    if (spin.realtimeHardUsec == RLIM_INFINITY && realtime.rlim_cur != RLIM_INFINITY && spin.policy != SCHED_OTHER)
        return Say("RLIMIT_RTTIME is limited here and cannot be lifted"), kSkip;
    if (setrlimit(RLIMIT_CPU, &spin.cpuSeconds) != 0) return Say("RLIMIT_CPU cannot be set"), kSkip;
    enum Stage { kStarting, kReady, kSpinning, kGivenUp };
    std::atomic<int> stage{kStarting};
    std::atomic<pid_t> thread{0};
    std::atomic<int> policyAfter{-1};
    std::thread spinner([&] {
        pthread_setname_np(pthread_self(), kSpinnerName);
        if (spin.blocksSigxcpu) {
            sigset_t xcpu;
            sigemptyset(&xcpu);
            sigaddset(&xcpu, SIGXCPU);
            pthread_sigmask(SIG_BLOCK, &xcpu, nullptr);
        }
        thread = gettid();
        stage = kReady;
        stage.notify_all();
        stage.wait(kReady);
        if (stage == kGivenUp) return;
        const long until = ThreadCpuUsec() + spin.spinUsec;
        while (ThreadCpuUsec() < until) {
        }
        policyAfter = sched_getscheduler(0);
    });
    stage.wait(kStarting);
    const sched_param priority{1};
    const auto giveUp = [&](const std::string& why) {
        stage = kGivenUp;
        stage.notify_all();
        spinner.join();
        return Say(why), kSkip;
    };
    if (spin.policy != SCHED_OTHER && sched_setscheduler(thread, spin.policy, &priority) != 0)
        return giveUp(std::string("real-time scheduling cannot be set here (no CAP_SYS_NICE, RLIMIT_RTPRIO 0): ") +
                      std::strerror(errno));
    // The ids of every thread change; without CAP_SYS_NICE from here on.
    if (geteuid() == 0 && (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0))
        return giveUp(std::string("root cannot become uid 65534 here: ") + std::strerror(errno));
    stage = kSpinning;
    stage.notify_all();
    spinner.join();
    return Say("policy after: " + std::to_string(policyAfter.load()) + "\n");
}

ChildRun RunSpin(const Spin& spin) {
    return RunInChild([&spin] { return SpinInChild(spin); }, kPatience);
}

bool Skipped(const ChildRun& run) { return run.ended && WIFEXITED(run.status) && WEXITSTATUS(run.status) == kSkip; }

std::string EndOf(const ChildRun& run) {
    if (!run.ended) return "still running";
    if (WIFSIGNALED(run.status)) return std::string("ended by ") + strsignal(WTERMSIG(run.status));
    return "exit " + std::to_string(WEXITSTATUS(run.status));
}

// The soft limit fires at half the hard one; the thread spins on at normal
// priority to twice the hard one, where the kernel would have killed a
// thread left real-time.
TEST(RealtimeOverrun, AThreadThatOverrunsGoesOnAtNormalPriorityKeepingItsResetOnFork) {
    constexpr rlim_t kHardUsec = 400000;
    struct Case {
        const char* name;
        int policy;
        bool blocksSigxcpu;
    };
    const Case cases[] = {
        {"RealtimeKit's grant", SCHED_RR | SCHED_RESET_ON_FORK, false},
        {"the system call's grant", SCHED_FIFO, false},
        {"RealtimeKit's grant, the signal taken by another thread", SCHED_RR | SCHED_RESET_ON_FORK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cpu_set_t cpus;
        if (c.blocksSigxcpu && (sched_getaffinity(0, sizeof cpus, &cpus) != 0 || CPU_COUNT(&cpus) < 2))
            GTEST_SKIP() << "one CPU: the thread that takes the signal would wait behind the spinning one";
        Spin spin;
        spin.policy = c.policy;
        spin.blocksSigxcpu = c.blocksSigxcpu;
        spin.realtimeHardUsec = kHardUsec;
        spin.spinUsec = 2 * kHardUsec;
        const ChildRun run = RunSpin(spin);
        if (Skipped(run)) GTEST_SKIP() << run.said;
        ASSERT_TRUE(run.ended && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << EndOf(run) << "\n"
                                                                                         << run.said;
        const int normal = SCHED_OTHER | (c.policy & SCHED_RESET_ON_FORK);
        EXPECT_NE(run.said.find("policy after: " + std::to_string(normal) + "\n"), std::string::npos) << run.said;
        const std::string line = std::string("the real-time thread \"") + kSpinnerName +
                                 "\" ran too long without a pause; it goes on at normal priority\n";
        EXPECT_NE(run.said.find(line), std::string::npos) << run.said;
    }
}

// `ulimit -t`: at its soft limit the kernel sends the same SIGXCPU, which
// ends the program as it would without the guard, whichever thread it lands
// on; it is no overrun and not said as one.
TEST(RealtimeOverrun, TheCpuTimeLimitStillEndsTheProgram) {
    const int policies[] = {SCHED_OTHER, SCHED_RR | SCHED_RESET_ON_FORK};
    for (const int policy : policies) {
        SCOPED_TRACE(policy == SCHED_OTHER ? "a thread at normal priority" : "a real-time thread");
        Spin spin;
        spin.policy = policy;
        spin.cpuSeconds = {1, 4};
        spin.spinUsec = 3000000;
        const ChildRun run = RunSpin(spin);
        if (Skipped(run)) GTEST_SKIP() << run.said;
        EXPECT_TRUE(run.ended && WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGXCPU) << EndOf(run) << "\n"
                                                                                             << run.said;
        EXPECT_EQ(run.said.find("ran too long"), std::string::npos) << run.said;
    }
}

}  // namespace
