// Timed MIDI delivery on a clock the test moves: messages go out in the order
// of their due times, never before them, and a reset or a close drops what
// its handle had queued, so nothing handed over before it sounds after it.
#include "midi_test_support.h"

#include "platform/midi/midi_delivery.h"

#include <gtest/gtest.h>

#include <optional>

#include <atomic>

using namespace zl::winmm;
using zl::midi::DeliveryClock;
using zl::midi::DeliveryQueue;
using zl::midi::DeliveryThread;
using zl::midi::DeliveryTime;
using zl::midi::ShortMessage;
using zl::midi::TimedMessage;
using zl::testing::LoggedCalls;
using zl::testing::ScopedMidiEnv;
using zl::testing::WaitUntil;
using std::chrono::milliseconds;

namespace {

// Time stands still until Advance; the delivery thread looks at it again
// every millisecond of real time while it sleeps.
class FakeClock : public DeliveryClock {
public:
    DeliveryTime Now() override { return DeliveryTime(milliseconds(now_.load())); }
    void SleepUntil(zl::midi::DeliveryWake& wake, zl::midi::DeliveryLock& lock, DeliveryTime) override {
        wake.WaitUntil(lock, std::chrono::steady_clock::now() + milliseconds(1));
    }
    void AdvanceTo(int64_t ms) { now_ = ms; }

private:
    std::atomic<int64_t> now_{0};
};

DeliveryTime At(int64_t ms) { return DeliveryTime(milliseconds(ms)); }
ShortMessage Note(int key) { return {0x90, static_cast<uint8_t>(key), 100}; }

TEST(MidiDeliveryQueue, TakesWhatIsDueEarliestFirstAndEqualTimesInArrivalOrder) {
    DeliveryQueue queue;
    queue.Push(At(30), 1, Note(3));
    queue.Push(At(10), 1, Note(1));
    queue.Push(At(20), 2, Note(20));
    queue.Push(At(10), 2, Note(10));  // as due as key 1, and came after it
    queue.Push(At(20), 1, Note(2));
    EXPECT_EQ(queue.NextDue(), At(10));

    std::vector<int> keys;
    for (const TimedMessage& m : queue.TakeDue(At(20))) keys.push_back(m.message.data1);
    EXPECT_EQ(keys, (std::vector<int>{1, 10, 20, 2}));
    EXPECT_EQ(queue.NextDue(), At(30));
    EXPECT_TRUE(queue.TakeDue(At(29)).empty());

    queue.Push(At(25), 2, Note(25));
    queue.Drop(1);  // the handle reset: its key 3 goes, the other handle's stays
    ASSERT_EQ(queue.Size(), 1u);
    EXPECT_EQ(queue.TakeDue(At(100)).front().message.data1, 25);
}

// The delivery thread takes what is due into the same storage at every
// wake: once it has held the most messages due at once, a wake allocates
// nothing, and each wake still gets exactly what is due, in order.
TEST(MidiDeliveryQueue, TakingWhatIsDueReusesItsStorage) {
    DeliveryQueue queue;
    std::vector<TimedMessage> due;
    due.reserve(8);
    const TimedMessage* storage = due.data();
    for (int wake = 0; wake < 200; ++wake) {
        const int count = 1 + wake % 8;
        for (int i = count - 1; i >= 0; --i)
            queue.Push(At(10 * wake + i), 1, Note(i));
        queue.Push(At(10 * wake + 9), 1, Note(99));  // not due yet
        queue.TakeDue(At(10 * wake + 8), due);
        ASSERT_EQ(due.size(), static_cast<size_t>(count)) << "wake " << wake;
        for (int i = 0; i < count; ++i) EXPECT_EQ(due[i].message.data1, i) << "wake " << wake;
        EXPECT_EQ(due.data(), storage) << "wake " << wake << " took new storage";
        queue.TakeDue(At(10 * wake + 9), due);
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due.data(), storage);
    }
}

class MidiDeliveryThread : public ::testing::Test {
protected:
    struct Delivered {
        int key;
        int64_t atMs;
    };
    std::vector<Delivered> Seen() {
        std::lock_guard<zl::midi::DeliveryMutex> guard(lock);
        return delivered;
    }
    bool SeenCount(size_t n) {
        return WaitUntil([&] { return Seen().size() >= n; });
    }

    zl::midi::DeliveryMutex lock;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::vector<Delivered> delivered;
    DeliveryThread thread{lock, clock, [this](const TimedMessage& m) {
                              const auto at = std::chrono::duration_cast<milliseconds>(
                                  clock->Now().time_since_epoch());
                              delivered.push_back({m.message.data1, at.count()});
                          }};
    void Push(int64_t dueMs, int32_t handle, int key) {
        std::lock_guard<zl::midi::DeliveryMutex> guard(lock);
        thread.Push(At(dueMs), handle, Note(key));
    }
};

