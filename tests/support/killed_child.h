#pragma once
// Runs a piece of work in a forked copy of the test process that the work
// kills with SIGKILL at the step under test, as a user's "kill -9" or a
// power cut would end it: no destructor, no clean-up runs.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace zl::testing {

struct ChildEnd {
    pid_t pid = -1;       // gone now: a process id no process holds
    bool killed = false;  // ended by SIGKILL
};

// `work` runs in the child and is expected to kill it; a child that returns
// from it exits normally (killed false).
inline ChildEnd RunUntilKilled(const std::function<void()>& work) {
    ChildEnd end;
    end.pid = ::fork();
    if (end.pid == 0) {
        work();
        ::_exit(0);
    }
    if (end.pid < 0) return end;
    int status = 0;
    while (::waitpid(end.pid, &status, 0) < 0) {}
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return end;
}

inline void KillSelf() { ::raise(SIGKILL); }

}  // namespace zl::testing
