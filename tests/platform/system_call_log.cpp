/*
 * Records fsync and rename calls by putting this program's own definitions ahead of the C
 * library's. Each wrapper finds the next definition once through dlsym(RTLD_NEXT) and passes the
 * call on. While recording is on, it also appends a line to a mutex-guarded list. A SystemCallLog
 * clears the list and starts recording, and its destruction stops it.
 */
#include "system_call_log.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <mutex>

namespace zl::testing {
namespace {

std::atomic<bool> g_recording{false};
std::mutex g_mutex;
std::vector<std::string> g_calls;

void record(const std::string& line) {
    if (!g_recording) return;
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.push_back(line);
}

std::string pathOf(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // readlink does not end the string with a terminator, so its length n builds the result; "?"
    // stands for a descriptor whose link cannot be read.
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : "?";
}

}  // namespace

SystemCallLog::SystemCallLog() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_calls.clear();
    g_recording = true;
}

SystemCallLog::~SystemCallLog() { g_recording = false; }

std::vector<std::string> SystemCallLog::Calls() const {
    const std::lock_guard<std::mutex> lock(g_mutex);
    return g_calls;
}

}  // namespace zl::testing

extern "C" int fsync(int fd) {
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    // The call is logged before the real fsync runs, so a failing fsync still appears.
    if (zl::testing::g_recording) zl::testing::record("fsync " + zl::testing::pathOf(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    if (result == 0) zl::testing::record(std::string("rename ") + to);
    return result;
}
