#pragma once
// The main window is one object for the whole process, so each test starts
// from a fresh load: it unloads the window (and with it every other window),
// puts the settings and the MIDI devices in a known state and loads again.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

#include "platform/files/data_folder.h"
#include "platform/midi/midi_out.h"
#include "support/midi_log.h"
#include "support/qt_printers.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "windows/main/form1.h"
#include "windows/tools/form5.h"
#include "core/score/shared_state.h"

namespace zl::testing {

// True when `wanted` appears in `calls` in this order (other calls may stand
// between them).
inline bool InOrder(const QStringList& calls, const QStringList& wanted) {
    qsizetype next = 0;
    for (const QString& c : calls)
        if (next < wanted.size() && c == wanted[next]) ++next;
    return next == wanted.size();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEndProgramHandler([] {});
        dropSampleSongs();
        if (ui::IsLoaded<Form1>()) form1().Unload();
        for (const char* key : {"Devices", "form1 left", "form1 top", "form1 width", "form1 Height", "Form3",
                                "Line_Height", "Beats per measure", "Percussion", "NumNotes", "XPInterface"})
            settings::DeleteSetting(key);
        // The Setup toolbar would show itself; most tests do not need it.
        settings::SaveSetting("Form3", "False");
        useDevices("2");
    }
    void TearDown() override {
        dropSampleSongs();
        if (ui::IsLoaded<Form1>()) form1().Unload();
        StopMidiLog();
    }

    // Opening the tutorial writes the sample songs, and the main window's
    // unload waits 0.2 s after deleting each; a test that does not look at
    // them drops them at once.
    static void dropSampleSongs() { QDir(datafolder::ProgramFolder() + "/media").removeRecursively(); }

    void useDevices(const char* devices) {
        logPath_ = dir_.filePath("midi.log");
        QFile::remove(logPath_);
        UseMidiLog(logPath_, devices);
    }

    // The user moves to another of our windows and leaves it again, so that
    // the next activation of the main window counts as a new one. The other
    // window is shown for it (a hidden window takes no activation) and then
    // put away, so nothing else of the test sees it.
    static void activateAnotherOfOurWindows() {
        Form5& other = form5();
        other.ShowWithoutActivating();
        ui::NotifyWindowActivated(other);
        other.Hide();
    }

    // The logged MIDI calls without their time stamps.
    QStringList midiCalls() const { return MidiLogCalls(logPath_); }
    void clearMidiLog() const { ClearMidiLog(logPath_); }

    QTemporaryDir dir_;
    QString logPath_;
};

}  // namespace zl::testing
