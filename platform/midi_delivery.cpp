/*
 * Holds timed short messages in a heap ordered by due time and runs a thread that sleeps until the
 * earliest is due, then hands each due message to the `deliver` callback. The queue methods take
 * no lock of their own. `Run` holds the shared `DeliveryMutex` except while it waits, so callers
 * of `Push`, `Drop`, `DropAll` and `DeliverOverdue` must hold it too. The thread starts on the
 * first `Push` and asks for `SCHED_FIFO` scheduling as it begins.
 */
#include "platform/midi_delivery.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zl::midi {
namespace {

// The clock used outside tests; a wait may end early on a notify, and `Run` checks the time again
// after each one.
class SteadyClock : public DeliveryClock {
public:
    DeliveryTime Now() override { return std::chrono::steady_clock::now(); }
    void SleepUntil(std::condition_variable_any& wake, DeliveryLock& lock, DeliveryTime due) override {
        wake.wait_until(lock, due);
    }
};

// Later first, so that std::push_heap keeps the earliest on top.
bool Later(const TimedMessage& a, const TimedMessage& b) {
    // Equal due times fall back to arrival order, so messages due at the same moment go out in the
    // order they were pushed: arrival 3 before arrival 5.
    return a.due != b.due ? a.due > b.due : a.arrival > b.arrival;
}

// Above the audio servers' usual request (which is what real-time audio
// clients get) would take time from the sound itself; below it, the
// delivery still runs before every normal thread.
constexpr int kRealtimePriority = 10;

// Real-time scheduling is asked for unless the variable is exactly "0"; unset or any other value
// asks.
bool RealtimeWanted() {
    const char* value = std::getenv("ZEMBRIO_MIDI_REALTIME");
    return !(value && std::strcmp(value, "0") == 0);
}

void ReportRefusal(int error) {
    // Only the first refusal in the process is printed, whichever thread hits it.
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    std::fprintf(stderr,
                 "zembrio-lumo: MIDI messages are delivered at normal priority (real-time scheduling refused: %s); "
                 "on a busy machine notes may come late\n",
                 std::strerror(error));
}

}  // namespace

std::shared_ptr<DeliveryClock> SteadyDeliveryClock() { return std::make_shared<SteadyClock>(); }

void DeliveryQueue::Push(DeliveryTime due, int32_t handle, const ShortMessage& message) {
    // Each push takes the next arrival number, which keeps the tie-break in `Later` strict.
    waiting_.push_back({due, arrivals_++, handle, message});
    std::push_heap(waiting_.begin(), waiting_.end(), Later);
}

std::optional<DeliveryTime> DeliveryQueue::NextDue() const {
    if (waiting_.empty()) return std::nullopt;
    return waiting_.front().due;
}

std::vector<TimedMessage> DeliveryQueue::TakeDue(DeliveryTime now) {
    std::vector<TimedMessage> due;
    // Taken earliest first; the vector comes back in delivery order, and messages due after `now`
    // stay queued.
    while (!waiting_.empty() && waiting_.front().due <= now) {
        std::pop_heap(waiting_.begin(), waiting_.end(), Later);
        due.push_back(waiting_.back());
        waiting_.pop_back();
    }
    return due;
}

void DeliveryQueue::Drop(int32_t handle) {
    // Erasing breaks the heap order, so the heap is rebuilt.
    std::erase_if(waiting_, [handle](const TimedMessage& m) { return m.handle == handle; });
    std::make_heap(waiting_.begin(), waiting_.end(), Later);
}

void DeliveryQueue::DropNoteOnsOf(int32_t handle, const ShortMessage& off) {
    std::erase_if(waiting_, [&](const TimedMessage& m) {
        // A note-on with velocity 0 counts as a note-off, so it is kept.
        return m.handle == handle && m.message.Kind() == 0x90 && m.message.data2 > 0 &&
               m.message.Channel() == off.Channel() && m.message.data1 == off.data1;
    });
    std::make_heap(waiting_.begin(), waiting_.end(), Later);
}

void DeliveryQueue::Clear() { waiting_.clear(); }

DeliveryMutex::DeliveryMutex() {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // With priority inheritance, a normal thread holding the lock is raised while the real-time
    // delivery thread waits for it.
    pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

DeliveryMutex::~DeliveryMutex() { pthread_mutex_destroy(&mutex_); }
void DeliveryMutex::lock() { pthread_mutex_lock(&mutex_); }
bool DeliveryMutex::try_lock() { return pthread_mutex_trylock(&mutex_) == 0; }
void DeliveryMutex::unlock() { pthread_mutex_unlock(&mutex_); }

DeliveryThread::DeliveryThread(DeliveryMutex& lock, std::shared_ptr<DeliveryClock> clock, Deliver deliver)
    : lock_(lock), clock_(std::move(clock)), deliver_(std::move(deliver)) {}

DeliveryThread::~DeliveryThread() {
    {
        std::lock_guard<DeliveryMutex> guard(lock_);
        stopping_ = true;
        queue_.Clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DeliveryThread::Push(DeliveryTime due, int32_t handle, const ShortMessage& message) {
    // A queue that was never pushed to has no thread, and the destructor then skips the join.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    const auto earliest = queue_.NextDue();
    queue_.Push(due, handle, message);
    // Only a new earliest message changes how long the thread sleeps.
    if (!earliest || due < *earliest) wake_.notify_one();
}

void DeliveryThread::Drop(int32_t handle) { queue_.Drop(handle); }

void DeliveryThread::DropAll() { queue_.Clear(); }

void DeliveryThread::DeliverOverdue() {
    // With an empty queue, the clock is not read.
    if (!queue_.NextDue()) return;
    for (const TimedMessage& m : queue_.TakeDue(clock_->Now())) deliver_(m);
}

void DeliveryThread::Run() {
    RequestRealtimeScheduling();
    // A sleep that ends at the due time, not up to 50 microseconds after it
    // (the default slack a normal thread's timers get).
    prctl(PR_SET_TIMERSLACK, 1UL);
    DeliveryLock lock(lock_);
    while (!stopping_) {
        const auto next = queue_.NextDue();
        if (!next) {
            // Waiting releases the lock so that senders can push; a push of a new earliest message
            // wakes this wait.
            wake_.wait(lock);
            continue;
        }
        if (*next > clock_->Now()) {
            clock_->SleepUntil(wake_, lock, *next);
            continue;
        }
        // The time is read again here, because a message that fell due during delivery goes out in
        // this same pass.
        for (const TimedMessage& m : queue_.TakeDue(clock_->Now())) deliver_(m);
    }
}

bool RequestRealtimeScheduling() {
    if (!RealtimeWanted()) return false;
    // For example, a `SCHED_FIFO` maximum of 99 gives 10, a `RLIMIT_RTPRIO` of 5 lowers it to 5,
    // and a limit of 0 ends in an `EPERM` refusal.
    int priority = std::min(kRealtimePriority, sched_get_priority_max(SCHED_FIFO));
    // An ordinary user may raise a thread only as far as RLIMIT_RTPRIO says
    // (0 on most systems, unless the administrator allows audio users more).
    rlimit limit{};
    // Root is not bound by the limit, and neither is an infinite one.
    if (geteuid() != 0 && getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        priority = std::min<int>(priority, static_cast<int>(limit.rlim_cur));
    if (priority < 1) {
        ReportRefusal(EPERM);
        return false;
    }
    sched_param param{};
    param.sched_priority = priority;
    // The error number is returned by the call, not set in `errno`.
    const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    if (error != 0) {
        ReportRefusal(error);
        return false;
    }
    return true;
}

}  // namespace zl::midi
