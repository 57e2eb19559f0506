// Editing on the note panel. The note strip shows one column's note (left
// button) or writes the panel's instrument, velocity, chord type and
// controllers into it (right button); the chord strip paints chord marks
// (left) and erases them (right). A release on either strip spreads the
// marks of marked notes over their held cells and redraws the grid.
//
// The handlers look at neither the play state nor the edit mode: the strips
// stay usable while a song plays, and the player meets their changes at its
// next steps. A position whose column lies outside the song addresses no
// cells and changes nothing but the strip's own lines.
#include "core/base/vb_math.h"
#include "core/editing/note_panel.h"
#include "core/score/command_bar_tables.h"
#include "core/score/shared_state.h"
#include "windows/main/form1.h"
#include "windows/tools/form3.h"
#include "windows/tools/form5.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;

// A caption read as one of the panel's numbers: a decimal number rounded
// half to even to 16 bits; empty for any other text.
std::optional<int16_t> CaptionNumber(const ui::Label* label) {
    return label ? CInt(label->Caption()) : std::nullopt;
}

// Sets a caption only when there is a text for it: a name lookup without an
// entry leaves the caption as it was.
void SetNamed(ui::Label& label, const QString& text) {
    if (!text.isEmpty()) label.SetCaption(text);
}

QString ChordListRow(const ui::ComboBox& list, int row) {
    return row >= 0 && row < list.ListCount() ? list.List(row) : QString();
}

// The Setup toolbar's own chord list names chord type k in its row k - 1.
QString SetupChordRow(int chordType) {
    const auto* list = form3().Named<ui::ComboBox>(QStringLiteral("Combo3"));
    return list ? ChordListRow(*list, chordType - 1) : QString();
}

void SetSetupLabel(const char* name, const QString& caption) {
    if (auto* label = form3().Named<ui::Label>(QString::fromLatin1(name))) label->SetCaption(caption);
}

// The chosen cell stands out in the current track's colour over the whole
// height of the strip.
void HighlightCell(ui::PictureBox& strip, double x, const QColor& colour) {
    strip.SetFillStyle(ui::kFillSolid);
    strip.SetFillColor(colour);
    strip.Line(x + 1, 0, x + 11, 26, colour, ui::LineMode::Box);
}

// The column a note-strip position addresses, when it is one of the song's.
std::optional<int64_t> NoteStripCell(double snappedX) {
    const SharedState& s = Shared();
    const auto c = notepanel::NoteStripColumn(snappedX, s.Main.FirstVisibleColumn);
    if (!c || !notepanel::InSong(s.Score, *c)) return std::nullopt;
    return c;
}

void ShowVelocityAndTrack(Form1& w, int t, int64_t c) {
    const Grid& volumes = Shared().Score.VolumeArray;
    if (volumes.contains(t, EffectColumn(c))) w.LblVol->SetCaption(QString::number(volumes.get(t, EffectColumn(c))));
    w.LblTrk->SetCaption(QString::number(t + 1));
    form5().LblTrk->SetCaption(w.LblTrk->Caption());
}

// The note name of a cell in LblNoteName, Label5 and the note-properties
// window; false (nothing changed) for a row without a name.
bool ShowNoteName(Form1& w, int cellValue) {
    if (!notepanel::CellNoteName(cellValue)) return false;
    w.NoteNameOfRow(static_cast<int16_t>(cellValue));
    const QString& name = Shared().Main.NoteNameText;
    w.LblNoteName->SetCaption(name);
    w.Label5->SetCaption(w.LblNote->Caption() + QStringLiteral("-") + name);
    form5().LblNoteName->SetCaption(name);
    return true;
}

void ShowNoNote(Form1& w, const QString& noteName) {
    w.LblNoteName->SetCaption(noteName);
    w.Label5->SetCaption(w.LblNote->Caption() + QStringLiteral("-"));
    form5().LblNoteName->SetCaption(noteName);
}

