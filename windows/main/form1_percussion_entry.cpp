// Mouse entry on the percussion grid, the light green band over the top of
// the melodic grid: a press switches the editor to a percussion track, a
// left press, drag and release enters a drum note (with a preview sound), the
// right button erases, the other edit modes set the insertion position or
// select columns, the tooltip names the drum under the pointer, and a right
// release sets the band's height.
//
// The tutorial drives the press and release with literal arguments, so both
// accept any button, X and Y; a step that cannot be done is skipped.
#include <algorithm>
#include <cmath>

#include "core/editing/grid_edit.h"
#include "windows/main/grid_entry_support.h"
#include "core/editing/grid_geometry.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "core/base/stopwatch.h"
#include "core/base/vb_math.h"
#include "windows/tools/form3.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {

using namespace gridentry;

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kFirstPercussionTrack = 8;
constexpr int kLastPercussionTrack = 12;
constexpr int kRightClickMenu = 1;
constexpr int16_t kFirstPercussionNumber = kFirstPercussionTrack + 1;  // SelectedTrackNumber of track 8

void StoreCell(int16_t& field, double coordinate) {
    if (const auto cell = grid::ViewCellOf(coordinate, grid::kBeatRowHeight)) field = *cell;
}

int64_t Absolute(int16_t firstVisible, int64_t view) { return int64_t{firstVisible} + view; }

// The onset value of a drum note only places it on the grid; it stays a
// grid row so it can never be taken for a held cell.
bool IsGridRow(int64_t v) { return v >= 0 && v < kNoteRows; }

// The drum's name for the tooltip: the percussion list's row when the list
// has it, else the instrument chooser's. Empty for a value that names no
// drum.
QString DrumName(const Form1& w, int instrument) {
    const int row = instrument - kFirstPercussionSound;
    if (row < 0) return {};
    if (w.Combo5 && row < w.Combo5->ListCount()) return w.Combo5->List(row);
    return PercussionListName(row);
}

// The note head at a view cell of the band, in the current track's colour.
void DrawBeatHead(ui::PictureBox& box, int64_t column, int64_t row) {
    box.SetFillColor(ui::FromVbColor(static_cast<int32_t>(Shared().Main.CurrentTrackColor)));
    DrawHead(box, column, row, grid::kBeatRowHeight);
}

// Right button in edit mode 0: the menu, or the erase of the note under the
// press (from its onset to its last held cell, on the current track only).
void RightPress(Form1& w, int track) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (TestTicked(w)) return;
    if (s.Run.RightClickMode == kRightClickMenu) {
        PopUpMainMenu();
        return;
    }
    if (s.Score.NoteArray.get(track, Absolute(m.FirstVisibleColumn, m.MouseColumn)) == kEmptyNote) return;
    const int64_t onset = gridedit::WalkToOnset(s.Score, track, Absolute(m.FirstVisibleColumn, m.MouseColumn));
    StoreInt16(m.MouseColumn, onset - m.FirstVisibleColumn);
    gridedit::ErasePercussionNote(s.Score, track, onset);
    w.DrawBeatArray();
}

}  // namespace

void Form1::Beatbox_GotFocus() {
    SharedState& s = Shared();
    MusicBox->SetToolTipText(QString());
    const int t = s.Run.CurrentTrack;
    if (t < kFirstPercussionTrack || t > kLastPercussionTrack) return;
    // Selects the track again here and on the Setup toolbar, with its marker.
    Label8_Click(t);
}

void Form1::Beatbox_LostFocus() { Beatbox->SetToolTipText(QString()); }

