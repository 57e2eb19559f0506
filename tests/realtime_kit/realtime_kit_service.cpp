/*
 * Runs a D-Bus service under the RealtimeKit name that answers its four thread-priority methods,
 * three properties and introspection, judging each request by the given rules and by /proc. The
 * constructor opens a private connection, takes the name and starts a thread that loops in Serve.
 * Serve hands each method call to Answer, which sends it on to AnswerRequest or AnswerProperty.
 * AnswerRequest reads the arguments, runs Check, stores the request under mutex_, replies, and
 * then calls the OnRequest callback. The destructor sets stopping_, joins the thread, gives back
 * the name and closes the connection.
 */
#include "realtime_kit/realtime_kit_service.h"

#include "platform/realtime/realtime_kit.h"

#include <dbus/dbus.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zl::testing {
namespace {

// Sent back for Introspect; the names match those that Answer and AnswerProperty recognise, and
// the signature letters (t uint64, u uint32, i int32, x int64) match what AnswerRequest and
// AnswerProperty read and write.
constexpr char kIntrospection[] =
    "<node><interface name=\"org.freedesktop.RealtimeKit1\">"
    "<method name=\"MakeThreadRealtime\"><arg name=\"thread\" type=\"t\" direction=\"in\"/>"
    "<arg name=\"priority\" type=\"u\" direction=\"in\"/></method>"
    "<method name=\"MakeThreadRealtimeWithPID\"><arg name=\"process\" type=\"t\" direction=\"in\"/>"
    "<arg name=\"thread\" type=\"t\" direction=\"in\"/><arg name=\"priority\" type=\"u\" direction=\"in\"/></method>"
    "<method name=\"MakeThreadHighPriority\"><arg name=\"thread\" type=\"t\" direction=\"in\"/>"
    "<arg name=\"priority\" type=\"i\" direction=\"in\"/></method>"
    "<method name=\"MakeThreadHighPriorityWithPID\"><arg name=\"process\" type=\"t\" direction=\"in\"/>"
    "<arg name=\"thread\" type=\"t\" direction=\"in\"/><arg name=\"priority\" type=\"i\" direction=\"in\"/></method>"
    "<property name=\"RTTimeUSecMax\" type=\"x\" access=\"read\"/>"
    "<property name=\"MaxRealtimePriority\" type=\"i\" access=\"read\"/>"
    "<property name=\"MinNiceLevel\" type=\"i\" access=\"read\"/>"
    "</interface></node>";

// The hard RLIMIT_RTTIME of a process as /proc shows it to anyone; -1 for
// "unlimited" or none found.
long long HardRealtimeTimeout(uint64_t pid) {
    // A pid with no /proc entry yields no lines, so the result is -1.
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        // rfind at position 0 is a prefix test.
        if (line.rfind("Max realtime timeout", 0) != 0) continue;
        // The label is 20 characters long; what follows is the soft, hard and unit columns. For
        // example, "Max realtime timeout  200000  200000  us" gives hard "200000", while
        // "unlimited" leaves strtoll's end at 'u' and gives -1.
        std::istringstream fields(line.substr(20));
        std::string soft, hard;
        fields >> soft >> hard;
        char* end = nullptr;
        const long long value = std::strtoll(hard.c_str(), &end, 10);
        // An empty field parses as 0 with end on the terminator, so only the empty() test turns it
        // into -1.
        return end && *end == 0 && !hard.empty() ? value : -1;
    }
    return -1;
}

// On failure the zeroed struct is still copied out.
bool Exists(const std::string& path, struct stat* st = nullptr) {
    struct stat s {};
    const bool found = ::stat(path.c_str(), &s) == 0;
    if (st) *st = s;
    return found;
}

// Any other errno, including EINVAL and ESRCH, becomes the generic Failed error.
const char* ErrorName(int error) {
    if (error == EPERM || error == EACCES) return DBUS_ERROR_ACCESS_DENIED;
    if (error == ENOMEM) return DBUS_ERROR_NO_MEMORY;
    return DBUS_ERROR_FAILED;
}

}  // namespace

RealtimeKitService::RealtimeKitService(const std::string& address, RealtimeKitRules rules) : rules_(rules) {
    DBusError error;
    dbus_error_init(&error);
    // The bus daemon accepts no name request before dbus_bus_register has run on the connection.
    bus_ = dbus_connection_open_private(address.c_str(), &error);
    if (bus_ && dbus_bus_register(bus_, &error)) {
        // Without this, the bus going away would end the whole process.
        dbus_connection_set_exit_on_disconnect(bus_, FALSE);
        // With DO_NOT_QUEUE an owned name fails at once, so any reply other than primary owner
        // means the name is held elsewhere.
        const int owned = dbus_bus_request_name(bus_, rtkit::kServiceName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
        if (owned == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
            thread_ = std::thread([this] { Serve(); });
            return;
        }
    }
    // A non-empty error_ marks failure. When the name was merely taken, no DBusError is set, so
    // the fallback text is used. bus_ may still be open here, and the destructor closes it.
    error_ = error.message ? error.message : "the service's name is taken";
    dbus_error_free(&error);
}

RealtimeKitService::~RealtimeKitService() {
    // Serve tests this flag at most 50 ms apart, so the join waits for at most about that plus an
    // answer in progress.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    // Given back at once, so that the next service on the bus can take it.
    if (bus_ && error_.empty())
        dbus_bus_release_name(bus_, rtkit::kServiceName, nullptr);
    if (bus_) {
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
    }
}

// Returns a copy under the lock, because the serving thread appends concurrently.
std::vector<RealtimeKitRequest> RealtimeKitService::Requests() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return requests_;
}

