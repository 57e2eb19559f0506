// How close the metronome's clicks come to their grid on the real clock: the
// metronome runs at 120 beats per minute for 60 seconds on its own poll
// timer inside an event loop, as on the synthesizer window, raising each beat
// a lookahead before its grid time; each beat's click goes to a logging MIDI
// device due at that grid time, and its time is the time the output's
// delivery wrote it to the log (that is, delivered it to the device).
//
// Reports the lateness of each click against its grid time (start + n x
// interval): p50, p99 and the largest; the drift (how much later the last
// tenth of the beats come than the first tenth, and the slope of a line
// fitted through all of them); and any beat that was missed.
//
// With --keys the metronome is the synthesizer window's own, switched on
// with its "Metronome" box (lamps and click tone), while a player presses
// and releases keys through the window's key handlers the whole time: one
// key every --key-ms milliseconds, each held twice that long. --chords plays
// them as strummed chords (every key its Major chord, strum delay 10 ms), and
// the gaps between a strum's tones in the log are reported against the delay.
//
//   bench_metronome_bench [--seconds S] [--bpm B] [--keys [--key-ms MS] [--chords]]
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <iterator>
#include <memory>
#include <vector>

#include "bench/support/bench_app.h"
#include "bench/support/bench_args.h"
#include "core/base/delivery_lookahead.h"
#include "core/synth/metronome.h"
#include "platform/system/clock.h"
#include "platform/midi/midi_out.h"
#include "platform/ui/window_system.h"
#include "windows/main/form1.h"
#include "windows/synth/frmsynth.h"

namespace {

using zl::bench::ArgValue;
using zl::bench::HasArg;
using zl::bench::Percentile;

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

// A player on the synthesizer's computer keyboard: every `everyMs` the next
// key of a row goes down, and each goes up again 2 x `everyMs` later.
class Player {
public:
    Player(zl::FrmSynth& w, int everyMs) : w_(w), everyMs_(everyMs) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    }
    void Start() { timer_.start(everyMs_); }
    void Stop() { timer_.stop(); }
    int Presses() const { return presses_; }

private:
    static constexpr int kRow[] = {Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N, Qt::Key_M};
    static constexpr const char* kText[] = {"z", "x", "c", "v", "b", "n", "m"};

    void Send(QEvent::Type type, int i) {
        QKeyEvent e(type, kRow[i], Qt::NoModifier, QString::fromLatin1(kText[i]));
        // To the control that has the focus, as the keyboard's own events go.
        QWidget* focus = QApplication::focusWidget();
        QApplication::sendEvent(focus && focus->window() == &w_ ? focus : static_cast<QWidget*>(&w_), &e);
    }
    void Step() {
        const int i = next_;
        next_ = (next_ + 1) % static_cast<int>(std::size(kRow));
        Send(QEvent::KeyPress, i);
        ++presses_;
        QTimer::singleShot(2 * everyMs_, Qt::PreciseTimer, [this, i] { Send(QEvent::KeyRelease, i); });
    }

    zl::FrmSynth& w_;
    int everyMs_;
    QTimer timer_;
    int next_ = 0;
    int presses_ = 0;
};

struct LoggedNote {
    double at;  // seconds since the program started
    int status;
    int key;
};

// The note-ons (velocity above 0) in the MIDI log, in order.
std::vector<LoggedNote> NoteOns(const QString& path) {
    std::vector<LoggedNote> notes;
    std::ifstream in(path.toStdString());
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        double at = 0;
        std::string what, status, key, velocity;
        if (!(words >> at >> what >> status >> key >> velocity) || what != "short") continue;
        const int s = std::stoi(status, nullptr, 16);
        if ((s & 0xF0) == 0x90 && velocity != "00") notes.push_back({at, s, std::stoi(key, nullptr, 16)});
    }
    return notes;
}

