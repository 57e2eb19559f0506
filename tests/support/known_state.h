#pragma once
// Puts the process back as it stood when the test program started, so that a
// test depends only on its own fixture. Each test program compiles in the
// parts its library has: the windows (ZL_TEST_WINDOWS), any window of the
// control kit (ZL_TEST_WIDGETS) and the program's shared state
// (ZL_TEST_SHARED_STATE). The settings and the MIDI output exist everywhere.
#include <QFile>
#include <cstdlib>
#include <utility>

#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"

#ifdef ZL_TEST_WIDGETS
#include <QCursor>

#include "platform/ui/form.h"
#include "platform/ui/form_registry.h"
#endif
#ifdef ZL_TEST_WINDOWS
#include "support/play_probe.h"
#include "windows/main/form1.h"
#endif
#ifdef ZL_TEST_SHARED_STATE
#include "core/score/shared_state.h"
#endif

namespace zl::testing {

#ifdef ZL_TEST_WIDGETS
// Unloads every loaded window. An unload may touch another window and load
// it again (the main window's unload closes the tool windows through their
// own handlers), so this goes round until nothing is loaded.
inline void UnloadAllWindows() {
#ifdef ZL_TEST_WINDOWS
    // Unloading the main window ends the program; a test program goes on.
    SetEndProgramHandler([] {});
    if (ui::IsLoaded<Form1>()) form1().Unload();
#endif
    for (int round = 0; round < 3; ++round) {
        const std::vector<ui::Form*> loaded = ui::LoadedForms();
        if (loaded.empty()) return;
        for (auto it = loaded.rbegin(); it != loaded.rend(); ++it) (*it)->Unload();
    }
}
#endif

#ifdef ZL_TEST_SHARED_STATE
// A fresh shared state, as at the program's start. The stopwatch stays: its
// slots are the clock's calibration and the handles windows took at load.
inline void ResetSharedState() {
    SharedState& s = Shared();
    if (s.MidiOutHandle != 0) winmm::midiOutClose(s.MidiOutHandle);
    StopWatchState stopWatch = std::move(s.StopWatch);
    s = SharedState{};
    s.StopWatch = std::move(stopWatch);
}
#endif

// No stored settings at all: neither in the file nor in the store's memory.
// The memory goes without a write, or the last test's unwritten changes (the
// windows' unload-time places, say) would come back as a new file.
inline void ClearSettings() {
    const QString path = settings::StoreFilePath();
    settings::DiscardStore();
    QFile::remove(path);
}

// The system's own MIDI outputs, as when no test pointed them at a log.
inline void RestoreMidiOutputs() {
    if (!getenv("ZEMBRIO_MIDI_LOG") && !getenv("ZEMBRIO_MIDI_DEVICES")) return;
    unsetenv("ZEMBRIO_MIDI_LOG");
    unsetenv("ZEMBRIO_MIDI_DEVICES");
    winmm::ResetMidiOutForTesting();
}

inline void RestoreStartState() {
#ifdef ZL_TEST_WINDOWS
    DropPendingPlayProbes();
#endif
#ifdef ZL_TEST_WIDGETS
    UnloadAllWindows();
    // No window active, and nothing of the last test's activations still on
    // its way: a test that activates a window and waits until the toolkit
    // reports it active would otherwise find a window of the last test still
    // reported active, go on at once, and meet that activation later, in
    // the middle of what it tests (a play that a press started, stopped by
    // the main window's activation).
    ui::ForgetActivation();
    // The pointer rests where no window lies: a command bar's icon takes the
    // pointer's arrival as a move, and the last test's pointer left over one
    // would show a button no move asked for.
    QCursor::setPos(QPoint(-10000, -10000));
#endif
#ifdef ZL_TEST_SHARED_STATE
    ResetSharedState();
#endif
    ClearSettings();
    RestoreMidiOutputs();
}

}  // namespace zl::testing
