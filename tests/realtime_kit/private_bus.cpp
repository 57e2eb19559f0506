/*
 * Starts a private dbus-daemon for tests. The constructor writes a permissive configuration that
 * listens on a socket in the given folder, spawns the daemon with its address printed to
 * descriptor 3, and reads that address from a pipe. A failure leaves Address empty and sets Error;
 * the destructor sends SIGTERM and reaps the daemon.
 */
#include "realtime_kit/private_bus.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zl::testing {
namespace {

// A daemon starts in a few milliseconds; this much is for a loaded machine.
constexpr int kStartTimeoutMs = 20000;

std::string Configuration(const std::string& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <listen>unix:path=" + socket + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow user=\"*\"/>\n"
           "    <allow own=\"*\"/>\n"
           "    <allow send_destination=\"*\"/>\n"
           "    <allow receive_sender=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// The first line the daemon prints, waiting at most kStartTimeoutMs.
std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    // The 4096-byte cap and the per-byte poll timeout keep a daemon that prints no newline from
    // hanging the test. A timeout, error or end of file returns what was read so far.
    while (line.size() < 4096) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kStartTimeoutMs) <= 0 || read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

}  // namespace

PrivateBus::PrivateBus(const std::string& folder) {
    const std::string config = folder + "/bus.conf";
    std::ofstream(config) << Configuration(folder + "/bus");
    // Joinable by every user: the folder is reached through, the socket
    // opened (dbus-daemon makes it writable by all).
    chmod(folder.c_str(), 0755);
    int pipe[2];
    // O_CLOEXEC keeps both ends out of the daemon except the write end, which dup2 onto descriptor
    // 3 re-creates without the flag.
    if (pipe2(pipe, O_CLOEXEC) != 0) {
        error_ = std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 3);
    const std::string configArg = "--config-file=" + config;
    char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(configArg.c_str()),
                    const_cast<char*>("--nofork"), const_cast<char*>("--nopidfile"),
                    const_cast<char*>("--print-address=3"), nullptr};
    // The daemon ends on SIGTERM even when its starter blocks it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    const int spawned = posix_spawnp(&daemon_, "dbus-daemon", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Once the daemon holds the only write end, its exit gives ReadLine end of file rather than a
    // wait for the timeout.
    close(pipe[1]);
    if (spawned != 0) {
        daemon_ = -1;
        error_ = std::string("dbus-daemon: ") + std::strerror(spawned);
    } else {
        address_ = ReadLine(pipe[0]);
        if (address_.empty()) error_ = "dbus-daemon printed no address";
    }
    close(pipe[0]);
}

PrivateBus::~PrivateBus() {
    // Skips -1 from a failed spawn; kill with 0 or -1 would signal a process group or every
    // process.
    if (daemon_ <= 0) return;
    kill(daemon_, SIGTERM);
    // Reaps the daemon, so the destructor returns only after it has exited.
    waitpid(daemon_, nullptr, 0);
}

}  // namespace zl::testing