// This uses the same lock under which AnswerRequest copies the callback.
void RealtimeKitService::OnRequest(std::function<void(const RealtimeKitRequest&)> seen) {
    std::lock_guard<std::mutex> guard(mutex_);
    seen_ = std::move(seen);
}

void RealtimeKitService::Serve() {
    // read_write also returns false once the connection is disconnected, which ends the loop.
    while (!stopping_ && dbus_connection_read_write(bus_, 50)) {
        while (DBusMessage* message = dbus_connection_pop_message(bus_)) {
            // Replies, signals and errors go unanswered, but each popped message is still
            // unreferenced.
            if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) Answer(message);
            dbus_message_unref(message);
        }
    }
}

void RealtimeKitService::Answer(DBusMessage* call) {
    for (const char* method : {"MakeThreadRealtime", "MakeThreadRealtimeWithPID", "MakeThreadHighPriority",
                               "MakeThreadHighPriorityWithPID"}) {
        if (dbus_message_is_method_call(call, rtkit::kInterface, method)) return AnswerRequest(call, method);
    }
    DBusMessage* reply = nullptr;
    // AnswerProperty sends its own reply, so nothing is sent here.
    if (dbus_message_is_method_call(call, DBUS_INTERFACE_PROPERTIES, "Get")) return AnswerProperty(call);
    if (dbus_message_is_method_call(call, DBUS_INTERFACE_INTROSPECTABLE, "Introspect")) {
        reply = dbus_message_new_method_return(call);
        const char* xml = kIntrospection;
        dbus_message_append_args(reply, DBUS_TYPE_STRING, &xml, DBUS_TYPE_INVALID);
    } else {
        // Anything else, GetAll included, is refused.
        reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "no such method");
    }
    dbus_connection_send(bus_, reply, nullptr);
    dbus_message_unref(reply);
}

void RealtimeKitService::AnswerProperty(DBusMessage* call) {
    const char* interface = nullptr;
    const char* name = nullptr;
    DBusMessage* reply = nullptr;
    // Malformed arguments or another interface fall through to InvalidArgs below.
    if (dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name,
                              DBUS_TYPE_INVALID) &&
        std::strcmp(interface, rtkit::kInterface) == 0) {
        DBusMessageIter top, variant;
        if (std::strcmp(name, "RTTimeUSecMax") == 0) {
            reply = dbus_message_new_method_return(call);
            dbus_message_iter_init_append(reply, &top);
            // Properties.Get returns a variant, so the value is wrapped with its own signature.
            dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, DBUS_TYPE_INT64_AS_STRING, &variant);
            const dbus_int64_t value = rules_.rttimeUsecMax;
            dbus_message_iter_append_basic(&variant, DBUS_TYPE_INT64, &value);
            dbus_message_iter_close_container(&top, &variant);
        } else if (std::strcmp(name, "MaxRealtimePriority") == 0 || std::strcmp(name, "MinNiceLevel") == 0) {
            reply = dbus_message_new_method_return(call);
            dbus_message_iter_init_append(reply, &top);
            dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, DBUS_TYPE_INT32_AS_STRING, &variant);
            const dbus_int32_t value =
                name[0] == 'M' && name[1] == 'a' ? rules_.maxRealtimePriority : rules_.minNiceLevel;
            dbus_message_iter_append_basic(&variant, DBUS_TYPE_INT32, &value);
            dbus_message_iter_close_container(&top, &variant);
        }
    }
    if (!reply) reply = dbus_message_new_error(call, DBUS_ERROR_INVALID_ARGS, "no such property");
    dbus_connection_send(bus_, reply, nullptr);
    dbus_message_unref(reply);
}

// This blocks the serving thread for up to a second. On failure, value is set to 0 and false is
// returned.
bool RealtimeKitService::CallerOf(DBusMessage* call, const char* what, uint32_t& value) {
    const char* sender = dbus_message_get_sender(call);
    DBusMessage* ask = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, what);
    dbus_message_append_args(ask, DBUS_TYPE_STRING, &sender, DBUS_TYPE_INVALID);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus_, ask, 1000, nullptr);
    dbus_message_unref(ask);
    if (!reply) return false;
    dbus_uint32_t v = 0;
    const bool ok = dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &v, DBUS_TYPE_INVALID);
    dbus_message_unref(reply);
    value = v;
    return ok;
}

