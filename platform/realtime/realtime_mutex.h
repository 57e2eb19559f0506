#pragma once
// The lock a real-time thread shares with threads of normal priority, and
// what it sleeps on. The mutex inherits priority: a thread of normal priority
// holding it runs at the waiting real-time thread's priority until it lets
// go, instead of being kept off a busy machine's cores with the lock in hand
// while the real-time thread waits.
#include <chrono>
#include <mutex>
#include <pthread.h>

namespace zl::realtime {

// Usable with the standard lock types and PriorityWake.
class PriorityMutex {
public:
    PriorityMutex();
    ~PriorityMutex();
    PriorityMutex(const PriorityMutex&) = delete;
    PriorityMutex& operator=(const PriorityMutex&) = delete;
    void lock();
    bool try_lock();
    void unlock();

private:
    friend class PriorityWake;
    pthread_mutex_t mutex_;
};
using PriorityLock = std::unique_lock<PriorityMutex>;

// A condition variable over the PriorityMutex, on the steady clock. Not
// std::condition_variable_any: that one holds a plain mutex of its own while
// it wakes the sleeper, so a real-time sleeper woken on the notifying
// thread's core at once waits for that mutex, that is for a normal thread to
// get a core back, which on a busy machine takes tens of milliseconds.
class PriorityWake {
public:
    PriorityWake();
    ~PriorityWake();
    PriorityWake(const PriorityWake&) = delete;
    PriorityWake& operator=(const PriorityWake&) = delete;
    void NotifyOne();
    void NotifyAll();
    // `lock` holds a PriorityMutex; both return on a notify, at the time, or
    // spuriously.
    void Wait(PriorityLock& lock);
    void WaitUntil(PriorityLock& lock, std::chrono::steady_clock::time_point due);

    // Until `done()` holds or `due` passes; what `done()` says last.
    template <typename Pred>
    bool WaitUntil(PriorityLock& lock, std::chrono::steady_clock::time_point due, Pred done) {
        while (!done()) {
            if (std::chrono::steady_clock::now() >= due) return done();
            WaitUntil(lock, due);
        }
        return true;
    }
    template <typename Pred>
    void Wait(PriorityLock& lock, Pred done) {
        while (!done()) Wait(lock);
    }

private:
    pthread_cond_t cond_;
};

}  // namespace zl::realtime
