// The metronome's beat rule on a fake clock (numbering, restarts, no tempo,
// late polls), and what the panel makes of a beat: lamps, click tones, tempo.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <vector>

#include "core/synth/metronome.h"
#include "core/synth/metronome_panel.h"
#include "core/synth/metronome_rule.h"

namespace zl::metro {
namespace {

struct Beat {
    double at;
    int32_t number;
};

// Polls `rule` every `stepMs` over (fromMs, toMs] and lists the beats.
std::vector<Beat> PollEvery(BeatRule& rule, int stepMs, int fromMs, int toMs) {
    std::vector<Beat> beats;
    for (int ms = fromMs + stepMs; ms <= toMs; ms += stepMs)
        if (const int32_t b = rule.Poll(ms / 1000.0, 4)) beats.push_back({ms / 1000.0, b});
    return beats;
}

std::vector<int32_t> Numbers(const std::vector<Beat>& beats) {
    std::vector<int32_t> out;
    for (const Beat& b : beats) out.push_back(b.number);
    return out;
}

TEST(BeatRule, BeatsFollowTheGridAndCountToTheMeasure) {
    BeatRule rule;
    rule.Start(120);
    const auto beats = PollEvery(rule, 25, 0, 2600);
    EXPECT_EQ(Numbers(beats), (std::vector<int32_t>{1, 2, 3, 4, 1}));
    for (size_t i = 0; i < beats.size(); ++i) {
        const double grid = 0.5 * static_cast<double>(i + 1);
        EXPECT_GE(beats[i].at, grid) << "beat " << i;
        EXPECT_LT(beats[i].at, grid + 0.025) << "beat " << i;
    }
}

TEST(BeatRule, RestartsAndStops) {
    BeatRule rule;
    rule.Start(120);
    PollEvery(rule, 25, 0, 1000);  // beats 1 and 2
    rule.Start(60);                  // a preset chosen while running
    EXPECT_EQ(Numbers(PollEvery(rule, 25, 0, 1000)), std::vector<int32_t>{3});
    rule.Stop();
    EXPECT_EQ(rule.Counter(), 0);
    EXPECT_TRUE(PollEvery(rule, 25, 1000, 3000).empty()) << "stopped";
    rule.Start(60);
    EXPECT_EQ(Numbers(PollEvery(rule, 25, 0, 1000)), std::vector<int32_t>{1});
}

TEST(BeatRule, ATempoOfZeroOrLessGivesNoBeats) {
    for (const int32_t bpm : {0, -1, -120}) {
        BeatRule rule;
        rule.Start(bpm);
        EXPECT_TRUE(PollEvery(rule, 25, 0, 10000).empty()) << bpm;
    }
}

TEST(BeatRule, ALatePollGivesOneBeatAndTheRuleCarriesOn) {
    BeatRule rule;
    rule.Start(120);
    EXPECT_EQ(rule.Poll(0.1, 4), 0);
    EXPECT_EQ(rule.Poll(2.3, 4), 1) << "four grid times passed: one beat";
    EXPECT_EQ(rule.Poll(2.31, 4), 0) << "no burst of the missed beats";
    EXPECT_EQ(rule.Poll(2.49, 4), 0);
    EXPECT_EQ(rule.Poll(2.5, 4), 2) << "on the grid again";
    EXPECT_EQ(rule.LastBeatIndex(), 5);
}

TEST(BeatRule, AnIntervalShorterThanThePollGivesABeatEveryPoll) {
    BeatRule rule;
    rule.Start(6000);  // 10 ms
    const auto beats = PollEvery(rule, 25, 0, 10000);
    EXPECT_EQ(beats.size(), 400u);
}

TEST(Metronome, PollsOnItsClockAndReportsEachBeat) {
    std::chrono::nanoseconds now{std::chrono::seconds(100)};
    Metronome m([&] { return now; });
    std::vector<int32_t> heard;
    m.onBeat = [&](int32_t b) { heard.push_back(b); };
    m.StartMetronome();
    for (int i = 0; i < 60; ++i) {
        now += std::chrono::milliseconds(25);
        m.TimerTick();
    }
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m.Beat(), 3);
    m.StopMetronome();
    EXPECT_FALSE(m.Running());
    EXPECT_EQ(m.Beat(), 0);
    now += std::chrono::seconds(2);
    m.TimerTick();
    EXPECT_EQ(heard.size(), 3u) << "no beat while stopped";
}

// With a lookahead each beat is raised that long before its grid time, and
// says when that grid time is, so the host's click can be sent due then.
TEST(Metronome, ALookaheadRaisesEachBeatEarlyWithItsGridTime) {
    using std::chrono::milliseconds;
    std::chrono::nanoseconds now{std::chrono::seconds(100)};
    const auto start = now;
    Metronome m([&] { return now; });
    m.SetLookahead(0.05);
    std::vector<std::pair<int64_t, int64_t>> raisedAndDueMs;
    m.onBeat = [&](int32_t) {
        raisedAndDueMs.push_back({std::chrono::duration_cast<milliseconds>(now - start).count(),
                                  std::chrono::duration_cast<milliseconds>(m.LastBeatDue() - start).count()});
    };
    m.StartMetronome();
    for (int i = 0; i < 110; ++i) {
        now += milliseconds(10);
        m.TimerTick();
    }
    // 120 bpm: grid times 500 and 1000 ms, raised at the first poll 50 ms
    // ahead of them.
    EXPECT_EQ(raisedAndDueMs, (std::vector<std::pair<int64_t, int64_t>>{{450, 500}, {950, 1000}}));
}

TEST(Metronome, ItsOwnTimerKeepsPollingInTheEventLoop) {
    Metronome m;
    m.SetBeatsPerMinute(1200);  // a beat every 50 ms
    std::vector<int32_t> heard;
    m.onBeat = [&](int32_t b) { heard.push_back(b); };
    m.StartMetronome();
    QDeadlineTimer limit(10000);
    while (heard.size() < 6 && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    m.StopMetronome();
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2, 3, 4, 1, 2}));
}

