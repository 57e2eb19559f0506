#pragma once
// The main window reads and writes settings and opens the MIDI output: a
// benchmark that loads it keeps both away from the user's own, on the
// offscreen platform, with logging MIDI devices writing to `midiLog`.
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/ui/window_system.h"
#include "windows/main/form1.h"

namespace zl::bench {

// Settings and data folders in `home`, one logging MIDI device writing to
// `midiLog`, and the offscreen platform unless another is asked for.
inline void UseScratchHome(const QTemporaryDir& home, const char* midiLog = "/dev/null") {
    const QByteArray base = home.path().toLocal8Bit();
    setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (base + "/run").constData(), 1);
    setenv("ZEMBRIO_MIDI_LOG", midiLog, 1);
    setenv("ZEMBRIO_MIDI_DEVICES", "1", 1);
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

inline int RunInApp(int argc, char** argv, const char* midiLog = "/dev/null") {
    QTemporaryDir home;
    UseScratchHome(home, midiLog);
    ui::PrepareWindowSystem();
    QApplication app(argc, argv);
    SetEndProgramHandler([] {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace zl::bench
