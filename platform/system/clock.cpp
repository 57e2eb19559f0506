#include "platform/system/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTime>
#include <chrono>
#include <glib.h>
#include <sys/prctl.h>

namespace zl::clock {
namespace {

using Steady = std::chrono::steady_clock;

const Steady::time_point& processStart() {
    static const Steady::time_point start = Steady::now();
    return start;
}
// Taken during static initialisation so "since start" means since the process began.
[[maybe_unused]] const auto& kStartAnchor = processStart();

std::function<int64_t()>& fakeCounter() {
    static std::function<int64_t()> fake;
    return fake;
}

bool g_quitting = false;

}  // namespace

int64_t QueryCounter() {
    if (fakeCounter()) return fakeCounter()();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}

int64_t CounterFrequency() { return 1'000'000'000; }

uint32_t TickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - processStart()).count();
    return static_cast<uint32_t>(ms);
}

double SecondsSinceMidnight() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

double SecondsSinceStart() {
    return std::chrono::duration<double>(Steady::now() - processStart()).count();
}

double SteadySeconds() { return std::chrono::duration<double>(Steady::now().time_since_epoch()).count(); }

Steady::time_point SteadyTimeAt(double seconds) {
    return Steady::time_point(std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds)));
}

bool InputPending() {
    // Asking costs a system call, and the player asks many times a step, so
    // the answer is looked up at most every half millisecond: input still
    // gets handled within that time.
    if (!QCoreApplication::instance()) return false;
    static Steady::time_point lastAsked{};
    const Steady::time_point now = Steady::now();
    if (now - lastAsked < std::chrono::microseconds(500)) return false;
    lastAsked = now;
    // Qt on Linux normally runs its event loop on GLib's default context,
    // where the window system's event source reports queued events before
    // they are dispatched: the closest thing to asking for waiting input.
    // Qt's own dispatcher (QT_NO_GLIB=1, or a build without GLib) has no such
    // question: it is asked by a pass that dispatches without waiting, so
    // every look-up answers yes and the pump finds out.
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib")) return true;
    return g_main_context_pending(nullptr) != FALSE;
}

void PumpMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void UsePreciseSleeps() {
    static const bool done = [] {
        prctl(PR_SET_TIMERSLACK, 10'000UL);  // 10 microseconds
        return true;
    }();
    (void)done;
}

bool Quitting() { return g_quitting; }
void SetQuitting(bool quitting) { g_quitting = quitting; }

void SetFakeCounter(std::function<int64_t()> counter) { fakeCounter() = std::move(counter); }

}  // namespace zl::clock
