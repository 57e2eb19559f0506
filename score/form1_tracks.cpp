// Track selection and the instrument and chord-type choices of the main window.
#include "score/form1.h"
#include "score/shared_state.h"
#include "toolwindows/form5.h"

namespace zl {

void Form1::TrackSel_Click(int Index) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (Index < 0 || Index > 12) return;
    s.CurrentTrack = static_cast<int16_t>(Index);
    s.TrackUsed.set(Index, -1);
    if (s.CurrentTrack < 8 && s.CurrentTrack > s.TracksInUse) s.TracksInUse = s.CurrentTrack;
    m.NoteTrackArgument = static_cast<int16_t>(Index);
    m.CurrentTrackColor = m.TrackColor.get(Index);
}

void Form1::Label8_Click(int /*Index*/) {}

void Form1::Combo1_Click() {}

void Form1::Combo5_Click() {}

void Form1::Combo3_Click() {
    // Whichever list was clicked, the chord type comes from the
    // note-properties window's list (which is created hidden when needed).
    const auto offsets = ChordListOffsets(form5().Combo3->ListIndex());
    if (offsets) Shared().ChordIntervals = {(*offsets)[0], (*offsets)[1], (*offsets)[2]};
}

void Form1::LayoutCommandButtons() {}

}  // namespace zl
