// Step timing of the player: a 13-track score at tempo 400 (0.0345 s a step)
// played on a logging MIDI device. From the log's time stamps each column's
// messages form one group; a step should start one step length after the
// previous step's own work ended (the wait is measured from there):
//
//   offset_p50_ms, offset_p99_ms  how late each step's first message went out
//                                 against the end of its wait as scheduled
//                                 (wait start + step length; target p99 <= 0.5 ms)
//   work_p50_ms, work_max_ms      a step's own work: from the end of its wait
//                                 to the start of the next wait (target <= 0.2 ms)
//   cpu_percent                   process CPU time over the play's wall time
//                                 (target while waiting: under 5 % of a core)
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

#include "bench/support/bench_app.h"
#include "platform/midi/midi_out.h"
#include "core/score/shared_state.h"

namespace {

using namespace zl;

constexpr int kColumns = 120;

QString g_logPath;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto sec = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

// Every track changes its note in every column, so each step sends a note-off
// and a note-on with its four controllers on all 13 tracks.
void fillScore(SharedState& s) {
    form1().ClearAll();
    for (int t = 0; t < kTrackCount; ++t)
        for (int c = 0; c < kColumns; ++c) {
            s.Score.NoteArray.set(t, c, 40 + (c + t) % 24);
            s.Score.InstrumentArray.set(t, c, t < 8 ? t * 3 : 128 + t);
        }
}

std::vector<double> readTimes() {
    QFile f(g_logPath);
    std::vector<double> times;
    if (!f.open(QIODevice::ReadOnly)) return times;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.contains(" short ")) times.push_back(line.left(line.indexOf(' ')).toDouble());
    return times;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

void BM_PlayerStepTiming(benchmark::State& state) {
    SharedState& s = Shared();
    form1();
    fillScore(s);
    s.Score.Tempo = 400;
    s.Run.LoopPlayback = 0;
    std::vector<double> offsets, work;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        QFile::resize(g_logPath, 0);
        std::vector<std::pair<double, double>> waits;
        SetPlayerStepObserver([&](double started, double ended) { waits.push_back({started, ended}); });
        const double cpu0 = cpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        form1().PlayAndStop_Click(0);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu = cpuSeconds() - cpu0;

        SetPlayerStepObserver(nullptr);

        // The first message after each wait, against the wait's scheduled end.
        const std::vector<double> times = readTimes();
        const double step = s.Run.StepSeconds;
        size_t next = 0;
        for (size_t k = 0; k < waits.size(); ++k) {
            const auto [started, ended] = waits[k];
            while (next < times.size() && times[next] < ended) ++next;
            const bool sent = next < times.size() && (k + 1 >= waits.size() || times[next] < waits[k + 1].first);
            if (sent) offsets.push_back((times[next] - (started + step)) * 1000.0);
            if (k + 1 < waits.size()) work.push_back((waits[k + 1].first - ended) * 1000.0);
        }
    }
    state.counters["steps"] = static_cast<double>(offsets.size());
    state.counters["offset_p50_ms"] = percentile(offsets, 0.5);
    state.counters["offset_p99_ms"] = percentile(offsets, 0.99);
    state.counters["work_p50_ms"] = percentile(work, 0.5);
    state.counters["work_max_ms"] = percentile(work, 1.0);
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
}
BENCHMARK(BM_PlayerStepTiming)->Iterations(1)->Unit(benchmark::kMillisecond);

// The two halves of a step's work, alone: the column's messages, and the
// marker with the event pump.
void BM_PlayNotes(benchmark::State& state) {
    SharedState& s = Shared();
    form1();
    fillScore(s);
    for (auto _ : state) {
        s.Main.PlayColumn = static_cast<int16_t>((s.Main.PlayColumn + 1) % kColumns);
        form1().PlayNotes();
    }
}
BENCHMARK(BM_PlayNotes)->Unit(benchmark::kMicrosecond);

void BM_AdvancePlayPosition(benchmark::State& state) {
    SharedState& s = Shared();
    form1();
    fillScore(s);
    s.Run.ShowPlayPosition = -1;
    s.Score.UsedColumns = kColumns;
    s.Run.ScorePlaying = -1;
    for (auto _ : state) {
        if (s.Main.PlayColumn >= s.Main.VisibleColumns) s.Main.PlayColumn = 0;
        form1().AdvancePlayPosition();
    }
    s.Run.ScorePlaying = 0;
}
BENCHMARK(BM_AdvancePlayPosition)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir logDir;
    g_logPath = logDir.filePath("midi.log");
    return zl::bench::RunInApp(argc, argv, g_logPath.toLocal8Bit().constData());
}
