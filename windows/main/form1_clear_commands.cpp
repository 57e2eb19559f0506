// The clear commands of the main window, and the default instrument that a
// track selection gives the track and its selected notes.
#include <chrono>
#include <thread>

#include "platform/system/clock.h"
#include "windows/main/form1.h"
#include "core/playback/player.h"
#include "core/score/shared_state.h"
#include "core/base/scope_restore.h"
#include "core/base/stopwatch.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

enum class ClearKind { All, Effects };

void resetEffects(SharedState& s, ClearKind kind) {
    for (int t = 0; t <= 12; ++t) {
        s.Score.TrackUsed.set(t, 0);
        s.Score.VolumeArray.fillRow(t, kDefaultVelocity);
        s.Score.ModulationArray.fillRow(t, kDefaultModulation);
        s.Score.PanArray.fillRow(t, kCentrePan);
        s.Score.ReverbArray.fillRow(t, kDefaultReverb);
        s.Score.ChorusArray.fillRow(t, kDefaultChorus);
        if (kind == ClearKind::Effects) s.Score.InstrumentArray.fillRow(t, s.Run.CurrentInstrument);
    }
}

// The Setup toolbar goes back to track 0, no chords or strums, its first page
// and tempo 100 — only while it is shown.
void resetSetupToolbar(SharedState& s) {
    Form3* setup = form3IfCreated();
    if (!setup || s.ToolWindowFlags.SetupToolbarOpen != -1) return;
    setup->ResetForClearedScore();
    s.Score.Tempo = 100;
    // The tempo label shows the tempo in force (its change handler sets the
    // same tempo again).
    setup->TempoLabel->SetCaption(QString::number(s.Score.Tempo));
}

}  // namespace

// ClearAll and ClearEffects differ only in what happens to the notes (gone,
// or kept with the current instrument) and in resetting the sliders.
void Form1::ClearScore(bool keepNotes) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    // Command-bar clicks that arrive while this pumps input are dropped.
    ScopedValue<int16_t> busy(m.Busy, -1);
    s.Run.SelectionStart = -1;
    s.Run.SelectionEnd = -1;
    m.InsertPosition = 0;
    if (keepNotes) ClearPolies();
    else ClearNoteArrays(s.Score);
    s.Score.TracksInUse = 1;
    s.Score.ChordTracksInUse = 0;
    resetEffects(s, keepNotes ? ClearKind::Effects : ClearKind::All);
    // A play running meanwhile stops sounding the old score now, before the
    // Setup toolbar's track selection below sounds its test note.
    player::PlayCleared();
    resetSetupToolbar(s);
    m.NoteTrackArgument = 0;
    m.CurrentTrackColor = m.TrackColor.get(0);
    m.InsertPosition = 0;
    {
        // The view moves back without a redraw; both grids are drawn below.
        ScopedValue<int16_t> quietScroll(m.SuppressScrollRedraw, -1);
        HScroll1->SetValue(HScroll1->Min());
    }
    DrawNoteArray();
    DrawBeatArray();
    if (!keepNotes) ResetAll();
    s.Score.TracksInUse = 1;
    s.Score.ChordTracksInUse = 0;
}

void Form1::ClearAll() { ClearScore(false); }

void Form1::ClearEffects() { ClearScore(true); }

void Form1::ClearPolies() {
    // Rows 1..13: the marks of tracks 0..12; row 0 and rows 14, 15 stay.
    for (int r = 1; r <= 13; ++r) Shared().Score.ChordArray.fillRow(r, 0);
}

void Form1::Command9_Click() {
    SharedState& s = Shared();
    const int16_t t = s.Run.CurrentTrack;
    if (t < 0 || t > 12) return;
    const int16_t k = t <= 7 ? s.Run.CurrentInstrument : s.Run.CurrentDrumSound;
    if (s.Run.SelectionStart > -1) {
        for (int c = s.Run.SelectionStart; c <= s.Run.SelectionEnd; ++c)
            if (s.Score.NoteArray.get(t, c) != kEmptyNote) s.Score.InstrumentArray.set(t, c, k);
    }
    s.Score.TrackInstrument.set(t, k);
    s.Main.NoteTrackArgument = t;
    ChangeInstrument(s.Score.TrackInstrument.get(t), t);

    // While the window changes its own state (start-up, clearing, opening) a
    // track selection lets the user hear the track's sound.
    if (s.Main.Busy != -1) return;
    const uint32_t start = clock::TickCount();
    StartNote(67, t);
    while (clock::TickCount() - start < 250 && !clock::Quitting()) {
        PumpMessagesIfInput();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // no need to hold a core for it
    }
    StopNote(67, t);
}

}  // namespace zl
