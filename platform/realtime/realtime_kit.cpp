#include "platform/realtime/realtime_kit.h"

#include "platform/realtime/realtime_overrun.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace zl::rtkit {
namespace {

using Clock = std::chrono::steady_clock;

// Where the system bus is when nothing says otherwise: the socket every
// D-Bus system bus listens on.
constexpr char kDefaultSystemBus[] = "unix:path=/var/run/dbus/system_bus_socket";

struct ConnectionCloser {
    void operator()(DBusConnection* c) const {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
};
struct MessageUnref {
    void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
struct PendingUnref {
    void operator()(DBusPendingCall* p) const {
        // A call given up on: its reply, if one still comes, is dropped.
        dbus_pending_call_cancel(p);
        dbus_pending_call_unref(p);
    }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;
using Message = std::unique_ptr<DBusMessage, MessageUnref>;
using Pending = std::unique_ptr<DBusPendingCall, PendingUnref>;

// A descriptor that becomes readable once a stop is requested, so the wait
// for the bus can poll it beside the bus's socket.
class StopSignal {
public:
    explicit StopSignal(std::stop_token stop)
        : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), stop_(stop), callback_(std::move(stop), Raise{fd_}) {}
    ~StopSignal() = default;
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    int Fd() const { return fd_.get(); }
    bool Requested() const { return stop_.stop_requested(); }

private:
    struct OwnedFd {
        explicit OwnedFd(int fd) : fd(fd) {}
        ~OwnedFd() {
            if (fd >= 0) close(fd);
        }
        int get() const { return fd; }
        int fd;
    };
    struct Raise {
        const OwnedFd& fd;
        void operator()() const {
            const uint64_t one = 1;
            if (fd.get() >= 0) (void)!write(fd.get(), &one, sizeof one);
        }
    };
    OwnedFd fd_;  // before the callback, which writes to it until it goes
    std::stop_token stop_;
    std::stop_callback<Raise> callback_;
};

// One request to the service: every step on the bus shares one deadline.
class Request {
public:
    Request(std::stop_token stop, std::chrono::milliseconds deadline)
        : stopToken_(stop), stop_(std::move(stop)), deadline_(Clock::now() + deadline), limit_(deadline) {}

    bool Stopped() const { return stop_.Requested(); }

    // The system bus, registered (its Hello answered); empty with `why` set.
    // The address is read at every request, not once per process as the
    // library's own system-bus lookup does.
    bool Connect(std::string& why) {
        const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
        bus_.reset(Open(address && *address ? address : kDefaultSystemBus, why));
        if (!bus_) return false;
        // A bus that goes away must not end the program.
        dbus_connection_set_exit_on_disconnect(bus_.get(), FALSE);
        // Before any reading or writing: from here on the library waits for
        // the socket only through our poll, which has the deadline.
        if (!dbus_connection_set_watch_functions(bus_.get(), &Request::AddWatch, &Request::RemoveWatch,
                                                 &Request::ToggleWatch, this, nullptr)) {
            why = "out of memory";
            return false;
        }
        // The bus's Hello, sent and awaited like any other call (the
        // library's own dbus_bus_register waits for it without a limit).
        Message hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"));
        std::string failed;
        Message reply = hello ? Call(hello.get(), failed) : nullptr;
        const char* name = nullptr;
        if (!reply || !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) ||
            !dbus_bus_set_unique_name(bus_.get(), name)) {
            why = "no system bus: " + (failed.empty() ? std::string("the bus's Hello has no answer") : failed);
            return false;
        }
        return true;
    }