TEST(MetronomePanel, LampsAndClickTones) {
    EXPECT_EQ(LampsForBeat(1), (LampColours{65280, 128, 128, 128}));
    EXPECT_EQ(LampsForBeat(3), (LampColours{32768, 128, 255, 128}));
    EXPECT_EQ(LampsForBeat(5), (LampColours{32768, 128, 128, 128}));

    struct Case {
        int32_t beat;
        int transpose;
        std::vector<uint32_t> sent;
    };
    const Case cases[] = {
        {1, 0, {0x00488E, 0x64369E}},  // off 72, on 54 even on the first beat
        {4, 0, {0x00468E, 0x64489E}},  // off 70, on 72
        {2, -2, {0x00348E, 0x643E9E}},
        {1, 56, {0x646E9E}},            // the off key 128 does not exist
        {5, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ClickMessages(c.beat, c.transpose), c.sent) << c.beat << " " << c.transpose;
}

TEST(MetronomePanel, TempoText) {
    const std::pair<const char*, int32_t> cases[] = {
        {"120", 120}, {" 90 bpm", 90}, {"2.5", 2}, {"abc", 0}, {"-30", -30}, {"99999999999", 77}};
    for (const auto& [text, bpm] : cases) {
        int32_t value = 77;
        SetTempoFromText(value, QString::fromLatin1(text));
        EXPECT_EQ(value, bpm) << text;
    }
}

// The value box takes what the slider can show: a whole number of digits
// alone, 0 to 300.
TEST(MetronomePanel, TempoTextAllowed) {
    const std::pair<const char*, bool> cases[] = {
        {"0", true},     {"120", true},    {"300", true},   {"007", true},  {"301", false},
        {"99999999999", false}, {"-5", false}, {"-", false}, {"abc", false}, {"", false},
        {"2.5", false},  {"90 bpm", false}, {" 90", false}, {"+90", false}, {"1e2", false}};
    for (const auto& [text, allowed] : cases) EXPECT_EQ(TempoTextAllowed(QString::fromLatin1(text)), allowed) << text;
}

}  // namespace
}  // namespace zl::metro