// A left press: what the column holds. An empty column also gets its
// controllers back to their empty values.
void ShowColumn(Form1& w, int t, int64_t c) {
    SharedState& s = Shared();
    ShowVelocityAndTrack(w, t, c);
    const int v = s.Score.NoteArray.get(t, c);
    if (!IsNoteCell(v)) {
        ShowNoNote(w, QStringLiteral(" -"));
        w.LblInst->SetCaption(QStringLiteral("Blank Note"));
        w.Label7->SetCaption(QStringLiteral("-"));
        notepanel::ResetColumnControllers(s.Score, t, c);
        return;
    }
    if (t >= kMelodicTrackCount) {
        // A drum shows the drum sound in use, not the one stored.
        ShowNoNote(w, QStringLiteral("-"));
        w.Label7->SetCaption(QString());
        SetNamed(*w.LblInst, PercussionListName(s.Run.CurrentDrumSound - kFirstPercussionSound));
        return;
    }
    ShowNoteName(w, v);
    // The instrument stored in this very column, also for a held cell.
    SetNamed(*w.LblInst, ProgramListName(s.Score.InstrumentArray.get(t, c)));
    const int k = s.Score.ChordArray.get(int64_t{t} + 1, c);
    if (k > 0) {
        SetNamed(*w.Label7, ChordListRow(*w.Combo3, k));
        const QString tip = SetupChordRow(k);
        if (!tip.isEmpty()) w.Pic2a->SetToolTipText(tip);
    } else {
        const QString single = ChordListRow(*w.Combo3, 0);
        SetNamed(*w.Label7, single);
        if (!single.isEmpty()) w.Pic2a->SetToolTipText(single);
    }
}

// A right press: the panel's values into the column, note or no note.
void WriteColumn(Form1& w, int t, int64_t c) {
    SharedState& s = Shared();
    const bool melodic = t < kMelodicTrackCount;
    notepanel::PanelValues values;
    values.instrument = melodic ? s.Run.CurrentInstrument : s.Run.CurrentDrumSound;
    values.chordRow = w.Combo3->ListIndex();
    values.velocity = CaptionNumber(w.vol3);
    values.modulation = CaptionNumber(w.T1);
    values.pan = CaptionNumber(w.T2);
    values.reverb = CaptionNumber(w.T3);
    values.chorus = CaptionNumber(w.T4);
    notepanel::WriteColumnProperties(s.Score, t, c, values);
    if (melodic) {
        SetNamed(*w.LblInst, ProgramListName(values.instrument));
        SetNamed(*w.Label7, ChordListRow(*w.Combo3, s.Score.ChordArray.get(int64_t{t} + 1, c)));
    } else {
        SetNamed(*w.LblInst, PercussionListName(values.instrument - kFirstPercussionSound));
        w.Label7->SetCaption(QString());
    }
}

// The column's controllers as numbers (pan -64..64) and bars (pan 0..128).
void ShowControllers(Form1& w, int t, int64_t c) {
    const notepanel::Controllers ctl = notepanel::ReadColumnControllers(Shared().Score, t, c);
    const struct {
        std::optional<int> value;
        int shownOffset;
        ui::Label* number;
        ui::Shape* bar;
    } rows[] = {{ctl.modulation, 0, w.L1a, w.S1},
                {ctl.pan, -kCentrePan, w.L2a, w.S2},
                {ctl.reverb, 0, w.L3a, w.S3},
                {ctl.chorus, 0, w.L4a, w.S4}};
    for (const auto& r : rows) {
        if (!r.value) continue;
        r.number->SetCaption(QString::number(*r.value + r.shownOffset));
        // The bar's full length is kept in its tag by the panel's design.
        r.bar->SetWidth(notepanel::BarLength(CInt(r.bar->Tag()).value_or(0), *r.value));
    }
}

// The release's spreading of chord marks over held notes: a first pass that
// paints or erases, a second that paints; each cell gets a circle on the
// grid and the chord strip's own paint or erase.
void SpreadOnRelease(Form1& w, double pointer) {
    w.GetNoteLength(pointer);
    w.DrawPolynote(pointer);
}

}  // namespace

