// Mouse entry on the melodic grid: a left press starts a note and sounds it,
// dragging stretches it, the release writes it; the right button erases,
// pops up the menu, marks chords or applies the note panel's properties;
// the other edit modes set the insertion position or select columns; "Test"
// turns the grid into a keyboard that auditions the stored notes.
//
// The tutorial calls these handlers with literal arguments and the move
// handler calls the press and release itself, so every path accepts any
// button, X and Y; each step that cannot be done (a cell outside the score)
// is skipped.
#include <QCoreApplication>

#include "core/editing/grid_edit.h"
#include "windows/main/grid_entry_support.h"
#include "core/editing/grid_geometry.h"
#include "platform/ui/form_registry.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "core/base/stopwatch.h"
#include "core/base/vb_math.h"
#include "windows/tools/form3.h"
#include "windows/tools/form5.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {

using namespace gridentry;

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kLastMelodicTrack = 7;
constexpr int kEdgeZone = 24;  // pixels at the right edge that scroll the view
constexpr int kRightClickErase = 0;
constexpr int kRightClickMenu = 1;
constexpr int kRightClickChords = 2;

// Stores a view cell into a press field; a position whose cell does not fit
// leaves the field as it was.
void StoreCell(int16_t& field, double coordinate, int cellSize) {
    if (const auto cell = grid::ViewCellOf(coordinate, cellSize)) field = *cell;
}

// The view column of X, or `fallback` when it does not fit.
int16_t ViewColumn(double x, int16_t fallback) {
    return grid::ViewCellOf(x, grid::kColumnWidth).value_or(fallback);
}

int64_t Absolute(int16_t firstVisible, int64_t view) { return int64_t{firstVisible} + view; }

// A grid row that a key exists for; rows past the ends of the pitch range
// (a grid taller than the rows it shows) take no notes.
bool IsPitchRow(int64_t v) { return v >= 0 && v < kNoteRows; }

// Scrolls the view by `columns` through the bar, whose change handler moves
// the view; a value outside the bar's range is refused and nothing moves.
void ScrollBy(Form1& w, int columns) { w.HScroll1->SetValue(w.HScroll1->Value() + columns); }

// The selection band from view column a to b (the right edge widthOfLast
// pixels into b's column).
void DrawSelectionBand(Form1& w, int64_t a, int64_t b, int widthOfLast) {
    // Outlined in the button face colour; the inside takes the fill style and
    // colour the last redraw left on the grid.
    w.MusicBox->Line(static_cast<double>(a) * grid::kColumnWidth, 0,
                   static_cast<double>(b) * grid::kColumnWidth + widthOfLast, w.MusicBox->ScaleHeight() - 1,
                   ui::ButtonFaceColor(), ui::LineMode::Box);
}

// The yellow box around the press and release points.
void DrawReleaseHighlight(Form1& w, float X) {
    const MainWindowFields& m = Shared().Main;
    w.MusicBox->SetFillStyle(ui::kFillTransparent);
    w.MusicBox->SetDrawWidth(4);
    w.MusicBox->Line(m.PressX - 12.0, m.PressY - 10.0, X + 10.0, m.PressY + 12.0, QColor(255, 255, 0),
                   ui::LineMode::Box);
    w.MusicBox->SetDrawWidth(1);
}

