// Stopwatch slots and the timed waits, on a fake counter where the exact
// readings matter and on the real one where only termination does.
#include "core/base/stopwatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/system/clock.h"

namespace zl {
namespace {

// A counter that advances by `step` counts at every reading (the cost of one
// reading), and by whatever the test adds in between.
class FakeCounter {
public:
    explicit FakeCounter(int64_t step) : step_(step) {
        clock::SetFakeCounter([this] {
            ++reads_;
            const int64_t v = now_;
            now_ += step_;
            return v;
        });
    }
    ~FakeCounter() { clock::SetFakeCounter(nullptr); }
    void advanceSeconds(double s) { now_ += static_cast<int64_t>(s * static_cast<double>(clock::CounterFrequency())); }
    int64_t reads() const { return reads_; }

private:
    int64_t now_ = 1'000'000;
    int64_t step_;
    int64_t reads_ = 0;
};

TEST(StopWatch, SlotNumbersAndReadingsOfSlotsNotStarted) {
    StopWatchState sw;
    EXPECT_EQ(ReadStopWatch(sw, 0), -1.0f);   // slot 0 is never handed out
    EXPECT_EQ(ReadStopWatch(sw, 1), -1.0f);
    EXPECT_EQ(NewStopWatch(sw), 1);
    EXPECT_EQ(NewStopWatch(sw), 2);
    EXPECT_EQ(ReadStopWatch(sw, 1), 0.0f);    // created, never started
    EXPECT_EQ(ReadStopWatch(sw, 3), -1.0f);
    EXPECT_EQ(ReadStopWatch(sw, -5), -1.0f);

    const StopWatchState before = sw;
    EXPECT_EQ(StartStopWatch(sw, 3), 0);       // StopWatchCount + 1
    EXPECT_EQ(StartStopWatch(sw, 0), 0);
    EXPECT_EQ(StartStopWatch(sw, -1), 0);
    EXPECT_EQ(sw.StopWatchCount, before.StopWatchCount);
    EXPECT_EQ(sw.StopWatchRunning, before.StopWatchRunning);
    EXPECT_EQ(sw.CounterFrequency, before.CounterFrequency);
    EXPECT_EQ(StartStopWatch(sw, 2), 1);
    EXPECT_EQ(sw.StopWatchRunning[2], -1);
    EXPECT_EQ(sw.StopWatchRunning[1], 0);
}

TEST(StopWatch, ReadingsSubtractTheMeasuredOverheadAndCountFromTheLatestStart) {
    FakeCounter counter(1000);  // every reading costs 1000 counts
    StopWatchState sw;
    const int32_t slot = NewStopWatch(sw);
    ASSERT_EQ(StartStopWatch(sw, slot), 1);
    EXPECT_EQ(sw.CounterOverhead, 1000);
    EXPECT_EQ(sw.CounterFrequency, clock::CounterFrequency());

    counter.advanceSeconds(0.5);
    EXPECT_NEAR(ReadStopWatch(sw, slot), 0.5, 1e-5);
    counter.advanceSeconds(0.5);
    // Both readings measure from the start, 0.5 s apart.
    EXPECT_NEAR(ReadStopWatch(sw, slot), 1.0, 1e-5);

    ASSERT_EQ(StartStopWatch(sw, slot), 1);   // restarting measures afresh
    counter.advanceSeconds(0.25);
    EXPECT_NEAR(ReadStopWatch(sw, slot), 0.25, 1e-5);
}

TEST(StopWatch, ARealSlotAdvancesWithTheClock) {
    StopWatchState sw;
    const int32_t slot = NewStopWatch(sw);
    StartStopWatch(sw, slot);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30) {
    }
    const float first = ReadStopWatch(sw, slot);
    EXPECT_GE(first, 0.029f);
    EXPECT_LT(first, 1.0f);
    EXPECT_GE(ReadStopWatch(sw, slot), first);
}

TEST(Waits, EndAfterTheTimeOnAStartedSlotAndPumpEvents) {
    FakeCounter counter(1'000'000);  // 1 ms per reading
    StopWatchState sw;
    const int32_t slot = NewStopWatch(sw);
    StartStopWatch(sw, slot);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    const int64_t readsBefore = counter.reads();
    WaitFor(sw, slot, 0.05f);
    EXPECT_TRUE(ran);
    EXPECT_GE(ReadStopWatch(sw, slot), 0.05f);
    EXPECT_NEAR(static_cast<double>(counter.reads() - readsBefore), 50.0, 3.0);

    const int64_t readsIf = counter.reads();
    WaitForIfInput(sw, slot, 0.02f);
    EXPECT_NEAR(static_cast<double>(counter.reads() - readsIf), 20.0, 3.0);
}

// The end of a step wait is when the next notes go out: handlers run there
// would make them late. A wait shorter than that stretch still handles what
// is pending once.
TEST(Waits, HandleNoEventsInTheirLastTwoMilliseconds) {
    FakeCounter counter(100'000);  // 0.1 ms per reading
    StopWatchState sw;
    const int32_t slot = NewStopWatch(sw);
    StartStopWatch(sw, slot);
    std::vector<int64_t> handledAt;
    QTimer busy;
    busy.setInterval(0);
    QObject::connect(&busy, &QTimer::timeout, [&] { handledAt.push_back(counter.reads()); });
    busy.start();

    const int64_t start = counter.reads();
    WaitFor(sw, slot, 0.01f);
    const int64_t end = counter.reads();
    ASSERT_FALSE(handledAt.empty());
    EXPECT_GE(end - start, 100);
    EXPECT_LE(handledAt.back(), end - 19) << "a handler ran within 2 ms of the wait's end";

    handledAt.clear();
    WaitFor(sw, slot, 0.001f);
    EXPECT_EQ(handledAt.size(), 1u);
}

TEST(Waits, AZeroOrNegativeTimeReturnsWithoutPumping) {
    StopWatchState sw;
    const int32_t slot = NewStopWatch(sw);
    StartStopWatch(sw, slot);
    for (float seconds : {0.0f, -1.0f}) {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        WaitFor(sw, slot, seconds);
        WaitForIfInput(sw, slot, seconds);
        EXPECT_FALSE(ran) << seconds;
        QCoreApplication::processEvents();  // let it run before the next case
        EXPECT_TRUE(ran);
    }
}

TEST(Waits, ASlotNeverStartedOrOutOfRangeReturnsAtOnce) {
    StopWatchState sw;
    const int32_t unstarted = NewStopWatch(sw);
    // A wait that began would handle this event on its first pass. Shared,
    // so the event may still run after this test without harm.
    const auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    for (int32_t slot : {unstarted, 0, unstarted + 1, -3}) {
        WaitFor(sw, slot, 30.0f);
        WaitForIfInput(sw, slot, 30.0f);
    }
    EXPECT_FALSE(*ran);
    QCoreApplication::processEvents();
}

// The step wait ends as soon as what a handler inside it changed interrupts
// it (a Stop, a Pause), and does not begin when that has happened already.
TEST(Waits, AnInterruptedWaitEndsAtTheNextLook) {
    FakeCounter counter(1000);  // a microsecond a reading
    StopWatchState sw;
    const int32_t slot = NewStopWatch(sw);
    StartStopWatch(sw, slot);
    int looks = 0;
    WaitForIfInput(sw, slot, 30.0f, [&] { return ++looks == 3; });
    EXPECT_EQ(looks, 3);
    EXPECT_LT(ReadStopWatch(sw, slot), 1.0f) << "it waited on instead of ending";

    const int64_t readsBefore = counter.reads();
    WaitForIfInput(sw, slot, 30.0f, [] { return true; });
    EXPECT_LE(counter.reads() - readsBefore, 1);
}

TEST(Waits, EndWhenTheProgramIsQuitting) {
    StopWatchState sw;
    const int32_t slot = NewStopWatch(sw);
    // Time stands still, so only the quit can end these waits.
    FakeCounter stopped(0);
    StartStopWatch(sw, slot);
    // A handler that runs inside the wait starts the quit.
    QTimer::singleShot(20, [] { clock::SetQuitting(true); });
    WaitFor(sw, slot, 30.0f);
    EXPECT_TRUE(clock::Quitting());
    WaitForIfInput(sw, slot, 30.0f);
    clock::SetQuitting(false);
}

}  // namespace
}  // namespace zl
