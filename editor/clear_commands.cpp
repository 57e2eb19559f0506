// The clear commands of the main window.
#include "score/form1.h"
#include "score/shared_state.h"

namespace zl {

// Resets the shared song to empty: no selection, insert point at the start, one track in use and
// no chord tracks.
void Form1::ClearAll() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    // Busy stays -1 for the whole reset and returns to 0 only after every row is refilled.
    m.Busy = -1;
    s.SelectionStart = -1;
    s.SelectionEnd = -1;
    m.InsertPosition = 0;
    ClearNoteArrays(s);
    s.TracksInUse = 1;
    s.ChordTracksInUse = 0;
    // Covers thirteen rows, 0 through 12 inclusive, each marked unused and refilled with default
    // controller values.
    for (int t = 0; t <= 12; ++t) {
        s.TrackUsed.set(t, 0);
        s.VolumeArray.fillRow(t, kDefaultVelocity);
        s.ModulationArray.fillRow(t, kDefaultModulation);
        s.PanArray.fillRow(t, kCentrePan);
        s.ReverbArray.fillRow(t, kDefaultReverb);
        s.ChorusArray.fillRow(t, kDefaultChorus);
    }
    m.Busy = 0;
}

}  // namespace zl
