// A system bus that accepts a connection and never answers (a wedged or
// upgrading desktop): the request for real-time scheduling gives up within its
// deadline, whatever step it is at, and a delivery thread whose request still
// waits on such a bus shuts down at once. Two such buses: a socket whose
// server accepts and never writes, and a real bus daemon stopped with SIGSTOP.
//
// Every wait here is bounded by the test itself: a request that hangs fails
// the test and is left behind on a thread of its own rather than hanging the
// test program.
#include "midi_test_support.h"
#include "realtime_kit/private_bus.h"

#include "platform/midi_delivery.h"
#include "platform/realtime_kit.h"
#include "platform/realtime_scheduling.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using zl::midi::DeliveryMutex;
using zl::midi::DeliveryThread;
using zl::realtime::RealtimeWays;
using zl::midi::ShortMessage;
using zl::midi::TimedMessage;
using zl::testing::PrivateBus;
using zl::testing::ScopedMidiEnv;
using zl::testing::WaitUntil;
using Clock = std::chrono::steady_clock;

namespace {

// The longest a request for real-time scheduling may take, whatever the bus
// does (the client's own deadline, rtkit::kRequestDeadline, is this).
constexpr auto kDeadline = std::chrono::milliseconds(2000);
// How long past the request's own deadline a request may take to return (a
// loaded machine's scheduling).
constexpr auto kSlack = std::chrono::milliseconds(1000);

// A folder of our own under /tmp, removed with the object.
struct TempFolder {
    TempFolder() {
        char name[] = "/tmp/zl-bus-XXXXXX";
        path = mkdtemp(name) ? name : "";
    }
    ~TempFolder() {
        if (!path.empty()) std::system(("rm -rf '" + path + "'").c_str());
    }
    std::string path;
};

// A socket where a system bus would be, whose server takes every connection
// and never writes a byte: the bus's check of who we are never ends.
class SilentBus {
public:
    explicit SilentBus(const std::string& folder) : path_(folder + "/bus") {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 16) != 0) {
            error_ = std::strerror(errno);
            return;
        }
        server_ = std::thread([this] { Serve(); });
    }
    ~SilentBus() {
        stop_ = true;
        if (server_.joinable()) server_.join();
        for (int fd : accepted_) close(fd);
        if (listener_ >= 0) close(listener_);
    }

    std::string Address() const { return "unix:path=" + path_; }
    const std::string& Error() const { return error_; }
    int Accepted() const { return acceptedCount_.load(); }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            accepted_.push_back(fd);  // held open, never written to
            ++acceptedCount_;
        }
    }

    std::string path_;
    std::string error_;
    int listener_ = -1;
    std::thread server_;
    std::atomic<bool> stop_{false};
    std::vector<int> accepted_;  // the server thread's until it is joined
    std::atomic<int> acceptedCount_{0};
};

// Runs `work` on a thread of its own and waits for it at most `limit`;
// whether it ended. One that did not is left running (it owns what it uses).
template <typename Work>
bool EndsWithin(std::chrono::milliseconds limit, Work work) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([done, work = std::move(work)]() mutable {
        work();
        done->set_value();
    }).detach();
    return ended.wait_for(limit) == std::future_status::ready;
}

// What the request made by the program's own client answered.
struct Asked {
    zl::rtkit::Answer answer;
};

void ExpectGivesUpWithinTheDeadline(const std::string& address) {
    const ScopedMidiEnv env{{"DBUS_SYSTEM_BUS_ADDRESS", address}, {"ZEMBRIO_MIDI_REALTIME", std::nullopt}};
    auto asked = std::make_shared<Asked>();
    const bool ended =
        EndsWithin(kDeadline + kSlack, [asked] { asked->answer = zl::rtkit::MakeThreadRealtime(gettid(), 10); });
    ASSERT_TRUE(ended) << "the request still waits on the bus "
                       << (kDeadline + kSlack).count() << " ms after it began";
    EXPECT_FALSE(asked->answer.granted);
    EXPECT_NE(asked->answer.refusal.find("no answer"), std::string::npos) << asked->answer.refusal;
}

TEST(RealtimeBrokenBus, TheClientsDeadlineIsAtMostTwoSeconds) { EXPECT_LE(zl::rtkit::kRequestDeadline, kDeadline); }

TEST(RealtimeBrokenBus, ARequestToABusThatAcceptsAndNeverWritesEndsWithinItsDeadline) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    SilentBus bus(folder.path);
    ASSERT_EQ(bus.Error(), "");
    ExpectGivesUpWithinTheDeadline(bus.Address());
    EXPECT_GE(bus.Accepted(), 1) << "the request never reached the bus";
}

TEST(RealtimeBrokenBus, ARequestToAStoppedBusDaemonEndsWithinItsDeadline) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    PrivateBus bus(folder.path);
    ASSERT_FALSE(bus.Address().empty()) << bus.Error();
    ASSERT_EQ(kill(bus.Pid(), SIGSTOP), 0);
    ExpectGivesUpWithinTheDeadline(bus.Address());
    kill(bus.Pid(), SIGCONT);  // so that it can take its SIGTERM
}

// The delivery thread asks as the program does (the system call refused, as
// for an ordinary user); with its request waiting on the silent bus, the
// output shuts down (a play ended, the program's Exit) without waiting for it.
TEST(RealtimeBrokenBus, ADeliveryThreadWhoseRequestWaitsOnTheBusShutsDownAtOnce) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    SilentBus bus(folder.path);
    ASSERT_EQ(bus.Error(), "");
    const ScopedMidiEnv env{{"DBUS_SYSTEM_BUS_ADDRESS", bus.Address()}, {"ZEMBRIO_MIDI_REALTIME", std::nullopt}};

    struct Shared {
        DeliveryMutex lock;
        std::atomic<bool> delivered{false};
        std::unique_ptr<DeliveryThread> thread;
    };
    auto shared = std::make_shared<Shared>();
    RealtimeWays ways = zl::realtime::SystemRealtimeWays();
    ways.SetFifo = [](pid_t, int) { return EPERM; };
    shared->thread = std::make_unique<DeliveryThread>(
        shared->lock, zl::midi::SteadyDeliveryClock(), [shared = shared.get()](const TimedMessage&) { shared->delivered = true; },
        ways);
    {
        std::lock_guard<DeliveryMutex> guard(shared->lock);
        shared->thread->Push(Clock::now(), 1, ShortMessage{0x90, 60, 100});
    }
    ASSERT_TRUE(WaitUntil([&] { return shared->delivered.load() && bus.Accepted() >= 1; }));
    // The request is now waiting for the bus's answer.
    auto took = std::make_shared<Clock::duration>();
    const bool ended = EndsWithin(kDeadline + kSlack, [shared, took] {
        const auto start = Clock::now();
        shared->thread.reset();
        *took = Clock::now() - start;
    });
    ASSERT_TRUE(ended) << "the delivery thread did not shut down while its request waited on the bus";
    // Half the request's deadline: a shutdown that waited for the request
    // would take all of it.
    EXPECT_LT(*took, kDeadline / 2)
        << "the shutdown waited "
        << std::chrono::duration_cast<std::chrono::milliseconds>(*took).count() << " ms for the request";
}

}  // namespace
