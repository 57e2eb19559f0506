#pragma once
// A timer: raises TimerEvent every Interval milliseconds while Enabled and
// Interval > 0. Setting either restarts the count.
#include <QObject>
#include <QTimer>
#include <functional>

namespace zl::ui {

class Timer : public QObject {
public:
    explicit Timer(QObject* parent = nullptr);

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    std::function<void()> TimerEvent;

private:
    void Restart();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

}  // namespace zl::ui
