#pragma once
// Runs a piece of work in a forked copy of the test process that the work
// kills with SIGKILL at the step under test, as a user's "kill -9" or a
// power cut would end it: no destructor, no clean-up runs. Or one whose end
// (an exit, or the signal that ended it) is what a test looks at, with what
// it said on standard error.
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>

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

struct ChildRun {
    bool ended = false;  // within the patience; else it was killed
    int status = 0;      // as waitpid gives it
    std::string said;    // its standard error
};

// `work` runs in the child, its return value the exit status. A child still
// running after `patience` is killed, so a test that fails still ends.
inline ChildRun RunInChild(const std::function<int()>& work, std::chrono::milliseconds patience) {
    ChildRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::_exit(work());
    }
    ::close(pipeEnds[1]);
    if (pid < 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool open = true;
    while (open && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (::poll(&wait, 1, 100) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(pipeEnds[0], chunk, sizeof chunk);
        if (got > 0) run.said.append(chunk, static_cast<size_t>(got));
        else open = got < 0;
    }
    ::close(pipeEnds[0]);
    // Its standard error closes as it ends (or as it hands it on, which no
    // work here does).
    run.ended = !open && ::waitpid(pid, &run.status, 0) == pid;
    if (!run.ended) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {}
    }
    return run;
}

}  // namespace zl::testing