TEST_F(MidiDeliveryThread, SendsEachMessageAtItsTimeAndNotBefore) {
    // A strummed chord and a step's notes, handed over out of order.
    const std::vector<std::pair<int64_t, int>> sends = {{40, 4}, {10, 1}, {25, 2}, {25, 3}, {0, 0}};
    for (const auto& [due, key] : sends) Push(due, 1, key);
    for (int64_t now : {0, 5, 10, 24, 25, 39, 40}) {
        clock->AdvanceTo(now);
        size_t due = 0;
        for (const auto& s : sends) due += s.first <= now ? 1 : 0;
        ASSERT_TRUE(SeenCount(due)) << "at " << now << " ms";
        EXPECT_EQ(Seen().size(), due) << "at " << now << " ms: something went before its time";
    }
    std::vector<int> keys;
    for (const Delivered& d : Seen()) keys.push_back(d.key);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const Delivered& d : Seen()) {
        for (const auto& [due, key] : sends) {
            if (key == d.key) {
                EXPECT_EQ(d.atMs, due) << "key " << key;
            }
        }
    }
}

TEST_F(MidiDeliveryThread, ADropForgetsOneHandlesQueueAndTheRestGoesOn) {
    Push(10, 1, 1);
    Push(20, 1, 2);
    Push(15, 2, 50);
    {
        std::lock_guard<zl::midi::DeliveryMutex> guard(lock);
        thread.Drop(1);
        thread.Push(At(30), 1, Note(3));  // handed over after the drop: it still goes
    }
    clock->AdvanceTo(30);
    ASSERT_TRUE(SeenCount(2));
    std::vector<int> keys;
    for (const Delivered& d : Seen()) keys.push_back(d.key);
    EXPECT_EQ(keys, (std::vector<int>{50, 3}));
}

// The output layer itself, with the logging device: what a reset or a close
// drops never reaches the device, and a message sent at once goes out after
// the timed ones that were due before it.
class MidiTimedSends : public ::testing::Test {
protected:
    void TearDown() override {
        env_.reset();
        SetMidiDeliveryClockForTesting(nullptr);
    }
    // `count` logging devices writing to LogPath(). Changing the environment
    // rebuilds the output, which puts the steady clock back, so the fake one
    // goes in after it.
    void UseLoggingDevices(const char* count) {
        env_.emplace(std::initializer_list<ScopedMidiEnv::Var>{{"ZEMBRIO_MIDI_LOG", LogPath()},
                                                               {"ZEMBRIO_MIDI_DEVICES", count}});
        SetMidiDeliveryClockForTesting(clock);
    }
    std::string LogPath() const { return dir.filePath("midi.log").toStdString(); }
    bool Logged(const std::string& call) {
        return WaitUntil([&] {
            const auto calls = LoggedCalls(LogPath());
            return std::find(calls.begin(), calls.end(), call) != calls.end();
        });
    }
    static std::chrono::steady_clock::time_point In(int64_t ms) { return At(ms); }

    QTemporaryDir dir;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::optional<ScopedMidiEnv> env_;
};

