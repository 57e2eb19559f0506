/*
 * Builds the priority-inheriting mutex and its condition variable from POSIX objects.
 * PriorityWake, as a friend, waits on PriorityMutex's own pthread mutex, so a wait releases and
 * retakes the lock the caller holds, and deadlines are measured on CLOCK_MONOTONIC to match
 * steady_clock time points.
 */
#include "platform/realtime/realtime_mutex.h"

#include <ctime>

namespace zl::realtime {

PriorityMutex::PriorityMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // While a thread holds the mutex, it runs at the priority of its highest waiter.
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

PriorityMutex::~PriorityMutex() { pthread_mutex_destroy(&mutex_); }
void PriorityMutex::lock() { pthread_mutex_lock(&mutex_); }
// Any nonzero result, busy or an error, counts as not taken.
bool PriorityMutex::try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
void PriorityMutex::unlock() { pthread_mutex_unlock(&mutex_); }

PriorityWake::PriorityWake() {
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    // The steady clock is the monotonic one.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&cond_, &attributes);
    pthread_condattr_destroy(&attributes);
}

PriorityWake::~PriorityWake() { pthread_cond_destroy(&cond_); }
void PriorityWake::NotifyOne() { pthread_cond_signal(&cond_); }
void PriorityWake::NotifyAll() { pthread_cond_broadcast(&cond_); }
void PriorityWake::Wait(PriorityLock& lock) { pthread_cond_wait(&cond_, &lock.mutex()->mutex_); }

void PriorityWake::WaitUntil(PriorityLock& lock, std::chrono::steady_clock::time_point due) {
    // A due of 3.25 s since the clock's start gives tv_sec 3 and tv_nsec 250000000; a due at or
    // before zero leaves both zero, a time already past, so the wait returns at once.
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch()).count();
    timespec until{};
    if (since > 0) {
        until.tv_sec = static_cast<time_t>(since / 1000000000);
        until.tv_nsec = static_cast<long>(since % 1000000000);
    }
    pthread_cond_timedwait(&cond_, &lock.mutex()->mutex_, &until);
}

}  // namespace zl::realtime
