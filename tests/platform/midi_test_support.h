#pragma once
// Helpers shared by the MIDI and audio tests: setting the environment seams
// for one test and putting them back, reading the logging device's file, and
// collecting the mix bus's tap.
#include "platform/audio/audio_bus.h"
#include "platform/audio/audio_tap.h"
#include "platform/midi/midi_out.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zl::testing {

// Sets (or unsets, with nullopt) environment variables for the life of the
// object, then restores them and resets the MIDI layer both times so it reads
// the environment afresh.
class ScopedMidiEnv {
public:
    struct Var {
        Var(std::string n, std::optional<std::string> v) : name(std::move(n)), value(std::move(v)) {}
        std::string name;
        std::optional<std::string> value;
    };

    ScopedMidiEnv(std::initializer_list<Var> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            Apply(name, value);
        }
        winmm::ResetMidiOutForTesting();
    }
    ScopedMidiEnv(const ScopedMidiEnv&) = delete;
    ScopedMidiEnv& operator=(const ScopedMidiEnv&) = delete;
    ~ScopedMidiEnv() {
        for (const auto& [name, value] : saved_) Apply(name, value);
        winmm::ResetMidiOutForTesting();
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::stringstream text(ReadFile(path));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// The part of a log line after its time stamp ("open 1", "short 90 3C 64").
inline std::string WithoutStamp(const std::string& line) {
    const auto blank = line.find(' ');
    return blank == std::string::npos ? line : line.substr(blank + 1);
}

inline std::vector<std::string> LoggedCalls(const std::string& path) {
    std::vector<std::string> calls;
    for (const std::string& line : ReadLines(path)) calls.push_back(WithoutStamp(line));
    return calls;
}

// Long enough for any healthy wait on a heavily loaded machine or under the
// address sanitizer; a wait that reaches it means the thing never happened.
inline constexpr std::chrono::seconds kPatience{20};

// Waits until `done()` holds or `limit` passes, looking again every
// millisecond; returns whether it held.
template <typename Pred>
bool WaitUntil(Pred done, std::chrono::milliseconds limit = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Reads `frames` stereo frames from the tap (interleaved), waiting at most
// `limit`; returns what arrived.
inline std::vector<float> CollectTap(size_t frames, std::chrono::milliseconds limit) {
    std::vector<float> out;
    out.reserve(frames * 2);
    std::vector<float> chunk(4096 * 2);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (out.size() < frames * 2 && std::chrono::steady_clock::now() < deadline) {
        const size_t want = std::min<size_t>(4096, frames - out.size() / 2);
        const size_t got = audio::ReadTap(chunk.data(), want);
        out.insert(out.end(), chunk.begin(), chunk.begin() + got * 2);
        if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return out;
}

// Throws away what the tap holds so far, so that what is collected next was
// rendered from now on.
inline void DrainTap() {
    std::vector<float> chunk(4096 * 2);
    while (audio::ReadTap(chunk.data(), 4096) > 0) {
    }
}

inline double PeakDbfs(const float* samples, size_t count) {
    float peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak > 0 ? 20.0 * std::log10(peak) : -400.0;
}

}  // namespace zl::testing
