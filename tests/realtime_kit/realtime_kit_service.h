#pragma once
// A RealtimeKit service of our own for tests and hand measurements: the real
// service's name, object, interface and properties on the bus it is given,
// with its checks and refusals (a priority above MaxRealtimePriority, a
// process whose RLIMIT_RTTIME is not at most RTTimeUSecMax, a thread that is
// not the process's, a process owned by another user). It grants by
// answering; with `apply` (as root) it also makes the thread SCHED_RR, as the
// real service does. Every request is kept, for the test to look at.
#include <atomic>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct DBusConnection;
struct DBusMessage;

namespace zl::testing {

struct RealtimeKitRules {
    int maxRealtimePriority = 20;
    int minNiceLevel = -15;
    int64_t rttimeUsecMax = 200000;
    bool refuseAll = false;  // a user whose requests the service's policy denies
    bool apply = false;
};

struct RealtimeKitRequest {
    std::string method;
    uint64_t process = 0;
    uint64_t thread = 0;
    int priority = 0;
    std::string error;  // the D-Bus error name sent back; empty when granted
};

class RealtimeKitService {
public:
    // Connects to the bus at `address` and takes the service's name; serves
    // on a thread of its own until destroyed. Error() says why it could not.
    RealtimeKitService(const std::string& address, RealtimeKitRules rules);
    ~RealtimeKitService();
    RealtimeKitService(const RealtimeKitService&) = delete;
    RealtimeKitService& operator=(const RealtimeKitService&) = delete;

    const std::string& Error() const { return error_; }
    std::vector<RealtimeKitRequest> Requests() const;
    // Called with each request as it is answered (the tool prints them).
    void OnRequest(std::function<void(const RealtimeKitRequest&)> seen);

private:
    void Serve();
    void Answer(DBusMessage* call);
    void AnswerProperty(DBusMessage* call);
    void AnswerRequest(DBusMessage* call, const std::string& method);
    int Check(const RealtimeKitRequest& r, DBusMessage* call);
    bool CallerOf(DBusMessage* call, const char* what, uint32_t& value);

    RealtimeKitRules rules_;
    DBusConnection* bus_ = nullptr;
    std::string error_;
    mutable std::mutex mutex_;
    std::vector<RealtimeKitRequest> requests_;
    std::function<void(const RealtimeKitRequest&)> seen_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace zl::testing