void Form1::Pic2a_MouseDown(int Button, int /*Shift*/, float X, float /*Y*/) {
    const int t = Shared().Run.CurrentTrack;
    DrawNoteStrip();
    const double x = notepanel::SnapToCellEdge(X);
    const auto c = NoteStripCell(x);
    if (!c) return;
    LblNote->SetCaption(QString::number(*c + 1));
    form5().LblNote->SetCaption(LblNote->Caption());
    HighlightCell(*Pic2a, x, LblTrk->BackColor());
    if (Button == kLeft) ShowColumn(*this, t, *c);
    if (Button == kRight) WriteColumn(*this, t, *c);
    ShowControllers(*this, t, *c);
}

void Form1::Pic2a_MouseMove(int Button, int /*Shift*/, float X, float Y) {
    // Both buttons at once, or none, do nothing.
    if (Button == kLeft) Pic2a_MouseDown(kLeft, 1, X, Y);
    if (Button == kRight) Pic2a_MouseDown(kRight, 1, X, Y);
}

void Form1::Pic2a_MouseUp(int /*Button*/, int /*Shift*/, float X, float /*Y*/) {
    SharedState& s = Shared();
    const int t = s.Run.CurrentTrack;
    DrawNoteStrip();
    const double x = notepanel::SnapToCellEdge(X);
    if (const auto c = NoteStripCell(x)) {
        LblNote->SetCaption(QString::number(*c + 1));
        HighlightCell(*Pic2a, x, LblTrk->BackColor());
        ShowVelocityAndTrack(*this, t, *c);
        const int v = s.Score.NoteArray.get(t, *c);
        if (!IsNoteCell(v)) {
            ShowNoNote(*this, QStringLiteral("-"));
            LblInst->SetCaption(QStringLiteral("Blank Note"));
        } else {
            // Drums too show the pitch name of their row; a drum sound has no
            // program name, so LblInst keeps what the press showed.
            ShowNoteName(*this, v);
            SetNamed(*LblInst, ProgramListName(s.Score.InstrumentArray.get(t, *c)));
        }
    }
    SpreadOnRelease(*this, x + 1 + s.Main.FirstVisibleColumn);
    DrawNoteArray();
    DrawChordStrip();
    SetSetupLabel("Label2", QString::number(s.Score.TrackVolume.get(t)));
    SetSetupLabel("Label15", tracks::TrackVolumeHeading(t));
}

void Form1::Pic3_MouseDown(int /*Button*/, int /*Shift*/, float X, float Y) {
    // A press with either button paints the column under the mouse.
    Pic3_MouseMove(kLeft, 1, X, Y);
}

void Form1::Pic3_MouseMove(int Button, int /*Shift*/, float X, float /*Y*/) {
    SharedState& s = Shared();
    if (Button != kLeft && Button != kRight) return;
    const int t = s.Run.CurrentTrack;
    const double x = notepanel::SnapToCellEdge(X);
    const auto c = notepanel::ChordStripColumn(x, s.Main.FirstVisibleColumn);
    if (!c || !notepanel::InSong(s.Score, *c)) return;
    // The boxes reach below the strip and are clipped by it.
    if (Button == kRight) {
        Pic3->Line(x + 1, 0, x + 11, 16, QColor(0, 0, 0), ui::LineMode::BoxFilled);
        s.Score.ChordArray.set(int64_t{t} + 1, *c, 0);
        return;
    }
    // Track 9 has no label, hence no colour to paint with; its mark is
    // still written.
    if (const ui::Label* label = Label8(t)) Pic3->Line(x + 1, 1, x + 11, 16, label->BackColor(), ui::LineMode::BoxFilled);
    s.Score.ChordArray.set(int64_t{t} + 1, *c, Combo3->ListIndex());
    if (t >= kMelodicTrackCount) return;
    if (t >= s.Score.ChordTracksInUse) s.Score.ChordTracksInUse = static_cast<int16_t>(t + 1);
    if (t >= s.Score.TracksInUse) s.Score.TracksInUse = static_cast<int16_t>(t + 1);
}

void Form1::Pic3_MouseUp(int /*Button*/, int /*Shift*/, float X, float /*Y*/) {
    // The mouse x as received, not moved to its cell's edge.
    SpreadOnRelease(*this, static_cast<double>(X) + 1 + Shared().Main.FirstVisibleColumn);
    DrawNoteArray();
}

void Form1::Pic3_LostFocus() { DrawNoteArray(); }

}  // namespace zl
