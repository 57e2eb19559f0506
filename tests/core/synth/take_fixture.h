#pragma once
// A take recorded and replayed over the test's own lists: a fake clock that
// counts ticks, key handlers scheduled at the tick they run in (they run
// nested inside the loop's waits, as the window's handlers do), and a log of
// what the replay sent and when.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QString>

#include "core/synth/compose_loop.h"
#include "core/synth/take.h"
#include "core/synth/take_replay.h"

namespace zl::testing {

// A message the replay sent, at the tick it went out.
struct TakeEvent {
    int64_t tick;
    uint32_t message;
    bool operator==(const TakeEvent&) const = default;
};

inline void PrintTo(const TakeEvent& e, std::ostream* os) {
    char text[40];
    std::snprintf(text, sizeof text, "tick %lld: %06X", static_cast<long long>(e.tick), e.message);
    *os << text;
}

class TakeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        composeIo.WaitTick = [this] {
            ++now;
            runDue();
        };
        composeIo.PumpIfInput = [this] {
            ++pumps;
            runDue();
            if (pumps > kPumpLimit) quitting = true;  // a test that never presses a key
        };
        composeIo.Quitting = [this] { return quitting; };
        composeIo.ShowLamp = [this](bool on) { lamp.push_back(on); };

        replayIo.Send = [this](uint32_t m) { sent.push_back(Event{now, m}); };
        replayIo.ResetOutput = [this] { log.push_back("reset"); };
        replayIo.WaitTick = [this] {
            ++now;
            runDue();
        };
        replayIo.PumpIfInput = [this] {
            ++pumps;
            runDue();
            if (pumps > kPumpLimit) quitting = true;
        };
        replayIo.Quitting = [this] { return quitting; };
        replayIo.StopTicked = [this] { return stop; };
        replayIo.PauseTicked = [this] { return pause; };
        replayIo.LoopTicked = [this] { return loop; };
        replayIo.UntickStop = [this] {
            stop = false;
            log.push_back("untick stop");
        };
        replayIo.UntickPlay = [this] { log.push_back("untick play"); };
        replayIo.PaintKeySounding = [this](int k) { log.push_back("red " + std::to_string(k)); };
        replayIo.RestoreKey = [this](int k) { log.push_back("restore " + std::to_string(k)); };
        replayIo.Transpose = [this] { return transpose; };
        replayIo.Channel = [this] { return channel; };
    }

    // Something the user does at a tick, run by the first wait or pump that
    // reaches that tick.
    void at(int64_t tick, std::function<void()> action) { due.emplace(tick, std::move(action)); }
    // A computer key playing on-screen key k, and its release.
    void press(int64_t tick, const char* ch, int k) {
        at(tick, [this, ch, k] {
            keys.KeyDown(QString::fromLatin1(ch));
            keys.NoteSounded(k);
        });
    }
    void release(int64_t tick) {
        at(tick, [this] { keys.KeyUp(); });
    }
    void stopComposingAt(int64_t tick) {
        at(tick, [this] { takes::StopComposing(compose, composeIo); });
    }

    void runDue() {
        while (!due.empty() && due.begin()->first <= now) {
            auto action = std::move(due.begin()->second);
            due.erase(due.begin());
            action();
        }
    }

    std::vector<int64_t> numbers(const takes::CellList& list) const {
        std::vector<int64_t> out;
        for (const auto& c : list.Cells()) out.push_back(c.value_or(-999));
        return out;
    }

    using Event = TakeEvent;
    static Event noteOn(int64_t tick, int key, int channel = 0) {
        return {tick, static_cast<uint32_t>(0x90 + channel + key * 256 + 100 * 65536)};
    }
    static Event noteOff(int64_t tick, int key, int channel = 0) {
        return {tick, static_cast<uint32_t>(0x80 + channel + key * 256)};
    }

    static constexpr int64_t kPumpLimit = 1000000;

    takes::TakeLists lists;
    takes::ComposeKeyState keys;
    takes::ComposeState compose;
    takes::ComposeIo composeIo;
    takes::ReplayIo replayIo;

    int64_t now = 0;
    int64_t pumps = 0;
    bool quitting = false;
    bool stop = false, pause = false, loop = false;
    int transpose = 0, channel = 0;
    std::multimap<int64_t, std::function<void()>> due;
    std::vector<bool> lamp;
    std::vector<Event> sent;
    std::vector<std::string> log;
};

}  // namespace zl::testing