// The gaps between the strummed tones of each press, minus the delay, in ms:
// a press sends its root and its highest tone at once, then the lower tones
// and the root again a delay apart. A press's tones are told from the next
// press's by a pause of more than three delays.
std::vector<double> StrumGapErrors(const std::vector<LoggedNote>& notes, int clickStatus, double delayMs) {
    std::vector<std::vector<double>> presses;
    double last = -1e9;
    for (const LoggedNote& n : notes) {
        if (n.status == clickStatus) continue;
        if ((n.at - last) * 1000.0 > 3 * delayMs) presses.emplace_back();
        presses.back().push_back(n.at);
        last = n.at;
    }
    std::vector<double> errors;
    for (const std::vector<double>& tones : presses)
        for (size_t i = 2; i < tones.size(); ++i) errors.push_back(std::fabs((tones[i] - tones[i - 1]) * 1000.0 - delayMs));
    return errors;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = ArgValue(argc, argv, "--seconds", 60);
    const int bpm = ArgValue(argc, argv, "--bpm", 120);
    const bool keys = HasArg(argc, argv, "--keys");
    QTemporaryDir home;
    const QString midiLog = home.filePath("midi.log");
    zl::bench::UseScratchHome(home, midiLog.toLocal8Bit().constData());
    zl::ui::PrepareWindowSystem();
    QApplication app(argc, argv);
    zl::SetEndProgramHandler([] {});
    zl::clock::UsePreciseSleeps();

    zl::metro::Metronome ownMetronome;
    zl::FrmSynth* synth = nullptr;
    std::unique_ptr<Player> player;
    if (keys) {
        synth = &zl::frmsynth();
        synth->Show();
        synth->txtValue->SetText(QString::number(bpm));
        synth->Check9->SetValue(1);
        if (HasArg(argc, argv, "--chords")) {
            synth->Check8->SetValue(1);
            synth->Text4->SetText("1");
            synth->Chkstrum->SetValue(1);
        }
        player = std::make_unique<Player>(*synth, ArgValue(argc, argv, "--key-ms", 150));
    }
    zl::metro::Metronome& metronome = synth ? synth->cMetronome1 : ownMetronome;
    metronome.SetBeatsPerMinute(bpm);
    const double interval = 60.0 / bpm;
    // Without the window the bench clicks itself, on channel 15 as the
    // window does, due at the beat's grid time.
    zl::winmm::HMIDIOUT output = 0;
    if (!synth) {
        zl::winmm::midiOutOpen(&output, 0);
        metronome.SetLookahead(zl::kDeliveryLookahead);
    }
    // The log's clock (seconds since the program started) against the
    // steady clock the metronome and the output's delivery run on.
    const double logClockOffset = zl::clock::SteadySeconds() - zl::clock::SecondsSinceStart();
    std::vector<double> gridTimes, dueInLog;
    int64_t missed = 0, expectedIndex = 1;
    // The window's own beat handling (lamps, click) runs after the time is taken.
    const std::function<void(int32_t)> windowBeat = metronome.onBeat;
    metronome.onBeat = [&](int32_t beat) {
        const int64_t index = metronome.Rule().LastBeatIndex();
        missed += index - expectedIndex;
        expectedIndex = index + 1;
        gridTimes.push_back(interval * static_cast<double>(index));
        const double due = std::chrono::duration<double>(metronome.LastBeatDue()).count();
        dueInLog.push_back(due - logClockOffset);
        if (windowBeat) {
            windowBeat(beat);
        } else {
            const auto at = std::chrono::steady_clock::time_point(metronome.LastBeatDue());
            zl::winmm::midiOutShortMsgAt(output, zl::winmm::PackShortMsg(0x9E, 60, 100), at);
            zl::winmm::midiOutShortMsgAt(output, zl::winmm::PackShortMsg(0x8E, 60, 0), at);
        }
    };

    QTimer::singleShot(0, [&] {
        if (synth) {
            synth->chkRunning->SetValue(1);  // the window's own switch starts it
            player->Start();
        } else {
            metronome.StartMetronome();
        }
    });
    // A precise timer: a coarse one may end the run up to 5 % early.
    QTimer::singleShot(seconds * 1000 + 100, Qt::PreciseTimer, [&] {
        if (player) player->Stop();
        metronome.StopMetronome();
        app.quit();
    });
    app.exec();
    // The last click is due a lookahead after it was raised.
    const QTime settle = QTime::currentTime().addMSecs(200);
    while (QTime::currentTime() < settle) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    const std::vector<LoggedNote> notes = NoteOns(midiLog);
    std::vector<double> lateMs;
    size_t click = 0;
    for (const LoggedNote& n : notes) {
        if (n.status != 0x9E) continue;
        if (click < dueInLog.size()) lateMs.push_back((n.at - dueInLog[click]) * 1000.0);
        ++click;
    }
    gridTimes.resize(std::min(gridTimes.size(), lateMs.size()));
    if (lateMs.empty()) {
        std::printf("no click reached the MIDI log\n");
        return 1;
    }

    const size_t n = lateMs.size();
    const size_t tenth = std::max<size_t>(1, n / 10);
    std::printf("metronome at %d bpm for %d s: %zu beats (grid %.0f), %lld missed\n", bpm, seconds, n,
                std::floor(seconds / interval), static_cast<long long>(missed));
    if (player)
        std::printf("while %d keys were pressed through the synthesizer window's key handlers%s\n",
                    player->Presses(), HasArg(argc, argv, "--chords") ? ", each a strummed chord" : "");
    if (HasArg(argc, argv, "--chords")) {
        const std::vector<double> gaps = StrumGapErrors(notes, 0x9E, 10.0);
        if (gaps.empty())
            std::printf("no strummed chord in the log (%zu note-ons)\n", notes.size());
        else
            std::printf("strum gaps (%zu) off the 10 ms delay: p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", gaps.size(),
                        Percentile(gaps, 50), Percentile(gaps, 99), Percentile(gaps, 100));
    }
    std::printf("click lateness against the grid, as delivered: p50 %.3f ms, p99 %.3f ms, max %.3f ms, min %.3f ms\n",
                Percentile(lateMs, 50), Percentile(lateMs, 99), Percentile(lateMs, 100), Percentile(lateMs, 0));
    std::printf("drift: last tenth %.3f ms later than the first tenth; fitted %.4f ms per minute\n",
                Mean(lateMs, n - tenth, n) - Mean(lateMs, 0, tenth), Slope(gridTimes, lateMs) * 60.0);
    return 0;
}
