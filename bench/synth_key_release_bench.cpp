// How soon a computer key's release silences its note on the synthesizer,
// from outside: on a real X display (run it under Xvfb), keys are held and
// let go through the XTest extension, as a player's fingers would, while
// the window handles them in its event loop; the MIDI log gives the time of
// each note-off against the time the release was sent.
//
// Each hold lasts long enough for the keyboard's auto-repeat to start. The
// report gives the note-ons and note-offs per hold (one each when the repeat
// is told from a release), the release to note-off latency (p50, p99, max),
// and how many of a run of quick taps of one key sounded.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
//     bench_synth_key_release_bench [--holds N] [--hold-ms MS] [--taps N]
//     [--tap-ms MS] [--refuse [--grace MS]]
//
// --refuse turns the server's detectable auto-repeat off again after the
// window asked for it, so the window works as on a server that refuses it:
// repeats come as release and press pairs and the window's release grace
// (or the one given) decides.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/support/bench_app.h"
#include "bench/support/bench_args.h"
#include "platform/system/clock.h"
#include "platform/ui/key_repeat.h"
#include "platform/ui/window_system.h"
#include "windows/main/form1.h"
#include "windows/synth/frmsynth.h"

// After Qt (the X11 headers define macros Qt's names collide with).
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using zl::bench::ArgValue;
using zl::bench::HasArg;
using zl::bench::Percentile;

// Runs the event loop for `ms` milliseconds.
void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct LogLine {
    double at;
    bool on;
    int note;
};

std::vector<LogLine> ReadNotes(const QString& path) {
    std::vector<LogLine> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 5 || parts[1] != "short") continue;
        const int status = parts[2].toInt(nullptr, 16);
        if ((status & 0xF0) != 0x90 && (status & 0xF0) != 0x80) continue;
        out.push_back({parts[0].toDouble(), (status & 0xF0) == 0x90, parts[3].toInt(nullptr, 16)});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zl;
    const int holds = ArgValue(argc, argv, "--holds", 20);
    const int holdMs = ArgValue(argc, argv, "--hold-ms", 1200);
    const int taps = ArgValue(argc, argv, "--taps", 30);
    const int tapMs = ArgValue(argc, argv, "--tap-ms", 10);
    const bool refuse = HasArg(argc, argv, "--refuse");

    QTemporaryDir home;
    const QString log = home.filePath("midi.log");
    bench::UseScratchHome(home, log.toLocal8Bit().constData());
    ui::PrepareWindowSystem();
    QApplication app(argc, argv);
    SetEndProgramHandler([] {});
    clock::UsePreciseSleeps();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::fprintf(stderr, "needs an X display: run it under xvfb-run with QT_QPA_PLATFORM=xcb\n");
        return 2;
    }
    Display* fingers = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!fingers || !XTestQueryExtension(fingers, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "the display offers no XTest extension\n");
        return 2;
    }

    FrmSynth& w = frmsynth();
    w.Show();
    w.activateWindow();
    for (int i = 0; i < 100 && !w.isActiveWindow(); ++i) RunFor(20);
    XSetInputFocus(fingers, static_cast<Window>(w.winId()), RevertToParent, CurrentTime);
    XSync(fingers, False);
    RunFor(300);
    const bool detectable = ui::DetectableKeyRepeat();
    if (refuse) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Bool supported = False;
        XkbSetDetectableAutoRepeat(x11->display(), False, &supported);
        w.KeyReleaseGraceMs = ArgValue(argc, argv, "--grace", FrmSynth::kRefusedRepeatGraceMs);
    }
    QFile::resize(log, 0);

    const KeyCode z = XKeysymToKeycode(fingers, XK_z);
    const KeyCode x = XKeysymToKeycode(fingers, XK_x);
    auto key = [&](KeyCode code, bool down) {
        XTestFakeKeyEvent(fingers, code, down ? True : False, CurrentTime);
        XFlush(fingers);
        return clock::SecondsSinceStart();
    };

    // Holds: z, z, ..., every fourth on x; each long enough to repeat.
    std::vector<double> pressAt, releaseAt;
    std::vector<int> noteOf;
    for (int i = 0; i < holds; ++i) {
        const bool onX = i % 4 == 3;
        pressAt.push_back(key(onX ? x : z, true));
        noteOf.push_back(onX ? 0x26 : 0x24);
        RunFor(holdMs);
        releaseAt.push_back(key(onX ? x : z, false));
        RunFor(200);
    }
    const double tapsFrom = clock::SecondsSinceStart();
    for (int i = 0; i < taps; ++i) {
        key(z, true);
        RunFor(std::max(1, tapMs / 2));
        key(z, false);
        RunFor(std::max(1, tapMs - tapMs / 2));
    }
    RunFor(300);
    const double end = clock::SecondsSinceStart();

    const std::vector<LogLine> notes = ReadNotes(log);
    int clean = 0;
    std::vector<double> latencyMs;
    int maxOns = 0;
    for (int i = 0; i < holds; ++i) {
        const double from = pressAt[i];
        const double to = i + 1 < holds ? pressAt[i + 1] : tapsFrom;
        int ons = 0, offs = 0;
        double firstOff = -1;
        for (const LogLine& n : notes) {
            if (n.at < from || n.at >= to || n.note != noteOf[i]) continue;
            if (n.on) {
                ++ons;
            } else {
                ++offs;
                if (firstOff < 0 && n.at >= releaseAt[i]) firstOff = n.at;
            }
        }
        maxOns = std::max(maxOns, ons);
        if (ons == 1 && offs == 1) ++clean;
        if (firstOff >= 0) latencyMs.push_back((firstOff - releaseAt[i]) * 1000.0);
    }
    int tapOns = 0;
    for (const LogLine& n : notes)
        if (n.on && n.at >= tapsFrom && n.at < end) ++tapOns;

    std::printf("detectable auto-repeat: %s%s; release grace %d ms\n", detectable ? "granted" : "refused",
                refuse ? " (turned off again by --refuse)" : "", w.KeyReleaseGraceMs);
    std::printf("holds of %d ms: %d of %d with exactly one note-on and one note-off (most note-ons in one hold: %d)\n",
                holdMs, clean, holds, maxOns);
    std::printf("release to note-off: p50 %.3f ms, p99 %.3f ms, max %.3f ms (%zu releases)\n",
                Percentile(latencyMs, 50), Percentile(latencyMs, 99), Percentile(latencyMs, 100), latencyMs.size());
    std::printf("taps %d ms apart: %d of %d sounded\n", tapMs, tapOns, taps);
    XCloseDisplay(fingers);
    return 0;
}
