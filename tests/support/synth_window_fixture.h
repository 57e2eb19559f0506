#pragma once
// The synthesizer window's test fixture: a clean settings slate for what the
// window reads at load, the MIDI output logging to a file of the test's own,
// and the window unloaded before and after each test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

#include "core/score/shared_state.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "support/midi_log.h"
#include "windows/main/form1.h"
#include "windows/synth/frmsynth.h"

namespace zl::testing {

// A key event as the window meets it: at the control that has the keyboard
// focus, when one of the window's controls has it (the window previews it
// there), else at the window itself.
inline void SendKey(FrmSynth& w, QEvent::Type type, int qtKey, const QString& text, bool autoRepeat = false) {
    QKeyEvent e(type, qtKey, Qt::NoModifier, text, autoRepeat);
    QWidget* focus = QApplication::focusWidget();
    QApplication::sendEvent(focus && focus->window() == &w ? focus : static_cast<QWidget*>(&w), &e);
}

class SynthWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEndProgramHandler([] {});
        unloadAll();
        for (const char* key : {"Devices", "Volume", "Intrumentval", "Inst Name", "keyfile", "formS left",
                                "formS top", "formS width", "formS Height"})
            settings::DeleteSetting(key);
        SharedState& s = Shared();
        s.Run.CurrentInstrumentName.clear();
        s.SynthChannel = 0;
        s.Transpose = 0;
        log_ = dir_.filePath("midi.log");
        UseMidiLog(log_, "2");
    }
    void TearDown() override {
        unloadAll();
        StopMidiLog();
    }
    static void unloadAll() {
        if (ui::IsLoaded<FrmSynth>()) frmsynth().Unload();
        if (ui::IsLoaded<Form1>()) form1().Unload();
    }
    // The synthesizer, shown, with key-ups taking effect at once (the
    // release grace has its own test) and an empty log.
    FrmSynth& shown() {
        FrmSynth& w = frmsynth();
        w.Show(ui::kModeless, nullptr);
        w.KeyReleaseGraceMs = 0;
        ClearMidiLog(log_);
        return w;
    }
    QStringList calls() const { return MidiLogCalls(log_); }
    // The note-ons and note-offs logged so far.
    QStringList notes() const {
        QStringList out;
        for (const QString& c : MidiLogCalls(log_))
            if (c.startsWith("short 9") || c.startsWith("short 8")) out << c;
        return out;
    }

    // The notes a note-on started that no note-off or reset has ended since,
    // as "channel note" in hexadecimal.
    QStringList stillSounding() const {
        QStringList sounding;
        for (const QString& c : calls()) {
            if (c == "reset") sounding.clear();
            const QStringList f = c.split(' ');
            if (f.size() != 4 || f[0] != "short") continue;
            const QString note = f[1].right(1) + ' ' + f[2];
            if (f[1].startsWith('9') && f[3] != "00") {
                if (!sounding.contains(note)) sounding << note;
            } else if (f[1].startsWith('8') || f[1].startsWith('9')) {
                sounding.removeAll(note);
            }
        }
        return sounding;
    }

    QTemporaryDir dir_;
    QString log_;
};

}  // namespace zl::testing
