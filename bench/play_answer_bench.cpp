// How quickly the window answers while the largest score plays: the full
// 32,766-column score with notes on all 13 tracks is opened and played from
// the start for a while (several page turns); meanwhile a probe thread posts
// an event to the window's thread every 10 to 30 ms, as input arrives, and
// the time from each post to its handling is the answer time. The play ends
// with a Stop that arrives the same way. Target: answer_max_ms <= 50.
//
//   answer_p50_ms, answer_p99_ms, answer_max_ms   post to handling
//   probes                                        events answered
//   step_work_max_ms   the longest step's own work (from the end of its wait
//                      to the start of the next), where input must wait
//   page_turns         page turns during the measured play
//
// For the window system's real drawing run it on a display, for example:
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
//     BUILD/bench/bench_play_answer_bench   (one command line)
// (without a display it draws on the offscreen platform).
#include <QApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "bench/support/bench_app.h"
#include "bench/support/full_score.h"
#include "core/playback/score_file_io.h"
#include "core/score/score_model.h"
#include "core/score/shared_state.h"
#include "platform/files/settings_store.h"
#include "windows/main/form1.h"

namespace {

using namespace zl;
using Clock = std::chrono::steady_clock;

const QEvent::Type kProbeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kStopEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct ProbeEvent : QEvent {
    explicit ProbeEvent(QEvent::Type type) : QEvent(type), posted(Clock::now()) {}
    Clock::time_point posted;
};

// Lives on the window's thread: records how long each probe waited, and
// stops the play on the stop event, as the Stop button would.
class AnswerProbe : public QObject {
public:
    std::vector<double> answersMs;

    bool event(QEvent* e) override {
        if (e->type() == kProbeEvent) {
            const auto waited = Clock::now() - static_cast<ProbeEvent*>(e)->posted;
            answersMs.push_back(std::chrono::duration<double, std::milli>(waited).count());
            return true;
        }
        if (e->type() == kStopEvent) {
            form1().PlayAndStop_Click(1);
            return true;
        }
        return QObject::event(e);
    }
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

struct PlayScene {
    QTemporaryDir dir;
    bool ready = false;

    PlayScene() {
        settings::SaveSetting("NumNotes", QString::number(kMaxSongLength));
        settings::SaveSetting("Form3", "False");
        const QString path = dir.filePath("full.sng");
        if (scorefile::ReplaceFile(path, bench::FullScoreFile())) return;
        Form1& w = form1();
        w.MovePx(0, 0, 1280, 800);
        w.OpenPoliFile(path);
        QApplication::processEvents();
        ready = Shared().Score.SongLength == kMaxSongLength;
    }
};

void BM_AnswerDuringFullScorePlay(benchmark::State& state) {
    static PlayScene scene;
    if (!scene.ready) {
        state.SkipWithError("the full score could not be opened");
        return;
    }
    SharedState& s = Shared();
    s.Run.LoopPlayback = 0;
    s.Run.ShowPlayPosition = -1;
    const auto playFor = std::chrono::seconds(state.range(0));
    AnswerProbe probe;
    std::vector<double> workMs;
    int pageTurns = 0;
    for (auto _ : state) {
        probe.answersMs.clear();
        workMs.clear();
        double lastWaitEnd = -1;
        int16_t lastFirst = s.Main.FirstVisibleColumn;
        pageTurns = 0;
        SetPlayerStepObserver([&](double started, double ended) {
            if (lastWaitEnd >= 0) workMs.push_back((started - lastWaitEnd) * 1000.0);
            lastWaitEnd = ended;
            if (s.Main.FirstVisibleColumn != lastFirst) ++pageTurns, lastFirst = s.Main.FirstVisibleColumn;
        });
        std::thread poster([&] {
            std::mt19937 rng(7);
            std::uniform_int_distribution<int> gapMs(10, 30);
            const auto end = Clock::now() + playFor;
            while (Clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(rng)));
                QCoreApplication::postEvent(&probe, new ProbeEvent(kProbeEvent));
            }
            QCoreApplication::postEvent(&probe, new ProbeEvent(kStopEvent));
        });
        form1().PlayAndStop_Click(0);
        poster.join();
        SetPlayerStepObserver(nullptr);
        QCoreApplication::sendPostedEvents(&probe);  // a probe posted after the play
    }
    state.counters["probes"] = static_cast<double>(probe.answersMs.size());
    state.counters["answer_p50_ms"] = percentile(probe.answersMs, 0.5);
    state.counters["answer_p99_ms"] = percentile(probe.answersMs, 0.99);
    state.counters["answer_max_ms"] = percentile(probe.answersMs, 1.0);
    state.counters["step_work_max_ms"] = percentile(workMs, 1.0);
    state.counters["page_turns"] = pageTurns;
}
BENCHMARK(BM_AnswerDuringFullScorePlay)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return zl::bench::RunInApp(argc, argv); }
