#include "platform/midi/midi_delivery.h"

#include <algorithm>
#include <ctime>
#include <sys/prctl.h>
#include <unistd.h>

namespace zl::midi {
namespace {

class SteadyClock : public DeliveryClock {
public:
    DeliveryTime Now() override { return std::chrono::steady_clock::now(); }
    void SleepUntil(DeliveryWake& wake, DeliveryLock& lock, DeliveryTime due) override { wake.WaitUntil(lock, due); }
};

// Later first, so that std::push_heap keeps the earliest on top.
bool Later(const TimedMessage& a, const TimedMessage& b) {
    return a.due != b.due ? a.due > b.due : a.arrival > b.arrival;
}

constexpr std::chrono::seconds kDroppedKept{10};

}  // namespace

std::shared_ptr<DeliveryClock> SteadyDeliveryClock() { return std::make_shared<SteadyClock>(); }

void DeliveryQueue::Push(DeliveryTime due, int32_t handle, const ShortMessage& message, uint64_t tag) {
    waiting_.push_back({due, arrivals_++, handle, message, tag});
    std::push_heap(waiting_.begin(), waiting_.end(), Later);
}

std::optional<DeliveryTime> DeliveryQueue::NextDue() const {
    if (waiting_.empty()) return std::nullopt;
    return waiting_.front().due;
}

void DeliveryQueue::TakeDue(DeliveryTime now, std::vector<TimedMessage>& due) {
    // A dropped note-on its sender has not asked about long after its time
    // never will be: its sender keeps its columns only about a second.
    std::erase_if(dropped_, [now](const TimedMessage& m) { return m.due + kDroppedKept < now; });
    due.clear();
    while (!waiting_.empty() && waiting_.front().due <= now) {
        std::pop_heap(waiting_.begin(), waiting_.end(), Later);
        due.push_back(waiting_.back());
        waiting_.pop_back();
    }
}

void DeliveryQueue::Drop(int32_t handle) {
    std::erase_if(waiting_, [handle](const TimedMessage& m) { return m.handle == handle; });
    std::erase_if(dropped_, [handle](const TimedMessage& m) { return m.handle == handle; });
    std::make_heap(waiting_.begin(), waiting_.end(), Later);
}

Withdrawal DeliveryQueue::Withdraw(int32_t handle, uint64_t firstTag, uint64_t lastTag) {
    Withdrawal out;
    const auto marked = [&](const TimedMessage& m) {
        return m.handle == handle && m.tag != 0 && m.tag >= firstTag && m.tag <= lastTag;
    };
    std::erase_if(waiting_, [&](const TimedMessage& m) {
        if (!marked(m)) return false;
        out.takenBack.push_back(m.tag);
        return true;
    });
    std::make_heap(waiting_.begin(), waiting_.end(), Later);
    std::erase_if(dropped_, [&](const TimedMessage& m) {
        if (!marked(m)) return false;
        out.dropped.push_back(m.tag);
        return true;
    });
    return out;
}

void DeliveryQueue::DropNoteOnsOf(int32_t handle, const ShortMessage& off) {
    std::erase_if(waiting_, [&](const TimedMessage& m) {
        const bool drop = m.handle == handle && IsNoteOn(m.message) &&
                          m.message.Channel() == off.Channel() && m.message.data1 == off.data1;
        if (drop && m.tag != 0) dropped_.push_back(m);
        return drop;
    });
    std::make_heap(waiting_.begin(), waiting_.end(), Later);
}

void DeliveryQueue::Clear() {
    waiting_.clear();
    dropped_.clear();
}

DeliveryThread::DeliveryThread(DeliveryMutex& lock, std::shared_ptr<DeliveryClock> clock, Deliver deliver,
                               realtime::RealtimeWays realtime)
    : lock_(lock), clock_(std::move(clock)), deliver_(std::move(deliver)), realtime_(std::move(realtime)) {
    // A full column of every track with room to spare: the first wakes
    // allocate nothing either.
    due_.reserve(64);
}

DeliveryThread::~DeliveryThread() {
    {
        std::lock_guard<DeliveryMutex> guard(lock_);
        stopping_ = true;
        queue_.Clear();
    }
    wake_.NotifyAll();
    if (thread_.joinable()) thread_.join();
    // Started by the thread just joined; a request still waiting for the
    // bus gives up at once.
    asking_.Stop();
}

void DeliveryThread::Push(DeliveryTime due, int32_t handle, const ShortMessage& message, uint64_t tag) {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    const auto earliest = queue_.NextDue();
    queue_.Push(due, handle, message, tag);
    // Only a new earliest message changes how long the thread sleeps.
    if (!earliest || due < *earliest) wake_.NotifyOne();
}

void DeliveryThread::Drop(int32_t handle) { queue_.Drop(handle); }

void DeliveryThread::DropAll() { queue_.Clear(); }

void DeliveryThread::DeliverOverdue() {
    if (!queue_.NextDue()) return;
    queue_.TakeDue(clock_->Now(), due_);
    for (const TimedMessage& m : due_) deliver_(m);
}

void DeliveryThread::Run() {
    // Named, so that ps and top show which thread delivers the notes.
    pthread_setname_np(pthread_self(), "zl-midi");
    asking_.Start(gettid(), realtime_);
    // A sleep that ends at the due time, not up to 50 microseconds after it
    // (the default slack a normal thread's timers get).
    prctl(PR_SET_TIMERSLACK, 1UL);
    DeliveryLock lock(lock_);
    while (!stopping_) {
        const auto next = queue_.NextDue();
        if (!next) {
            wake_.Wait(lock);
            continue;
        }
        if (*next > clock_->Now()) {
            clock_->SleepUntil(wake_, lock, *next);
            continue;
        }
        queue_.TakeDue(clock_->Now(), due_);
        for (const TimedMessage& m : due_) deliver_(m);
    }
}

}  // namespace zl::midi