// The right button in edit mode 0, on absolute column c.
void RightClickAction(Form1& w, int64_t c) {
    SharedState& s = Shared();
    const int t = s.Run.CurrentTrack;
    const int64_t chordRow = int64_t{t} + 1;
    if (s.Run.RightClickMode == kRightClickChords && s.Score.NoteArray.get(t, c) > 0) {
        const int64_t onset = gridedit::WalkToOnset(s.Score, t, c);
        s.Score.ChordArray.set(chordRow, onset, SelectedChordType(w));
        if (t > s.Score.ChordTracksInUse) s.Score.ChordTracksInUse = static_cast<int16_t>(t);
    }
    if (s.Run.RightClickMode == kRightClickMenu) {
        PopUpMainMenu();
        return;
    }
    if (s.Score.NoteArray.get(t, c) == kEmptyNote && s.Score.ChordArray.get(chordRow, c) == 0) return;
    if (s.Run.RightClickMode == kRightClickChords) s.Score.ChordArray.set(chordRow, c, SelectedChordType(w));

    // Back to the onset; the held cells passed lose their marks and effects.
    // Input is handled between steps; the walk keeps its own column.
    const int64_t onset = gridedit::WalkToOnset(s.Score, t, c, [&](int64_t held) {
        gridedit::ResetHeldCellMarks(s.Score, t, held);
        PumpMessagesIfInput();
    });

    const int effects = EffectsValue(w);
    if (effects == 0) {
        if (s.Run.RightClickMode == kRightClickChords) return;  // only the marks change
        gridedit::EraseMelodicNote(s.Score, t, onset);
        w.DrawNoteArray();
        return;
    }
    if (effects != 1) return;
    gridedit::NoteProperties p;
    p.program = s.ChosenProgram;
    p.chordType = SelectedChordType(w);
    p.velocity = VbRound(NumberShown(w.vol3));
    p.modulation = VbRound(NumberShown(w.T1));
    p.pan = NumberShown(w.T2);
    p.reverb = VbRound(NumberShown(w.T3));
    p.chorus = VbRound(NumberShown(w.T4));
    gridedit::ApplyNoteProperties(s.Score, t, onset, p);
    w.ChangeInstrument(s.ChosenProgram, static_cast<int16_t>(t));
    // A cell that only carried a chord mark sounds nothing; the note sounds
    // until the release resets the output.
    const int16_t v = s.Score.NoteArray.get(t, onset);
    if (IsOnset(v) && v <= 127) w.StartNote(v, static_cast<int16_t>(t));
}

// A left press in edit mode 2, on absolute column c.
void SelectionStartAction(Form1& w, int64_t c) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    m.SelectionViewColumn = m.FirstVisibleColumn;  // the selection player's view column
    const auto drawStartMark = [&] {
        DrawSelectionBand(w, m.MouseColumn, m.MouseColumn, 2);
    };
    if (s.Run.SelectionStart != -1 && c >= s.Run.SelectionStart) {
        StoreInt16(s.Run.SelectionStart, c);
        w.DrawNoteArray();
        w.GetBox();
        drawStartMark();
        m.DragStartColumn = m.MouseColumn;
    } else {
        w.GetBox();
        drawStartMark();
        m.DragStartColumn = m.MouseColumn;
        StoreInt16(s.Run.SelectionStart, c);
        w.DrawNoteArray();
    }
    StoreInt16(m.InsertPosition, c);
}

}  // namespace