// The real service's checks, in its order; 0 or an errno.
int RealtimeKitService::Check(const RealtimeKitRequest& r, DBusMessage* call) {
    // Only the two MakeThreadRealtime methods contain "Realtime"; the HighPriority ones carry a
    // nice level.
    const bool realtime = r.method.find("Realtime") != std::string::npos;
    // The range test comes before refuseAll, so a priority of 0 or 100 gives EINVAL even when
    // every request is refused.
    if (realtime && (r.priority < 1 || r.priority > 99)) return EINVAL;
    if (rules_.refuseAll) return EPERM;
    // With the defaults, realtime priority 21 (above 20) or nice -16 (below -15) gives EPERM.
    if (realtime ? r.priority > rules_.maxRealtimePriority : r.priority < rules_.minNiceLevel) return EPERM;
    uint32_t uid = 0;
    struct stat process {};
    const std::string proc = "/proc/" + std::to_string(r.process);
    // A failed uid lookup or a missing /proc entry both count as no such process.
    if (!CallerOf(call, "GetConnectionUnixUser", uid) || !Exists(proc, &process)) return ESRCH;
    // The owner of the /proc/<pid> entry stands for the process's user.
    if (process.st_uid != uid) return EPERM;
    // The thread must be listed under that process's task directory.
    if (!Exists(proc + "/task/" + std::to_string(r.thread))) return ESRCH;
    if (realtime) {
        const long long rttime = HardRealtimeTimeout(r.process);
        // With the default 200000, a hard limit of 200000 passes, while 300000 or an unlimited
        // (-1) limit is refused.
        if (rttime < 0 || rttime > rules_.rttimeUsecMax) return EPERM;
    }
    if (!rules_.apply) return 0;
    const auto tid = static_cast<pid_t>(r.thread);
    if (realtime) {
        sched_param param{};
        param.sched_priority = r.priority;
        // RESET_ON_FORK keeps children of the thread from inheriting SCHED_RR; any failure is
        // returned as errno.
        return sched_setscheduler(tid, SCHED_RR | SCHED_RESET_ON_FORK, &param) == 0 ? 0 : errno;
    }
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), r.priority) == 0 ? 0 : errno;
}

void RealtimeKitService::AnswerRequest(DBusMessage* call, const std::string& method) {
    RealtimeKitRequest r;
    r.method = method;
    // WithPID methods carry a leading uint64 process before the thread.
    const bool withPid = method.ends_with("WithPID");
    const bool realtime = method.find("Realtime") != std::string::npos;
    dbus_uint64_t process = 0, thread = 0;
    dbus_uint32_t level = 0;
    dbus_int32_t nice = 0;
    // The last argument is a uint32 priority for Realtime methods and an int32 nice level for
    // HighPriority ones.
    const bool read = withPid ? dbus_message_get_args(call, nullptr, DBUS_TYPE_UINT64, &process, DBUS_TYPE_UINT64,
                                                      &thread, realtime ? DBUS_TYPE_UINT32 : DBUS_TYPE_INT32,
                                                      realtime ? static_cast<void*>(&level) : &nice,
                                                      DBUS_TYPE_INVALID)
                              : dbus_message_get_args(call, nullptr, DBUS_TYPE_UINT64, &thread,
                                                      realtime ? DBUS_TYPE_UINT32 : DBUS_TYPE_INT32,
                                                      realtime ? static_cast<void*>(&level) : &nice,
                                                      DBUS_TYPE_INVALID);
    uint32_t caller = 0;
    // Otherwise the process is the sender's pid from the bus. If that lookup fails, process stays
    // 0, and Check then finds no /proc/0 and answers ESRCH.
    if (!withPid && read && CallerOf(call, "GetConnectionUnixProcessID", caller)) process = caller;
    r.process = process;
    r.thread = thread;
    // A uint32 above INT_MAX wraps negative here and then fails Check's 1..99 range with EINVAL.
    r.priority = realtime ? static_cast<int>(level) : nice;
    // Arguments that cannot be read give EINVAL, which ErrorName turns into Failed.
    const int error = read ? Check(r, call) : EINVAL;
    if (error != 0) r.error = ErrorName(error);
    // Kept before the answer goes out, so whoever got it finds it here.
    std::function<void(const RealtimeKitRequest&)> seen;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        requests_.push_back(r);
        seen = seen_;
    }
    DBusMessage* reply = error == 0 ? dbus_message_new_method_return(call)
                                    : dbus_message_new_error(call, ErrorName(error), std::strerror(error));
    dbus_connection_send(bus_, reply, nullptr);
    // The flush puts the answer on the wire before the callback runs.
    dbus_connection_flush(bus_);
    dbus_message_unref(reply);
    // The callback runs outside the lock on the serving thread, using the copy taken above.
    if (seen) seen(r);
}

}  // namespace zl::testing
