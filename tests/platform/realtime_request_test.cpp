// Real-time scheduling of the MIDI delivery thread: the system call's own
// answer counts, and where it refuses, the thread asks the desktop's
// RealtimeKit service (a stand-in with the real one's interface and checks,
// on a private bus made the system bus) and is granted what the service
// allows; refused there too, it runs at normal priority.
#include "midi_test_support.h"
#include "realtime_kit/private_bus.h"
#include "realtime_kit/realtime_kit_service.h"

#include "platform/midi/midi_delivery.h"
#include "platform/realtime/realtime_scheduling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using zl::midi::DeliveryMutex;
using zl::midi::DeliveryThread;
using zl::realtime::RealtimeWays;
using zl::midi::ShortMessage;
using zl::midi::TimedMessage;
using zl::testing::PrivateBus;
using zl::testing::RealtimeKitRequest;
using zl::testing::RealtimeKitRules;
using zl::testing::RealtimeKitService;
using zl::testing::ScopedMidiEnv;
using zl::testing::WaitUntil;

namespace {

class RealtimeRequest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char folder[] = "/tmp/zl-bus-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        bus_ = new PrivateBus(folder_);
    }
    static void TearDownTestSuite() {
        delete bus_;
        bus_ = nullptr;
        std::system(("rm -rf '" + folder_ + "'").c_str());
    }

    struct Seen {
        pid_t deliveryThread = 0;
        pid_t systemAsked = 0;  // the thread the system call was made for
        std::atomic<bool> done{false};
        bool asked = false;
        zl::rtkit::Answer answer;
    };

    // A delivery thread whose system call answers `systemAnswer` (0 or an
    // errno) and which asks the real client; what it saw once its first
    // message went out and its request was answered.
    static std::shared_ptr<Seen> RunDeliveryThread(int systemAnswer) {
        auto seen = std::make_shared<Seen>();
        RealtimeWays ways;
        ways.SetFifo = [seen, systemAnswer](pid_t thread, int) {
            seen->systemAsked = thread;
            if (systemAnswer == 0) seen->done = true;
            return systemAnswer;
        };
        ways.AskRealtimeKit = [seen](pid_t thread, int priority, std::stop_token stop) {
            seen->asked = true;
            seen->answer = zl::rtkit::MakeThreadRealtime(thread, priority, stop);
            seen->done = true;
            return seen->answer;
        };
        DeliveryMutex lock;
        bool delivered = false;
        {
            DeliveryThread thread(
                lock, zl::midi::SteadyDeliveryClock(),
                [&](const TimedMessage&) {
                    seen->deliveryThread = gettid();
                    delivered = true;
                },
                ways);
            {
                std::lock_guard<DeliveryMutex> guard(lock);
                thread.Push(std::chrono::steady_clock::now(), 1, ShortMessage{0x90, 60, 100});
            }
            EXPECT_TRUE(WaitUntil([&] {
                std::lock_guard<DeliveryMutex> guard(lock);
                return delivered && seen->done;
            }));
        }
        return seen;
    }

    static inline std::string folder_;
    static inline PrivateBus* bus_ = nullptr;
};