void Form1::MusicBox_MouseDown(int Button, int /*Shift*/, float X, float Y) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (s.Run.CurrentTrack > kLastMelodicTrack) {
        // A press on the melodic grid while a percussion track is current
        // goes to track 0, selected as the Setup toolbar would select it.
        s.Run.CurrentTrack = 0;
        Combo1_Click();
        form3().SelectTrack(0);
    }
    if (s.Run.ScorePlaying != 0) return;

    const int t = s.Run.CurrentTrack;
    PointerUpArrow(*MusicBox);
    m.GridPressed = -1;
    StoreCell(m.MouseColumn, X, grid::kColumnWidth);
    StoreCell(m.MouseRow, Y, s.Run.LineHeight);
    const int64_t c = Absolute(m.FirstVisibleColumn, m.MouseColumn);

    if (TestTicked(*this)) {
        // Audition the stored note; the release resets the output.
        int v = s.Score.NoteArray.get(t, c);
        if (IsHeld(v)) v -= kHeldOffset;
        const bool effects = EffectsValue(*this) == 1;
        if (effects) ChangeInstrument(s.ChosenProgram, static_cast<int16_t>(t));
        if (v > -1) StartNote(static_cast<int16_t>(v), static_cast<int16_t>(t));
        if (effects) ChangeInstrument(s.Run.CurrentInstrument, static_cast<int16_t>(t));
        return;
    }

    switch (m.EditMode) {
        case 0:
            s.Run.SelectionStart = -1;
            s.Run.SelectionEnd = -1;
            m.InsertPosition = 0;
            if (Button == kLeft) {
                // The note is written at the release; the press only sounds it
                // and draws its head.
                PointerGridCursor(*MusicBox);
                m.NoteTrackArgument = static_cast<int16_t>(t);
                SetPreviewVelocity(s, t, c);
                const int64_t row = Absolute(m.FirstVisibleRow, m.MouseRow);
                if (!form3().TrackHidden(t) && IsPitchRow(row)) StartNoteBtnDn(static_cast<int16_t>(row));
                m.PreviewColumn = m.MouseColumn;
                GetRow(m.MouseRow);
                m.DragStartColumn = m.MouseColumn;
                DrawHead(*MusicBox, m.MouseColumn, m.MouseRow, s.Run.LineHeight);
                StoreInt32(m.PressX, VbRound(X));
                StoreInt32(m.PressY, VbRound(Y));
                if (t >= s.Score.TracksInUse) s.Score.TracksInUse = static_cast<int16_t>(t + 1);
            } else if (Button == kRight) {
                RightClickAction(*this, c);
            }
            break;
        case 1:
            if (Button == kRight) {
                PopUpEditMenu();
            } else {
                StoreInt16(m.InsertPosition, c);
                DrawNoteArray();
            }
            break;
        case 2:
            if (Button == kLeft) {
                SelectionStartAction(*this, c);
            } else if (Button == kRight) {
                PopUpEditMenu();
                s.Run.SelectionStart = -1;
                s.Run.SelectionEnd = -1;
                m.InsertPosition = 0;
                DrawNoteArray();
            }
            break;
        default:
            break;
    }
}




void Form1::MusicBox_MouseMove(int Button, int Shift, float X, float Y) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (TestTicked(*this)) return;
    const int t = s.Run.CurrentTrack;

    if (X > MusicBox->ScaleWidth() - kEdgeZone && m.EditMode == 0) {
        if (Button == kLeft) {
            // Write the note drawn so far, end the press, then move on.
            MusicBox->SetToolTipText("Scroll ahead ");
            MusicBox_MouseUp(1, 1, X, Y);
            ScrollBy(*this, 1);
            return;
        }
        if (Button == kRight) {
            MusicBox->SetToolTipText("Scroll to next page");
            ScrollBy(*this, 5);
            return;
        }
    }

    // Name and instrument of the note under the pointer.
    if (const auto column = grid::FloorColumnOf(X)) {
        const int64_t c = Absolute(m.FirstVisibleColumn, *column);
        const int16_t v = s.Score.NoteArray.get(t, c);
        if (v == kEmptyNote) {
            MusicBox->SetToolTipText(QString());
        } else if (m.MouseRow > 0) {
            NoteNameOfRow(v);
            const QString instrument = ProgramListName(s.Score.InstrumentArray.get(t, c));
            if (!instrument.isEmpty()) MusicBox->SetToolTipText(m.NoteNameText + " -  " + instrument);
        }
    }

    if (s.Run.ScorePlaying != 0 && (Button != 0 || m.EditMode != 0)) return;
    if (Button != 0 && m.GridPressed == 0) return;

    if (m.EditMode == 0) {
        if (Button == 0) {
            PointerUpArrow(*MusicBox);
        } else if (Button == kLeft) {
            PointerGridCursor(*MusicBox);
            int16_t e = ViewColumn(X, m.DragLastColumn);
            if (e == m.DragLastColumn) return;
            m.DragLastColumn = e;
            e = std::max(std::min(e, m.VisibleColumns), m.MouseColumn);
            m.DragEndColumn = e;
            // Only the saved band is put back and the bar drawn again: a drag
            // never redraws the whole grid.
            PutRow(m.MouseRow);
            DrawDragBar(*MusicBox, m.MouseColumn, e, m.MouseRow, s.Run.LineHeight,
                        ui::FromVbColor(static_cast<int32_t>(m.CurrentTrackColor)));
            DrawHead(*MusicBox, m.MouseColumn, m.MouseRow, s.Run.LineHeight);
            PumpMessagesIfInput();
        } else if (Button == kRight) {
            // Dragging with the right button erases (or marks) every note it
            // crosses.
            if (EffectsValue(*this) == 0) MusicBox_MouseDown(2, 1, X, Y);
        }
        return;
    }
    if (m.EditMode == 2 && Button == kLeft) {
        if (X > MusicBox->ScaleWidth() - kEdgeZone) ScrollBy(*this, 1);
        int16_t e = ViewColumn(X, m.DragLastColumn);
        if (e == m.DragLastColumn) return;
        m.DragLastColumn = e;
        e = std::max(std::min(e, m.VisibleColumns), m.MouseColumn);
        m.DragEndColumn = e;
        // The band takes in e's whole column: the release selects it, and
        // copy and cut take it.
        DrawSelectionBand(*this, m.MouseColumn, e, grid::kColumnWidth - 1);
    }
    (void)Shift;
}

