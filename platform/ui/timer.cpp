/*
 * Wraps a precise QTimer that runs only while enabled with a positive interval. Each setter stores
 * its value and then calls Restart, which stops the timer and starts it again only when both
 * conditions hold.
 */
#include "platform/ui/timer.h"

namespace zl::ui {

Timer::Timer(QObject* parent) : QObject(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (TimerEvent) TimerEvent();
    });
}

void Timer::SetInterval(int ms) {
    // A negative interval is clamped to 0, and Restart treats 0 as stopped.
    interval_ = ms < 0 ? 0 : ms;
    Restart();
}

void Timer::SetEnabled(bool on) {
    enabled_ = on;
    Restart();
}

void Timer::Restart() {
    timer_.stop();
    if (enabled_ && interval_ > 0) timer_.start(interval_);
}

}  // namespace zl::ui
