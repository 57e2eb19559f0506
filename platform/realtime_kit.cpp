#include "platform/realtime_kit.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace zl::rtkit {
namespace {

// The service answers at once; a bus that does not answer in this time is
// taken as no answer, so the thread asking never waits long.
constexpr int kCallTimeoutMs = 1000;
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
using Connection = std::unique_ptr<DBusConnection, ConnectionCloser>;
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// A call to the service; the reply, or empty with `why` set.
Message Call(DBusConnection* bus, DBusMessage* call, std::string& why) {
    DBusError error;
    dbus_error_init(&error);
    Message reply(dbus_connection_send_with_reply_and_block(bus, call, kCallTimeoutMs, &error));
    if (!reply) {
        why = error.message ? error.message : "no answer";
        dbus_error_free(&error);
    }
    return reply;
}

Message NewCall(const char* interface, const char* method) {
    return Message(dbus_message_new_method_call(kServiceName, kObjectPath, interface, method));
}

// A numeric property of the service (RTTimeUSecMax is 64-bit, the others 32).
std::optional<int64_t> Property(DBusConnection* bus, const char* name, std::string& why) {
    Message call = NewCall(DBUS_INTERFACE_PROPERTIES, "Get");
    const char* interface = kInterface;
    if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                                           DBUS_TYPE_INVALID)) {
        why = "out of memory";
        return std::nullopt;
    }
    Message reply = Call(bus, call.get(), why);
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

// RLIMIT_RTTIME at most `usecMax`, soft and hard; a lower limit stays.
bool LimitRealtimeCpu(int64_t usecMax, std::string& why) {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0 || usecMax < 0) {
        why = "RLIMIT_RTTIME cannot be read";
        return false;
    }
    const auto most = static_cast<rlim_t>(usecMax);
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > most) limit.rlim_max = most;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_RTTIME, &limit) != 0) {
        why = "RLIMIT_RTTIME cannot be set";
        return false;
    }
    return true;
}

bool AskForThread(DBusConnection* bus, pid_t thread, int priority, std::string& why) {
    Message call = NewCall(kInterface, "MakeThreadRealtimeWithPID");
    const dbus_uint64_t process = static_cast<dbus_uint64_t>(getpid());
    const dbus_uint64_t tid = static_cast<dbus_uint64_t>(thread);
    const dbus_uint32_t level = static_cast<dbus_uint32_t>(priority);
    if (!call || !dbus_message_append_args(call.get(), DBUS_TYPE_UINT64, &process, DBUS_TYPE_UINT64, &tid,
                                           DBUS_TYPE_UINT32, &level, DBUS_TYPE_INVALID)) {
        why = "out of memory";
        return false;
    }
    return Call(bus, call.get(), why) != nullptr;
}

// The address is read at every request, not once per process as the
// library's own system-bus lookup does.
Connection SystemBus(std::string& why) {
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    DBusError error;
    dbus_error_init(&error);
    Connection bus(dbus_connection_open_private(address && *address ? address : kDefaultSystemBus,
                                                &error));
    // A bus that goes away must not end the program.
    if (bus) dbus_connection_set_exit_on_disconnect(bus.get(), FALSE);
    if (bus && !dbus_bus_register(bus.get(), &error)) bus.reset();
    if (!bus) {
        why = std::string("no system bus: ") + (error.message ? error.message : "unknown error");
        dbus_error_free(&error);
    }
    return bus;
}

}  // namespace

Answer MakeThreadRealtime(pid_t thread, int priority) {
    Answer answer;
    Connection bus = SystemBus(answer.refusal);
    if (!bus) return answer;
    const auto most = Property(bus.get(), "MaxRealtimePriority", answer.refusal);
    if (!most) return answer;
    answer.priority = static_cast<int>(std::min<int64_t>(priority, *most));
    if (answer.priority < 1) {
        answer.refusal = "it allows no real-time priority";
        return answer;
    }
    const auto usecMax = Property(bus.get(), "RTTimeUSecMax", answer.refusal);
    if (!usecMax || !LimitRealtimeCpu(*usecMax, answer.refusal)) return answer;
    answer.granted = AskForThread(bus.get(), thread, answer.priority, answer.refusal);
    return answer;
}

}  // namespace zl::rtkit
