// A system bus that accepts a connection and never answers (a wedged or
// upgrading desktop), or one that does not even take the connection: the
// request for real-time scheduling gives up within its deadline, whatever step
// it is at, the connection included, and a delivery thread whose request
// still waits on such a bus shuts down at once. Three such buses: a socket
// whose server accepts and never writes, a real bus daemon stopped with
// SIGSTOP, and a socket whose queue of connections not yet taken is full.
//
// Every wait here is bounded by the test itself: a request that hangs fails
// the test and is left behind on a thread of its own rather than hanging the
// test program.
#include "midi_test_support.h"
#include "realtime_kit/private_bus.h"

#include "platform/midi/midi_delivery.h"
#include "platform/realtime/realtime_kit.h"
#include "platform/realtime/realtime_scheduling.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <memory>
#include <dirent.h>
#include <fstream>
#include <poll.h>
#include <sys/syscall.h>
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

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    return address;
}

// A socket listening at `path` with a queue of `backlog` connections not yet
// taken; -1 with `error` set when it cannot.
int Listen(const std::string& path, int backlog, std::string& error) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, backlog) != 0) {
        error = std::strerror(errno);
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

// A socket where a system bus would be, whose server takes every connection
// and never writes a byte: the bus's check of who we are never ends.
class SilentBus {
public:
    explicit SilentBus(const std::string& folder) : path_(folder + "/bus") {
        listener_ = Listen(path_, 16, error_);
        if (listener_ < 0) return;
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

// A socket where a system bus would be, whose server never takes a
// connection and whose queue of connections waiting to be taken is full: a
// blocking connect to it waits until the socket goes.
class FullBacklogBus {
public:
    explicit FullBacklogBus(const std::string& folder) : path_(folder + "/bus") {
        listener_ = Listen(path_, 0, error_);
        if (listener_ < 0) return;
        const sockaddr_un address = AddressOf(path_);
        // Connections that do not wait fill the queue until one is refused.
        for (int i = 0; i < 64; ++i) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (fd < 0) break;
            if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
                queued_.push_back(fd);
                continue;
            }
            const bool full = errno == EAGAIN;
            close(fd);
            if (full) return;
            break;
        }
        error_ = "the queue of the socket did not fill";
    }
    ~FullBacklogBus() {
        // A connect still waiting on the socket ends with it.
        if (listener_ >= 0) close(listener_);
        for (int fd : queued_) close(fd);
    }

    std::string Address() const { return "unix:path=" + path_; }
    const std::string& Error() const { return error_; }

private:
    std::string path_;
    std::string error_;
    int listener_ = -1;
    std::vector<int> queued_;
};

// Whether a thread of this process is inside the connect system call.
bool SomeThreadConnects() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return false;
    bool connecting = false;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream file(std::string("/proc/self/task/") + entry->d_name + "/syscall");
        long number = -1;
        if (file >> number && number == SYS_connect) connecting = true;
    }
    closedir(tasks);
    return connecting;
}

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

// The bus daemon takes no connection (stopped or wedged long enough for its
// queue to fill): the connection itself waits, and the request still ends
// within its deadline.
TEST(RealtimeBrokenBus, ARequestToABusWhoseQueueIsFullEndsWithinItsDeadline) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    FullBacklogBus bus(folder.path);
    ASSERT_EQ(bus.Error(), "");
    ExpectGivesUpWithinTheDeadline(bus.Address());
}

// A stop (the output shutting down, the program's Exit) while the connection
// waits ends the request at once.
TEST(RealtimeBrokenBus, AStopEndsARequestWhoseConnectionWaitsAtOnce) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    FullBacklogBus bus(folder.path);
    ASSERT_EQ(bus.Error(), "");
    const ScopedMidiEnv env{{"DBUS_SYSTEM_BUS_ADDRESS", bus.Address()}, {"ZEMBRIO_MIDI_REALTIME", std::nullopt}};
    ASSERT_FALSE(SomeThreadConnects());
    struct Shared {
        std::stop_source stop;
        std::atomic<bool> ended{false};
        zl::rtkit::Answer answer;
        Clock::time_point endedAt;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([shared] {
        shared->answer = zl::rtkit::MakeThreadRealtime(gettid(), 10, shared->stop.get_token(), std::chrono::hours(1));
        shared->endedAt = Clock::now();
        shared->ended = true;
    }).detach();
    ASSERT_TRUE(WaitUntil([] { return SomeThreadConnects(); })) << "the request never began to connect";
    const auto stoppedAt = Clock::now();
    shared->stop.request_stop();
    ASSERT_TRUE(WaitUntil([&] { return shared->ended.load(); }, kDeadline + kSlack))
        << "the request still waits for its connection after a stop";
    EXPECT_LT(shared->endedAt - stoppedAt, kDeadline / 2);
    EXPECT_FALSE(shared->answer.granted);
    EXPECT_TRUE(shared->answer.stopped);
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