    // A call to the service; the reply, or empty with `why` set (an error
    // reply's message, no answer within the deadline, a stop).
    Message Call(DBusMessage* call, std::string& why) {
        DBusPendingCall* sent = nullptr;
        if (!dbus_connection_send_with_reply(bus_.get(), call, &sent, DBUS_TIMEOUT_INFINITE) || !sent) {
            why = "the bus closed the connection";
            return nullptr;
        }
        Pending pending(sent);
        for (;;) {
            // Every reply read so far goes to its call.
            while (dbus_connection_dispatch(bus_.get()) == DBUS_DISPATCH_DATA_REMAINS) {
            }
            if (dbus_pending_call_get_completed(pending.get())) {
                Message reply(dbus_pending_call_steal_reply(pending.get()));
                DBusError error;
                dbus_error_init(&error);
                if (reply && !dbus_set_error_from_message(&error, reply.get())) return reply;
                why = error.message ? error.message : "no answer";
                dbus_error_free(&error);
                return nullptr;
            }
            if (!dbus_connection_get_is_connected(bus_.get())) {
                why = "the bus closed the connection";
                return nullptr;
            }
            if (Stopped()) {
                why = "the request was stopped";
                return nullptr;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
            if (left.count() <= 0) {
                why = "no answer from the system bus within " + std::to_string(limit_.count()) + " ms";
                return nullptr;
            }
            Wait(static_cast<int>(std::min<int64_t>(left.count(), 60000)));
        }
    }

private:
    // The library's connection to a local socket is the system's blocking
    // connect, which waits as long as the bus daemon's queue of connections
    // it has not taken yet is full (a daemon stopped or wedged long enough).
    // So it is made on a thread of its own, waited for here with the
    // request's deadline and its stop; given up on, that thread is left
    // behind to finish alone and close whatever it got.
    DBusConnection* Open(const std::string& address, std::string& why) {
        struct Opening {
            std::mutex lock;
            std::condition_variable_any done;
            bool finished = false;
            bool abandoned = false;
            DBusConnection* connection = nullptr;
            std::string error;
        };
        dbus_threads_init_default();  // the connection changes threads
        auto opening = std::make_shared<Opening>();
        try {
            std::thread([opening, address] {
                DBusError error;
                dbus_error_init(&error);
                DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
                std::lock_guard<std::mutex> lock(opening->lock);
                if (opening->abandoned) {
                    if (connection) ConnectionCloser{}(connection);
                } else {
                    opening->connection = connection;
                    if (!connection) opening->error = error.message ? error.message : "unknown error";
                }
                dbus_error_free(&error);
                opening->finished = true;
                opening->done.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            why = "no system bus: no thread to connect on";
            return nullptr;
        }
        std::unique_lock<std::mutex> lock(opening->lock);
        opening->done.wait_until(lock, stopToken_, deadline_, [&] { return opening->finished; });
        if (!opening->finished) {
            opening->abandoned = true;
            why = Stopped() ? "the request was stopped"
                            : "no answer from the system bus within " + std::to_string(limit_.count()) + " ms";
            return nullptr;
        }
        if (!opening->connection) why = "no system bus: " + opening->error;
        return opening->connection;
    }

    // The library says through its watches what it waits for on the bus's
    // socket (to read, to write), as it would to a main loop; that changes
    // as the bus checks who we are and as messages queue.
    static dbus_bool_t AddWatch(DBusWatch* watch, void* self) {
        static_cast<Request*>(self)->watches_.push_back(watch);
        return TRUE;
    }
    static void RemoveWatch(DBusWatch* watch, void* self) { std::erase(static_cast<Request*>(self)->watches_, watch); }
    static void ToggleWatch(DBusWatch*, void*) {}

    // Until the socket is ready for what the library waits for, a stop, or
    // `ms` pass; then lets the library read or write.
    void Wait(int ms) {
        std::vector<pollfd> fds;
        std::vector<DBusWatch*> polled;
        for (DBusWatch* watch : watches_) {
            if (!dbus_watch_get_enabled(watch)) continue;
            const unsigned flags = dbus_watch_get_flags(watch);
            pollfd p{dbus_watch_get_unix_fd(watch), 0, 0};
            if (flags & DBUS_WATCH_READABLE) p.events |= POLLIN;
            if (flags & DBUS_WATCH_WRITABLE) p.events |= POLLOUT;
            if (p.fd < 0) continue;
            fds.push_back(p);
            polled.push_back(watch);
        }
        if (stop_.Fd() >= 0) fds.push_back({stop_.Fd(), POLLIN, 0});
        // Without a stop descriptor (out of descriptors) a stop is seen
        // within 20 ms.
        if (poll(fds.data(), fds.size(), stop_.Fd() >= 0 ? ms : std::min(ms, 20)) <= 0) return;
        for (size_t i = 0; i < polled.size(); ++i) {
            const short got = fds[i].revents;
            // A watch removed while an earlier one was handled is not ours
            // to handle any more.
            if (!got || std::find(watches_.begin(), watches_.end(), polled[i]) == watches_.end()) continue;
            unsigned condition = 0;
            if (got & POLLIN) condition |= DBUS_WATCH_READABLE;
            if (got & POLLOUT) condition |= DBUS_WATCH_WRITABLE;
            if (got & POLLERR) condition |= DBUS_WATCH_ERROR;
            if (got & POLLHUP) condition |= DBUS_WATCH_HANGUP;
            dbus_watch_handle(polled[i], condition);
        }
    }

    std::stop_token stopToken_;
    StopSignal stop_;
    Clock::time_point deadline_;
    std::chrono::milliseconds limit_;
    std::vector<DBusWatch*> watches_;  // the library's, for the connection below
    Connection bus_;  // last: closed before the watches and the stop signal go
};

Message NewCall(const char* interface, const char* method) {
    return Message(dbus_message_new_method_call(kServiceName, kObjectPath, interface, method));
}

// A numeric property of the service (RTTimeUSecMax is 64-bit, the others 32).
std::optional<int64_t> Property(Request& request, const char* name, std::string& why) {
    Message call = NewCall(DBUS_INTERFACE_PROPERTIES, "Get");
    const char* interface = kInterface;
    if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                                           DBUS_TYPE_INVALID)) {
        why = "out of memory";
        return std::nullopt;
    }
    Message reply = request.Call(call.get(), why);
    if (!reply) return std::nullopt;
    DBusMessageIter top, variant;
    if (dbus_message_iter_init(reply.get(), &top) && dbus_message_iter_get_arg_type(&top) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&top, &variant);
        switch (dbus_message_iter_get_arg_type(&variant)) {
        case DBUS_TYPE_INT32: {
            dbus_int32_t v = 0;
            dbus_message_iter_get_basic(&variant, &v);
            return v;
        }
        case DBUS_TYPE_INT64: {
            dbus_int64_t v = 0;
            dbus_message_iter_get_basic(&variant, &v);
            return v;
        }
        default:
            break;
        }
    }
    why = std::string("the service's ") + name + " is not a number";
    return std::nullopt;
}

// RLIMIT_RTTIME at most `usecMax`, the soft limit below it so that an
// overrun warns before it kills (realtime_overrun.h); a lower limit stays.
bool LimitRealtimeCpu(int64_t usecMax, std::string& why) {
    const char* failed = "RLIMIT_RTTIME cannot be set";
    if (usecMax < 0 || !realtime::GuardRealtimeOverrun(static_cast<rlim_t>(usecMax), &failed)) {
        why = failed;
        return false;
    }
    return true;
}

bool AskForThread(Request& request, pid_t thread, int priority, std::string& why) {
    Message call = NewCall(kInterface, "MakeThreadRealtimeWithPID");
    const dbus_uint64_t process = static_cast<dbus_uint64_t>(getpid());
    const dbus_uint64_t tid = static_cast<dbus_uint64_t>(thread);
    const dbus_uint32_t level = static_cast<dbus_uint32_t>(priority);
    if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_UINT64, &process, DBUS_TYPE_UINT64, &tid,
                                           DBUS_TYPE_UINT32, &level, DBUS_TYPE_INVALID)) {
        why = "out of memory";
        return false;
    }
    return request.Call(call.get(), why) != nullptr;
}

Answer Ask(Request& request, pid_t thread, int priority) {
    Answer answer;
    if (!request.Connect(answer.refusal)) return answer;
    const auto most = Property(request, "MaxRealtimePriority", answer.refusal);
    if (!most) return answer;
    answer.priority = static_cast<int>(std::min<int64_t>(priority, *most));
    if (answer.priority < 1) {
        answer.refusal = "it allows no real-time priority";
        return answer;
    }
    const auto usecMax = Property(request, "RTTimeUSecMax", answer.refusal);
    if (!usecMax || !LimitRealtimeCpu(*usecMax, answer.refusal)) return answer;
    answer.granted = AskForThread(request, thread, answer.priority, answer.refusal);
    return answer;
}

}  // namespace

Answer MakeThreadRealtime(pid_t thread, int priority, std::stop_token stop, std::chrono::milliseconds deadline) {
    Request request(std::move(stop), deadline);
    Answer answer = Ask(request, thread, priority);
    if (!answer.granted && request.Stopped()) answer.stopped = true;
    return answer;
}

}  // namespace zl::rtkit