TEST_F(RealtimeRequest, TheSystemCallIsTriedFirstAndRealtimeKitAskedOnlyWhenItRefuses) {
    ASSERT_FALSE(bus_->Address().empty()) << bus_->Error();
    const ScopedMidiEnv env{{"DBUS_SYSTEM_BUS_ADDRESS", bus_->Address()}, {"ZEMBRIO_MIDI_REALTIME", std::nullopt}};
    RealtimeKitRules refusing;
    refusing.refuseAll = true;
    RealtimeKitRules allowsFive;
    allowsFive.maxRealtimePriority = 5;
    RealtimeKitRules allowsNone;
    allowsNone.maxRealtimePriority = 0;
    struct Case {
        const char* name;
        int systemAnswer;
        std::optional<RealtimeKitRules> service;  // none: nobody on the bus has its name
        bool granted;                             // by RealtimeKit
        int askedPriority;                        // 0: the service was not asked
        const char* refusal;                      // part of the client's reason, when refused
    };
    const std::vector<Case> cases = {
        // A process with CAP_SYS_NICE but RLIMIT_RTPRIO 0 gets it from the system.
        {"the system call grants", 0, RealtimeKitRules{}, false, 0, ""},
        {"refused by the system, granted by the service", EPERM, RealtimeKitRules{}, true, 10, ""},
        {"a service allowing less is asked for its most", EPERM, allowsFive, true, 5, ""},
        {"the service refuses the user", EPERM, refusing, false, 10, "Operation not permitted"},
        {"a service allowing no real-time priority is not asked", EPERM, allowsNone, false, 0, "allows no"},
        {"no service on the bus", EPERM, std::nullopt, false, 0, "RealtimeKit1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RealtimeKitService> service;
        if (c.service) {
            service = std::make_unique<RealtimeKitService>(bus_->Address(), *c.service);
            ASSERT_EQ(service->Error(), "");
        }
        const std::shared_ptr<Seen> seenBy = RunDeliveryThread(c.systemAnswer);
        const Seen& seen = *seenBy;
        EXPECT_EQ(seen.systemAsked, seen.deliveryThread);
        EXPECT_EQ(seen.asked, c.systemAnswer != 0);
        EXPECT_EQ(seen.answer.granted, c.granted) << seen.answer.refusal;
        if (!c.granted && seen.asked) {
            EXPECT_NE(seen.answer.refusal.find(c.refusal), std::string::npos) << seen.answer.refusal;
        }
        const std::vector<RealtimeKitRequest> requests = service ? service->Requests() : std::vector<RealtimeKitRequest>{};
        if (c.askedPriority == 0) {
            EXPECT_TRUE(requests.empty());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].process, static_cast<uint64_t>(getpid()));
        EXPECT_EQ(requests[0].thread, static_cast<uint64_t>(seen.deliveryThread));
        EXPECT_EQ(requests[0].priority, c.askedPriority);
        EXPECT_EQ(requests[0].error.empty(), c.granted) << requests[0].error;
        // What the service requires of a process before it grants anything.
        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &limit), 0);
        EXPECT_LE(limit.rlim_max, static_cast<rlim_t>(c.service->rttimeUsecMax));
        EXPECT_LE(limit.rlim_cur, limit.rlim_max);
    }
}

// A real-time thread that runs past the process's real-time CPU limit
// without a pause (here a loop; in the program a block that took on a
// backlog) is not killed with the program: the request for it keeps the
// soft limit below the hard one, and at the soft one the thread drops to
// normal scheduling, said once, and goes on.
TEST(RealtimeOverrun, AThreadThatOverrunsItsLimitGoesOnAtNormalPriority) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_RTTIME, &before), 0);
    // Soft and hard equal, as a RealtimeKit request used to leave them, and
    // no higher than a request before this one left the hard limit (raising
    // it needs a privilege).
    const rlim_t most = std::min<rlim_t>(before.rlim_max, 300000);
    const rlimit tight{most, most};
    if (setrlimit(RLIMIT_RTTIME, &tight) != 0) GTEST_SKIP() << "RLIMIT_RTTIME cannot be set here";
    struct Restore {
        rlimit limit;
        ~Restore() { setrlimit(RLIMIT_RTTIME, &limit); }
    } restore{before};
    const ScopedMidiEnv env{{"ZEMBRIO_REALTIME", std::nullopt}, {"ZEMBRIO_MIDI_REALTIME", std::nullopt}};
    ::testing::internal::CaptureStderr();
    std::atomic<pid_t> spinner{0};
    std::atomic<bool> granted{false};
    std::atomic<int> policyAtEnd{-1};
    std::thread spinning([&] {
        spinner = gettid();
        // Spins until it is real-time, then until it is not, within bounds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!granted.load() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        while (sched_getscheduler(0) == SCHED_FIFO && std::chrono::steady_clock::now() < deadline) {
        }
        policyAtEnd = sched_getscheduler(0);
    });
    ASSERT_TRUE(WaitUntil([&] { return spinner.load() != 0; }));
    RealtimeWays ways = zl::realtime::SystemRealtimeWays();
    ways.AskRealtimeKit = nullptr;
    const auto outcome = zl::realtime::RequestRealtimeScheduling(spinner.load(), ways);
    granted = true;
    spinning.join();
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (outcome.by != zl::realtime::RealtimeBy::SystemCall) GTEST_SKIP() << "no real-time scheduling here";
    EXPECT_EQ(policyAtEnd.load(), SCHED_OTHER);
    // Said once per process: by the first run of this test in it.
    static bool saidBefore = false;
    const size_t line = said.find("ran too long without a pause");
    if (!saidBefore) EXPECT_NE(line, std::string::npos) << said;
    if (line != std::string::npos) EXPECT_EQ(said.find("ran too long without a pause", line + 1), std::string::npos);
    saidBefore = true;
}

}  // namespace
