#pragma once
// The grids are parts of the main window, one object for the whole process:
// it is loaded once, with its MIDI output on a logging device, and each test
// puts back what it depends on (an empty score, track 0 current, the view,
// the edit modes, the option boxes) and empties the log.
#include "support/midi_log.h"
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "windows/tools/form3.h"

namespace zl::testing {

class GridWindowTest : public ::testing::Test {
protected:
    static QString& LogPath() {
        static QTemporaryDir dir;
        static QString path = dir.filePath("midi.log");
        return path;
    }

    void SetUp() override {
        SetEndProgramHandler([] {});
        if (!ui::IsLoaded<Form1>()) {
            settings::SaveSetting("Form3", "False");
            for (const char* key : {"Line_Height", "Beats per measure", "NumNotes", "Percussion"})
                settings::DeleteSetting(key);
            UseMidiLog(LogPath(), "2");
            form1();
            form1().MovePx(0, 0, 1000, 700);
        }
        Form1& w = form1();
        SharedState& s = Shared();
        MainWindowFields& m = s.Main;
        s.Run.ScorePlaying = 0;
        if (w.Check4) w.Check4->SetValue(0);
        if (w.Check1) w.Check1->SetValue(0);
        w.ClearAll();
        s.Run.RightClickMode = 0;
        m.EditMode = 0;
        w.TrackSel_Click(0);
        for (int t = 0; t <= 12; ++t) {
            if (ui::CheckBox* b = form3().TrackHide(t)) b->SetValue(0);
            if (ui::CheckBox* b = form3().Ch(t)) b->SetValue(0);
            if (ui::CheckBox* b = form3().Chkstrum(t)) b->SetValue(0);
        }
        s.Score.TrackDrawn.fill(0);
        s.Score.TrackDrawn.set(0, -1);
        s.Run.LineHeight = 8;
        s.Score.MeasureBeats = 4;
        view(0, 42);
        m.DragLastColumn = 0;
        m.MouseRow = 0;
        m.GridPressed = 0;
        clearMidiLog();
    }

    // Puts the view at a first column and row, as the scroll bars would.
    void view(int firstColumn, int firstRow) {
        MainWindowFields& m = Shared().Main;
        m.FirstVisibleColumn = static_cast<int16_t>(firstColumn);
        m.LastVisibleColumn = static_cast<int16_t>(firstColumn + m.VisibleColumns);
        m.FirstVisibleRow = static_cast<int16_t>(firstRow);
        m.LastVisibleRow = static_cast<int16_t>(firstRow + m.VisibleRows);
    }

    // The logged MIDI calls without their time stamps ("short 90 45 7F").
    static QStringList midiCalls() { return zl::testing::MidiLogCalls(LogPath()); }
    static void clearMidiLog() { zl::testing::ClearMidiLog(LogPath()); }

    static QRgb gridPixel(int x, int y) { return form1().MusicBox->Surface().pixel(x, y); }
    static QRgb beatPixel(int x, int y) { return form1().Beatbox->Surface().pixel(x, y); }
    static QRgb trackColour(int t) { return ui::FromVbColor(static_cast<int32_t>(Shared().Main.TrackColor.get(t))).rgb(); }

    // Within 2 of the wanted colour on every channel.
    static ::testing::AssertionResult Near(QRgb got, QRgb want) {
        const bool ok = std::abs(qRed(got) - qRed(want)) <= 2 && std::abs(qGreen(got) - qGreen(want)) <= 2 &&
                        std::abs(qBlue(got) - qBlue(want)) <= 2;
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << qRed(got) << "," << qGreen(got) << "," << qBlue(got)
                                             << " want " << qRed(want) << "," << qGreen(want) << "," << qBlue(want);
    }

    // Writes a note of `row` on `track` from column `from` to `to`.
    static void note(int track, int from, int to, int row, int instrument = 0) {
        SharedState& s = Shared();
        s.Score.NoteArray.set(track, from, row);
        s.Score.InstrumentArray.set(track, from, instrument);
        for (int c = from + 1; c <= to; ++c) {
            s.Score.NoteArray.set(track, c, row + 1000);
            s.Score.InstrumentArray.set(track, c, instrument);
        }
    }
};

}  // namespace zl::testing
