#pragma once
// Timed delivery of MIDI messages. The loops that time the music (the
// player, the metronome, the strum) compute each message on the user-
// interface thread a little ahead of its time and hand it over with the time
// it is due; a thread of the output layer's own sends it to the device at
// that time. So a note sounds on time even when the user-interface thread is
// not running at that moment (a repaint, a round trip to the display, a
// machine whose cores are all taken), which is how a device driver delivers
// timestamped events.
//
// The thread asks for real-time scheduling when it starts: the system call,
// then the desktop's RealtimeKit service (platform/realtime/realtime_scheduling.h),
// asked by a helper thread so that the first messages do not wait for the
// answer. Refused both, it runs at normal priority and says so once on
// standard error. Stopping the thread stops a request still waiting for the
// bus, so a bus that never answers never holds up a shutdown.
//
// Locking: the queue and the thread share the output layer's one mutex, so a
// reset or a close that drops a handle's queue can never fall between the
// moment the thread takes a message and the moment it sends it. The mutex
// inherits priority: a thread of normal priority holding it (a send from the
// user-interface thread) runs at the delivery thread's priority while that
// waits for it, instead of being kept off a busy machine's cores with the
// lock in hand.
#include "platform/midi/midi_message.h"
#include "platform/realtime/realtime_mutex.h"
#include "platform/realtime/realtime_scheduling.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>
#include <vector>

namespace zl::midi {

using DeliveryTime = std::chrono::steady_clock::time_point;

// A mutex with priority inheritance (see above), and what the delivery
// thread sleeps on.
using DeliveryMutex = realtime::PriorityMutex;
using DeliveryLock = realtime::PriorityLock;
using DeliveryWake = realtime::PriorityWake;

// The clock the delivery thread reads and sleeps on. The real one is the
// steady clock; a test's own moves only when the test says so.
class DeliveryClock {
public:
    virtual ~DeliveryClock() = default;
    virtual DeliveryTime Now() = 0;
    // Sleeps on `wake` (whose mutex `lock` holds) until `due`, a notify, or
    // a spurious wake-up; the caller looks again in every case.
    virtual void SleepUntil(DeliveryWake& wake, DeliveryLock& lock, DeliveryTime due) = 0;
};

std::shared_ptr<DeliveryClock> SteadyDeliveryClock();

struct TimedMessage {
    DeliveryTime due;
    uint64_t arrival = 0;  // equal due times go out in the order they came
    int32_t handle = 0;
    ShortMessage message;
    // The sender's own mark, so that it can take back what it handed over
    // under it (0: none).
    uint64_t tag = 0;
};

// What a withdrawal found of the marks it asked for: the messages it took
// back, and those a note-off sent at once had dropped before they sounded. A
// mark in neither list was sent to the device.
struct Withdrawal {
    std::vector<uint64_t> takenBack;
    std::vector<uint64_t> dropped;
};

// The waiting messages, earliest first.
class DeliveryQueue {
public:
    void Push(DeliveryTime due, int32_t handle, const ShortMessage& message, uint64_t tag = 0);
    std::optional<DeliveryTime> NextDue() const;
    // Moves every message due at `now` into `due` (emptied first) in
    // delivery order. `due` keeps its storage from one call to the next, so
    // the delivery thread's wakes allocate nothing under the output's lock
    // once it has held the most messages due at once.
    void TakeDue(DeliveryTime now, std::vector<TimedMessage>& due);
    std::vector<TimedMessage> TakeDue(DeliveryTime now) {
        std::vector<TimedMessage> due;
        TakeDue(now, due);
        return due;
    }
    void Drop(int32_t handle);
    // Takes back the handle's messages queued under a mark in
    // firstTag..lastTag (0 is no mark) and reports, mark by mark, what was
    // taken back and what had been dropped unsent.
    Withdrawal Withdraw(int32_t handle, uint64_t firstTag, uint64_t lastTag);
    // Drops the handle's queued note-ons of `off`'s channel and key; the
    // marks of those dropped stay known to a later withdrawal (until they are
    // long past due), so that their sender never takes them for sounded.
    void DropNoteOnsOf(int32_t handle, const ShortMessage& off);
    void Clear();
    size_t Size() const { return waiting_.size(); }

private:
    std::vector<TimedMessage> waiting_;  // a heap on (due, arrival)
    std::vector<TimedMessage> dropped_;  // marked note-ons dropped unsent
    uint64_t arrivals_ = 0;
};

// The thread that sends each queued message at its time. Every call but the
// constructor and the destructor is made with `lock` held; `deliver` is
// called with it held too, on the delivery thread or, for DeliverOverdue, on
// the caller's.
class DeliveryThread {
public:
    using Deliver = std::function<void(const TimedMessage&)>;
    // `realtime`: how the thread asks for its priority as it starts.
    DeliveryThread(DeliveryMutex& lock, std::shared_ptr<DeliveryClock> clock, Deliver deliver,
                   realtime::RealtimeWays realtime = realtime::SystemRealtimeWays());
    // Stops and joins the thread; call it without holding `lock`.
    ~DeliveryThread();
    DeliveryThread(const DeliveryThread&) = delete;
    DeliveryThread& operator=(const DeliveryThread&) = delete;

    // Queues a message; the thread starts with the first one.
    void Push(DeliveryTime due, int32_t handle, const ShortMessage& message, uint64_t tag = 0);
    // Forgets what a handle has queued (a reset, a close) or everything.
    void Drop(int32_t handle);
    void DropAll();
    // Takes back what a handle queued under the marks firstTag..lastTag and
    // has not been sent: the sender changed its mind (DeliveryQueue::Withdraw).
    Withdrawal Withdraw(int32_t handle, uint64_t firstTag, uint64_t lastTag) {
        return queue_.Withdraw(handle, firstTag, lastTag);
    }
    // A note-off sent at once for a note still queued to start: the note was
    // let go before it sounded, so it never sounds (it would otherwise start
    // after its own note-off and hang).
    void DropNoteOnsOf(int32_t handle, const ShortMessage& off) { queue_.DropNoteOnsOf(handle, off); }
    // Sends here and now what is already due, so that a message sent at once
    // never overtakes one that was due before it.
    void DeliverOverdue();
    DeliveryClock& Clock() { return *clock_; }

private:
    void Run();

    DeliveryMutex& lock_;
    std::shared_ptr<DeliveryClock> clock_;
    Deliver deliver_;
    realtime::RealtimeWays realtime_;
    DeliveryQueue queue_;
    // What one wake (or DeliverOverdue) takes from the queue, reused.
    std::vector<TimedMessage> due_;
    DeliveryWake wake_;
    std::thread thread_;
    realtime::RealtimeRequest asking_;  // the request for real-time scheduling
    bool stopping_ = false;
};

}  // namespace zl::midi