void Form1::MusicBox_MouseUp(int Button, int /*Shift*/, float X, float Y) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    const int t = s.Run.CurrentTrack;
    if (t > kLastMelodicTrack) return;
    if (TestTicked(*this)) {
        ResetOutput();  // silences the auditioned note
        return;
    }
    if (EffectsValue(*this) == 1) ResetOutput();
    if (s.Run.ScorePlaying != 0) return;
    PointerUpArrow(*MusicBox);
    if (m.GridPressed == 0) return;
    m.GridPressed = 0;

    if (m.EditMode == 0) {
        s.Run.SelectionStart = -1;
        s.Run.SelectionEnd = -1;
        m.InsertPosition = 0;
        StoreCell(m.MouseColumn, X, grid::kColumnWidth);
        if (Button == kRight) {
            DrawChordStrip();
            return;
        }
        if (Button != kLeft) return;
        int16_t e = std::min(m.MouseColumn, m.VisibleColumns);
        m.NoteTrackArgument = static_cast<int16_t>(t);
        const int64_t row = Absolute(m.FirstVisibleRow, m.MouseRow);
        if (IsPitchRow(row)) StopNoteBtnUp(static_cast<int16_t>(row));
        e = std::max(e, m.DragStartColumn);
        if (IsPitchRow(row)) {
            gridedit::WriteNote(s.Score, t, Absolute(m.FirstVisibleColumn, m.DragStartColumn),
                                Absolute(m.FirstVisibleColumn, e), static_cast<int>(row), s.Score.TrackInstrument.get(t));
        }
        StopShownTracks();
        ResetOutput();
        DrawNoteArray();
        const Form5* props = ui::Peek<Form5>();
        if (props && props->Visible()) DrawReleaseHighlight(*this, X);
        if (s.Score.TracksInUse > kLastMelodicTrack) DrawBeatArray();
        // The note panel shows the note under the release point.
        ui::Control::Fire(Pic2a->MouseDown, 1, 1, X, Y);
        return;
    }
    if (m.EditMode == 2 && Button == kLeft) {
        int16_t e = ViewColumn(X, m.MouseColumn);
        e = std::max(std::min(e, m.VisibleColumns), m.DragStartColumn);
        StoreInt16(s.Run.SelectionEnd, Absolute(m.FirstVisibleColumn, e));
        m.PlaySelectionEnd = s.Run.SelectionEnd;  // the selection player plays up to it
        DrawNoteArray();
    }
}


void Form1::MusicBox_GotFocus() {
    SharedState& s = Shared();
    MusicBox->SetToolTipText(QString());
    if (s.Run.CurrentTrack < 0 || s.Run.CurrentTrack > kLastMelodicTrack) return;
    // Selects the track again here and on the Setup toolbar, with its marker.
    Label8_Click(s.Run.CurrentTrack);
}

}  // namespace zl