void Form1::Beatbox_MouseDown(int Button, int /*Shift*/, float X, float Y) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (s.Run.CurrentTrack < kFirstPercussionTrack) {
        s.Run.CurrentTrack = kFirstPercussionTrack;
        s.Score.TrackUsed.set(kFirstPercussionTrack, -1);
        Combo5_Click();
        form3().SelectTrack(kFirstPercussionTrack);
    }
    // Every press leaves the current track a percussion track with the
    // current drum sound, even one refused below.
    const int t = s.Run.CurrentTrack;
    s.Score.TrackIsPercussion.set(t, true);
    s.Score.TrackInstrument.set(t, s.Run.CurrentDrumSound);
    m.ActiveInstrument = m.LastDrumChoice;
    if (m.SelectedTrackNumber < kFirstPercussionNumber) m.SelectedTrackNumber = kFirstPercussionNumber;
    if (m.ActiveInstrument < kFirstPercussionSound) return;  // no drum sound chosen yet
    if (s.Run.ScorePlaying != 0) return;

    PointerUpArrow(*Beatbox);
    m.GridPressed = -1;
    StoreCell(m.MouseColumn, X);
    StoreCell(m.MouseRow, Y);
    const int64_t c = Absolute(m.FirstVisibleColumn, m.MouseColumn);

    switch (m.EditMode) {
        case 0:
            if (Button == kLeft) {
                PointerGridCursor(*Beatbox);
                m.NoteTrackArgument = static_cast<int16_t>(t);
                SetPreviewVelocity(s, t, c);
                const int64_t row = Absolute(m.FirstVisibleRow, m.MouseRow);
                if (!form3().TrackHidden(t) && IsGridRow(row)) StartNoteBtnDn(static_cast<int16_t>(row));
                m.PreviewColumn = m.MouseColumn;
                if (TestTicked(*this)) return;  // it sounds until the release; nothing is entered
                s.Score.TrackIsPercussion.set(t, true);
                m.DragStartColumn = m.MouseColumn;
                DrawBeatHead(*Beatbox, m.MouseColumn, m.MouseRow);
                if (t > s.Score.TracksInUse) s.Score.TracksInUse = static_cast<int16_t>(t);
            } else if (Button == kRight) {
                RightPress(*this, t);
            }
            break;
        case 1:
            StoreInt16(m.InsertPosition, c);
            DrawBeatArray();  // the melodic grid shows the position at its next redraw
            break;
        case 2:
            if (Button == kLeft) {
                const bool newStart = c < s.Run.SelectionStart || s.Run.SelectionStart == -1;
                DrawBeatArray();
                GetBox();
                m.DragStartColumn = m.MouseColumn;
                if (newStart) StoreInt16(s.Run.SelectionStart, c);
            } else if (Button == kRight) {
                s.Run.SelectionStart = -1;
                s.Run.SelectionEnd = -1;
                DrawBeatArray();
            }
            break;
        default:
            break;
    }
}