TEST_F(MidiTimedSends, AResetOrACloseDropsWhatItsHandleHadQueued) {
    UseLoggingDevices("2");
    HMIDIOUT a = 0, b = 0;
    ASSERT_EQ(midiOutOpen(&a, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutOpen(&b, 1), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsgAt(a, PackShortMsg(0x90, 60, 100), In(10)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsgAt(a, PackShortMsg(0x90, 64, 100), In(20)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsgAt(b, PackShortMsg(0x91, 67, 100), In(40)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsgAt(a, PackShortMsg(0x90, 200, 100), In(10)), MMSYSERR_INVALPARAM);
    EXPECT_EQ(midiOutShortMsgAt(0, PackShortMsg(0x90, 60, 100), In(10)), MMSYSERR_INVALHANDLE);
    midiOutReset(a);                                         // the stop: key 60 and 64 never sound
    midiOutShortMsgAt(a, PackShortMsg(0x90, 72, 100), In(30));  // handed over after it: sounds
    midiOutShortMsgAt(b, PackShortMsg(0x91, 69, 100), In(50));
    midiOutClose(b);  // its key 67 and 69 go with it
    clock->AdvanceTo(100);
    ASSERT_TRUE(Logged("short 90 48 64"));
    // A later timed message of the open handle marks that the thread passed 50 ms.
    midiOutShortMsgAt(a, PackShortMsg(0x80, 72, 0), In(60));
    ASSERT_TRUE(Logged("short 80 48 00"));
    EXPECT_EQ(LoggedCalls(LogPath()), (std::vector<std::string>{"open 0", "open 1", "reset", "close",
                                                                "short 90 48 64", "short 80 48 00"}));
}

TEST_F(MidiTimedSends, AMessageSentAtOnceComesAfterTheTimedOnesAlreadyDue) {
    UseLoggingDevices("1");
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, 0), MMSYSERR_NOERROR);
    midiOutShortMsgAt(h, PackShortMsg(0x90, 60, 100), In(10));
    midiOutShortMsgAt(h, PackShortMsg(0x90, 62, 100), In(500));
    clock->AdvanceTo(10);
    // Whether or not the thread has woken for key 60 yet, the note-off sent
    // now cannot come before it; key 62 is not due and stays queued.
    midiOutShortMsg(h, PackShortMsg(0x80, 60, 0));
    midiOutShortMsgAt(h, PackShortMsg(0x80, 61, 0), In(5));  // a time already passed: at once
    EXPECT_EQ(LoggedCalls(LogPath()),
              (std::vector<std::string>{"open 0", "short 90 3C 64", "short 80 3C 00", "short 80 3D 00"}));
    midiOutClose(h);
}

// A strummed tone let go before its time never starts after its note-off;
// another key, or the same key on another channel, still sounds.
TEST_F(MidiTimedSends, ANoteOffSentAtOnceDropsTheQueuedStartOfItsNote) {
    UseLoggingDevices("1");
    HMIDIOUT h = 0;
    ASSERT_EQ(midiOutOpen(&h, 0), MMSYSERR_NOERROR);
    midiOutShortMsgAt(h, PackShortMsg(0x90, 64, 100), In(10));
    midiOutShortMsgAt(h, PackShortMsg(0x91, 64, 100), In(10));
    midiOutShortMsgAt(h, PackShortMsg(0x90, 67, 100), In(20));
    midiOutShortMsg(h, PackShortMsg(0x90, 64, 0));  // a note-off as a note-on of velocity 0
    clock->AdvanceTo(20);
    ASSERT_TRUE(Logged("short 90 43 64"));
    EXPECT_EQ(LoggedCalls(LogPath()),
              (std::vector<std::string>{"open 0", "short 90 40 00", "short 91 40 64", "short 90 43 64"}));
    midiOutClose(h);
}

// A sender takes back what it marked and has not sounded: the withdrawal
// names each message of its marks that was taken back, or that a note-off
// sent at once dropped before it sounded; messages of other marks or another
// handle stay, and what was sent is in neither list.
TEST_F(MidiTimedSends, AWithdrawalNamesEachMessageThatDidNotSound) {
    UseLoggingDevices("2");
    HMIDIOUT a = 0, b = 0;
    ASSERT_EQ(midiOutOpen(&a, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutOpen(&b, 1), MMSYSERR_NOERROR);
    midiOutShortMsgAt(a, PackShortMsg(0x90, 60, 100), In(10), 7);
    midiOutShortMsgAt(a, PackShortMsg(0x90, 62, 100), In(30), 8);
    midiOutShortMsgAt(a, PackShortMsg(0x90, 64, 100), In(30), 9);
    midiOutShortMsgAt(a, PackShortMsg(0x80, 60, 0), In(35), 10);
    midiOutShortMsgAt(a, PackShortMsg(0x90, 67, 100), In(40), 11);
    midiOutShortMsgAt(b, PackShortMsg(0x91, 69, 100), In(40), 8);
    clock->AdvanceTo(20);
    ASSERT_TRUE(Logged("short 90 3C 64"));
    // A key let go at once drops its queued note-on (tag 8) ahead of its
    // time, out of the middle of the marks.
    midiOutShortMsg(a, PackShortMsg(0x80, 62, 0));
    zl::midi::Withdrawal found;
    EXPECT_EQ(midiOutWithdraw(a, 7, 10, &found), MMSYSERR_NOERROR);
    std::sort(found.takenBack.begin(), found.takenBack.end());
    EXPECT_EQ(found.takenBack, (std::vector<uint64_t>{9, 10}));
    EXPECT_EQ(found.dropped, (std::vector<uint64_t>{8}));
    EXPECT_EQ(midiOutWithdraw(a, 7, 10, &found), MMSYSERR_NOERROR);
    EXPECT_TRUE(found.takenBack.empty() && found.dropped.empty());
    EXPECT_EQ(midiOutWithdraw(0, 7, 10, &found), MMSYSERR_INVALHANDLE);
    clock->AdvanceTo(50);
    ASSERT_TRUE(Logged("short 91 45 64"));
    ASSERT_TRUE(Logged("short 90 43 64"));
    const auto calls = LoggedCalls(LogPath());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "short 90 40 64"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "short 90 3E 64"), 0);
    midiOutClose(a);
    midiOutClose(b);
}

}  // namespace
