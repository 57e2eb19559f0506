#include "platform/realtime/realtime_thread_drop.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zl::realtime {
namespace {

bool IsRealtime(int policy) {
    if (policy < 0) return false;
    policy &= ~SCHED_RESET_ON_FORK;
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

// Text put together in place: a signal handler may not allocate. What does
// not fit is cut.
class Text {
public:
    Text& operator<<(const char* part) {
        while (*part && size_ + 1 < sizeof text_) text_[size_++] = *part++;
        text_[size_] = '\0';
        return *this;
    }
    Text& operator<<(long number) {
        char digits[24];
        int count = 0;
        const bool negative = number < 0;
        unsigned long rest = negative ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
        do {
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative) *this << "-";
        char one[2] = {};
        while (count > 0) {
            one[0] = digits[--count];
            *this << one;
        }
        return *this;
    }
    const char* c_str() const { return text_; }
    size_t size() const { return size_; }

private:
    char text_[256] = {};
    size_t size_ = 0;
};

// Up to `size` - 1 bytes of /proc/self/task/TID/FILE, ended with a zero; how
// many, or -1.
long ReadTaskFile(pid_t thread, const char* file, char* into, size_t size) {
    Text path;
    path << "/proc/self/task/" << static_cast<long>(thread) << "/" << file;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    long got = 0;
    while (got + 1 < static_cast<long>(size)) {
        const ssize_t n = read(fd, into + got, size - 1 - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    close(fd);
    into[got] = '\0';
    return got;
}

// Running or ready to run ("R" in /proc): a thread that overran has not
// slept since.
bool Running(pid_t thread) {
    char stat[512];
    if (ReadTaskFile(thread, "stat", stat, sizeof stat) <= 0) return false;
    // "TID (NAME) STATE ...", and a name may hold ") ".
    const char* close = nullptr;
    for (const char* at = stat; *at; ++at)
        if (*at == ')') close = at;
    return close && close[1] == ' ' && close[2] == 'R';
}

void AddName(Text& line, pid_t thread) {
    char name[32];
    long got = ReadTaskFile(thread, "comm", name, sizeof name);
    while (got > 0 && name[got - 1] == '\n') name[--got] = '\0';
    if (got > 0) line << "\"" << name << "\"";
    else line << "of id " << static_cast<long>(thread);
}

const char* ErrorText(int error) {
    switch (error) {
    case EPERM: return "not permitted";
    case ESRCH: return "the thread is gone";
    case EINVAL: return "refused";
    default: return "failed";
    }
}

// Once per key for the process's first keys; a few are plenty, and a
// thread that keeps overrunning must not flood the log.
bool FirstTime(uint64_t key) {
    static std::atomic<uint64_t> said[16];
    key |= 1;  // never 0, the empty slot
    for (std::atomic<uint64_t>& slot : said) {
        uint64_t seen = slot.load();
        if (seen == key) return false;
        if (seen == 0 && slot.compare_exchange_strong(seen, key)) return true;
        if (seen == key) return false;
    }
    return false;
}

uint64_t KeyOf(const Text& line) {
    uint64_t hash = 14695981039346656037ull;
    for (const char* at = line.c_str(); *at; ++at) hash = (hash ^ static_cast<unsigned char>(*at)) * 1099511628211ull;
    return hash;
}

void SayOnce(const Text& line) {
    if (FirstTime(KeyOf(line))) (void)!write(STDERR_FILENO, line.c_str(), line.size());
}

// SCHED_OTHER, with the reset-on-fork flag the thread held: 0 once the
// thread no longer runs real-time, or why not.
int DropToNormal(pid_t thread, int policy) {
    const sched_param normal{};
    if (sched_setscheduler(thread, SCHED_OTHER | (policy & SCHED_RESET_ON_FORK), &normal) != 0) return errno;
    const int now = sched_getscheduler(thread);
    if (now < 0) return errno;
    return IsRealtime(now) ? EPERM : 0;
}

void DropAndSay(pid_t thread, int policy) {
    const int error = DropToNormal(thread, policy);
    Text line;
    line << "zembrio-lumo: the real-time thread ";
    AddName(line, thread);
    line << " ran too long without a pause; ";
    if (error == 0) line << "it goes on at normal priority\n";
    else line << "it could not be put at normal priority (" << ErrorText(error) << ") and stays real-time\n";
    SayOnce(line);
}

// Calls `each` with every thread of this process but the calling one.
template <typename Each>
void ForEachOtherThread(Each&& each) {
    const int folder = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    const pid_t self = gettid();
    alignas(dirent64) char entries[4096];
    for (;;) {
        const long got = syscall(SYS_getdents64, folder, entries, sizeof entries);
        if (got <= 0) break;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            long thread = 0;
            const char* digit = entry->d_name;
            for (; *digit >= '0' && *digit <= '9'; ++digit) thread = thread * 10 + (*digit - '0');
            if (*digit == '\0' && thread > 0 && thread != self) each(static_cast<pid_t>(thread));
        }
    }
    close(folder);
}

}  // namespace

int DropOverrunningThreads() {
    const int own = sched_getscheduler(0);
    if (IsRealtime(own)) {
        DropAndSay(gettid(), own);
        return 1;
    }
    int found = 0;
    ForEachOtherThread([&found](pid_t thread) {
        const int policy = sched_getscheduler(thread);
        if (!IsRealtime(policy) || !Running(thread)) return;
        DropAndSay(thread, policy);
        ++found;
    });
    return found;
}

void SayOverrunNotFound() {
    Text line;
    line << "zembrio-lumo: a real-time thread ran too long without a pause and paused before it could be found\n";
    SayOnce(line);
}

}  // namespace zl::realtime
