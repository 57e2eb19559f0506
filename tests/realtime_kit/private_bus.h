#pragma once
// A D-Bus bus of our own: a dbus-daemon started with its own configuration
// in a folder of its own, which any user of the machine may join (so a
// service running as root can answer a program running as an ordinary user).
// Point DBUS_SYSTEM_BUS_ADDRESS at Address() to make it the system bus of a
// program or a test.
#include <string>
#include <sys/types.h>

namespace zl::testing {

class PrivateBus {
public:
    // `folder` holds the configuration and the socket; it must exist.
    explicit PrivateBus(const std::string& folder);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon did not start (Error() says why).
    const std::string& Address() const { return address_; }
    const std::string& Error() const { return error_; }
    // The daemon's process (-1 when it did not start), for a test that
    // stops it with SIGSTOP to stand for a wedged bus (SIGCONT it before
    // the bus goes).
    pid_t Pid() const { return daemon_; }

private:
    pid_t daemon_ = -1;
    std::string address_;
    std::string error_;
};

}  // namespace zl::testing
