// Chord marks along held notes: after the note strip or the chord strip
// has set a mark, the release spreads the mark of each chord-marked note of
// the current track in view over the note's held cells (through the chord
// strip's own paint) and rings each such cell on the melodic grid. The rings
// last until the grid is next redrawn.
#include "core/editing/chord_spread.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"

namespace zl {
namespace {

constexpr int kPaint = 1;
constexpr int kErase = 2;
constexpr int kLastMelodicTrack = kMelodicTrackCount - 1;
const QColor kMarkedRing(255, 0, 0);
const QColor kClearedRing(255, 255, 255);

// Rings a held cell on the melodic grid and hands its column to the chord
// strip with `button` (paint or erase).
void RingAndMark(Form1& w, const chordspread::HeldCell& cell, int button) {
    const SharedState& s = Shared();
    const MainWindowFields& m = s.Main;
    const auto place = chordspread::CircleOf(cell, m.FirstVisibleColumn, m.FirstVisibleRow, s.Run.LineHeight);
    w.MusicBox->Circle(place.centreX, place.centreY, chordspread::kCircleRadius,
                       button == kPaint ? kMarkedRing : kClearedRing);
    w.Pic3_MouseMove(button, 1, static_cast<float>(place.x), 1);
}

// Runs `f` for each held cell of the current track's chord-marked notes
// whose onsets lie between the column under x and the view's last column.
template <typename F>
void ForMarkedCellsFrom(double x, F f) {
    const SharedState& s = Shared();
    const auto start = chordspread::ScanStartColumn(x, s.Main.FirstVisibleColumn);
    if (!start) return;
    chordspread::ForEachMarkedHeldCell(s.Score, s.Run.CurrentTrack, *start, s.Main.LastVisibleColumn, f);
}

}  // namespace

void Form1::GetNoteLength(double x) {
    const int t = Shared().Run.CurrentTrack;
    // A note whose mark after its onset the spreading has just painted to 0
    // (chord type "Single Note") loses the marks of the rest of its cells.
    ForMarkedCellsFrom(x, [this, t](const chordspread::HeldCell& cell) {
        RingAndMark(*this, cell, chordspread::StillMarked(Shared().Score, t, cell) ? kPaint : kErase);
    });
}

void Form1::DrawPolynote(double x) {
    ForMarkedCellsFrom(x, [this](const chordspread::HeldCell& cell) { RingAndMark(*this, cell, kPaint); });
}

}  // namespace zl