void Form1::Beatbox_MouseMove(int Button, int /*Shift*/, float X, float Y) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (s.Run.CurrentTrack < kFirstPercussionTrack) return;
    if (m.SelectedTrackNumber < kFirstPercussionNumber) m.SelectedTrackNumber = kFirstPercussionNumber;

    // The name of the drum under the pointer.
    if (const auto column = grid::FloorColumnOf(X)) {
        const int u = m.SelectedTrackNumber - 1;
        const int64_t c = Absolute(m.FirstVisibleColumn, *column);
        if (s.Score.NoteArray.get(u, c) > -1) {
            const QString name = DrumName(*this, s.Score.InstrumentArray.get(u, c));
            if (!name.isEmpty()) {
                Beatbox->SetToolTipText(name);
                PumpMessagesIfInput();
            }
        } else {
            Beatbox->SetToolTipText(QString());
        }
    }

    // While the score plays only hovering in edit mode 0 goes on.
    if (s.Run.ScorePlaying != 0 && !(Button == 0 && m.EditMode == 0)) return;
    if (m.LastPointerRow != m.MouseRow) PointerUpArrow(*Beatbox);
    if (Button != 0 && m.GridPressed == 0) return;

    if (m.EditMode == 0 && Button == 0) {
        PointerUpArrow(*Beatbox);
    } else if (m.EditMode == 0 && Button == kLeft) {
        if (TestTicked(*this)) return;
        if (m.LastPointerRow != m.MouseRow) PointerUpArrow(*Beatbox);
        else PointerGridCursor(*Beatbox);
        StoreCell(m.DragEndColumn, X);
        if (m.DragEndColumn == m.DragLastColumn) return;
        m.DragLastColumn = m.DragEndColumn;
        m.DragEndColumn = std::max(std::min(m.DragEndColumn, m.VisibleColumns), m.MouseColumn);
        // A longer bar drawn before stays until the release redraws the band.
        DrawDragBar(*Beatbox, m.MouseColumn, m.DragEndColumn, m.MouseRow, grid::kBeatRowHeight,
                    ui::FromVbColor(static_cast<int32_t>(m.CurrentTrackColor)));
        DrawBeatHead(*Beatbox, m.MouseColumn, m.MouseRow);
    } else if (m.EditMode == 0 && Button == kRight) {
        Beatbox_MouseDown(2, 1, X, Y);
    } else if (m.EditMode == 2 && Button == kLeft) {
        StoreCell(m.DragEndColumn, X);
        if (m.DragEndColumn == m.DragLastColumn) return;
        m.DragLastColumn = m.DragEndColumn;
        m.DragEndColumn = std::max(std::min(m.DragEndColumn, m.VisibleColumns), m.MouseColumn);
        PutBox();  // the band draws no selection of its own
    }
    StoreCell(m.LastPointerRow, Y);
}

void Form1::Beatbox_MouseUp(int Button, int /*Shift*/, float X, float Y) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    const int t = s.Run.CurrentTrack;
    if (t < kFirstPercussionTrack || s.Run.ScorePlaying != 0) return;
    PointerUpArrow(*Beatbox);
    if (Button == kRight) {
        // The band ends one row below the release point. It keeps at least
        // one row and lies over the melodic grid, so it is never taller.
        const double height = static_cast<double>(Y) + grid::kBeatRowHeight;
        const double tallest = std::max(grid::kBeatRowHeight, MusicBox->Height());
        if (!std::isnan(height)) Beatbox->SetHeight(std::clamp(height, double{grid::kBeatRowHeight}, tallest));
        DrawBeatArray();
    }
    if (m.GridPressed == 0) return;
    m.GridPressed = 0;

    if (m.EditMode == 0) {
        StoreCell(m.MouseColumn, X);
        if (Button != kLeft) return;
        m.MouseColumn = std::min(m.MouseColumn, m.VisibleColumns);
        m.NoteTrackArgument = static_cast<int16_t>(t);
        const int64_t row = Absolute(m.FirstVisibleRow, m.MouseRow);
        if (IsGridRow(row)) StopNoteBtnUp(static_cast<int16_t>(row));
        if (TestTicked(*this)) {
            StopShownTracks();
            ResetOutput();
            return;
        }
        m.MouseColumn = std::max(m.MouseColumn, m.DragStartColumn);
        if (IsGridRow(row)) {
            gridedit::WriteNote(s.Score, t, Absolute(m.FirstVisibleColumn, m.DragStartColumn),
                                Absolute(m.FirstVisibleColumn, m.MouseColumn), static_cast<int>(row),
                                s.Score.TrackInstrument.get(t));
        }
        StopShownTracks();
        ResetOutput();
        DrawBeatArray();
        DrawNoteArray();
        return;
    }
    if (m.EditMode == 2 && Button == kLeft) {
        StoreCell(m.MouseColumn, X);
        m.MouseColumn = std::max(std::min(m.MouseColumn, m.VisibleColumns), m.DragStartColumn);
        StoreInt16(s.Run.SelectionEnd, Absolute(m.FirstVisibleColumn, m.MouseColumn));
        DrawBeatArray();
    }
}

}  // namespace zl
