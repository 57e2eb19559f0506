// How close the metronome's beats come to their grid on the real clock: the
// metronome runs at 120 beats per minute for 60 seconds on its own poll
// timer (polls at most 25 ms apart) inside an event loop, as on the
// synthesizer window, and every beat's time is taken from an independent
// steady clock.
//
// Reports the lateness of each beat against its grid time (start + n x
// interval): p50, p99 and the largest; the drift (how much later the last
// tenth of the beats come than the first tenth, and the slope of a line
// fitted through all of them); and any beat that was missed.
//
//   bench_metronome_bench [--seconds S] [--bpm B]
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/synth/metronome.h"
#include "platform/clock.h"

namespace {

using Steady = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(p / 100.0 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

double Mean(const std::vector<double>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += v[i];
    return to > from ? sum / static_cast<double>(to - from) : 0;
}

// Least-squares slope of y over x.
double Slope(const std::vector<double>& x, const std::vector<double>& y) {
    const size_t n = x.size();
    if (n < 2) return 0;
    const double mx = Mean(x, 0, n), my = Mean(y, 0, n);
    double num = 0, den = 0;
    for (size_t i = 0; i < n; ++i) {
        num += (x[i] - mx) * (y[i] - my);
        den += (x[i] - mx) * (x[i] - mx);
    }
    return den > 0 ? num / den : 0;
}

int ArgValue(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = ArgValue(argc, argv, "--seconds", 60);
    const int bpm = ArgValue(argc, argv, "--bpm", 120);
    zl::clock::UsePreciseSleeps();

    zl::metro::Metronome metronome;
    metronome.SetBeatsPerMinute(bpm);
    const double interval = 60.0 / bpm;
    Steady::time_point start;
    std::vector<double> gridTimes, lateMs;
    int64_t missed = 0, expectedIndex = 1;
    metronome.onBeat = [&](int32_t) {
        const double at = std::chrono::duration<double>(Steady::now() - start).count();
        const int64_t index = metronome.Rule().LastBeatIndex();
        missed += index - expectedIndex;
        expectedIndex = index + 1;
        const double grid = interval * static_cast<double>(index);
        gridTimes.push_back(grid);
        lateMs.push_back((at - grid) * 1000.0);
    };

    QTimer::singleShot(0, [&] {
        start = Steady::now();
        metronome.StartMetronome();
    });
    // A precise timer: a coarse one may end the run up to 5 % early.
    QTimer::singleShot(seconds * 1000 + 100, Qt::PreciseTimer, [&] {
        metronome.StopMetronome();
        app.quit();
    });
    app.exec();

    const size_t n = lateMs.size();
    const size_t tenth = std::max<size_t>(1, n / 10);
    std::printf("metronome at %d bpm for %d s: %zu beats (grid %.0f), %lld missed\n", bpm, seconds, n,
                std::floor(seconds / interval), static_cast<long long>(missed));
    std::printf("lateness against the grid: p50 %.3f ms, p99 %.3f ms, max %.3f ms, min %.3f ms\n",
                Percentile(lateMs, 50), Percentile(lateMs, 99), Percentile(lateMs, 100), Percentile(lateMs, 0));
    std::printf("drift: last tenth %.3f ms later than the first tenth; fitted %.4f ms per minute\n",
                Mean(lateMs, n - tenth, n) - Mean(lateMs, 0, tenth), Slope(gridTimes, lateMs) * 60.0);
    return 0;
}
