// The Setup toolbar's per-track state: the current track's button, the hide
// boxes, the chord and strum boxes with their chord type, and the melodic and
// percussion instruments.
#include "core/base/message_box.h"
#include "core/score/command_bar_tables.h"
#include "core/score/setup_toolbar.h"
#include "core/score/shared_state.h"
#include "windows/main/form1.h"
#include "windows/tools/form3.h"

#include "core/playback/player.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {

bool ticked(const ui::ControlArray<ui::CheckBox>& boxes, int t) {
    const ui::CheckBox* box = boxes(t);
    return box && box->Value() == 1;
}

const QColor kHiddenBox = ui::Rgb(0, 0, 0);
const QColor kShownBox = ui::Rgb(255, 255, 255);

}  // namespace

// ---- track selection

void Form3::TrackSel_MouseDown(int Index, int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
    TrackSel.ForRange(0, 12, [](int, ui::OptionButton& b) { b.SetValue(false); });
    TrackHide.ForRange(0, 12, [](int, ui::CheckBox& b) { b.SetPicture(QPixmap()); });
    if (ui::OptionButton* b = TrackSel(Index)) b->SetValue(true);
    if (ui::CheckBox* hide = TrackHide(Index)) hide->SetPicture(Image3->Picture());
}

void Form3::TrackSel_Click(int Index) {
    if (designing_) return;
    const ui::OptionButton* b = TrackSel(Index);
    if (!b) return;
    SharedState& s = Shared();
    form1().TrackSel_Click(Index);
    if (Index > 7) {
        Combo5_Click();
        Combo1_Click();
    }
    // The current track cannot be hidden.
    TrackHide.ForRange(0, 12, [](int, ui::CheckBox& box) { box.SetEnabled(true); });
    if (ui::CheckBox* hide = TrackHide(Index)) hide->SetEnabled(false);
    // The main window may run this without the button being pressed.
    s.Score.TrackDrawn.set(Index, b->Value() ? -1 : 0);
    s.Run.CurrentTrack = static_cast<int16_t>(Index);
    SelectedChannel = static_cast<int16_t>(Index);
}

void Form3::TrackSel_MouseUp(int Index, int, int, float, float) {
    ui::OptionButton* b = TrackSel(Index);
    if (!b) return;
    QString tip = Index <= 7 ? QString("Channel %1").arg(Index + 1) : QString("Percussion Channel %1").arg(Index - 7);
    if (b->Value()) tip += " (Active)";
    b->SetToolTipText(tip);
}

void Form3::SelectTrack(int16_t track) {
    if (!TrackSel(track)) return;
    TrackSel_MouseDown(track, 1, 0, 0, 0);
    if (ui::CheckBox* hide = TrackHide(track)) hide->SetPicture(Image3->Picture());
    if (ui::OptionButton* b = TrackSel(track)) b->SetValue(true);
}

void Form3::ResetForClearedScore() {
    SelectTrack(0);
    TrackSel_Click(0);
    for (int i = 0; i <= 7; ++i) {
        if (ui::CheckBox* ch = Ch(i)) ch->SetValue(0);
        if (ui::CheckBox* strum = Chkstrum(i)) strum->SetValue(0);
    }
    SSTab1->SetTab(0);
    // TrackSel_Click pumps input too (its test note), which may move it.
    if (ui::OptionButton* b = TrackSel(0)) b->SetValue(true);
}

// ---- hiding a track

void Form3::TrackHide_Click(int Index) {
    if (designing_) return;
    ui::CheckBox* box = TrackHide(Index);
    if (!box) return;
    ui::OptionButton* button = TrackSel(Index);
    if (box->Value() == 1) {
        if (button) button->SetEnabled(false);
        box->SetBackColor(kHiddenBox);
        box->SetPicture(QPixmap());
    } else {
        if (button) button->SetEnabled(true);
        box->SetBackColor(kShownBox);
    }
    // A running play ends the hidden track's note now, not after the
    // grids' redraw.
    player::PlayChanged();
    if (!ui::IsLoaded<Form1>()) return;
    form1().DrawNoteArray();
    // Percussion tracks are drawn on the percussion grid.
    if (Index > 7) form1().DrawBeatArray();
}

bool Form3::TrackHidden(int track) const { return ticked(TrackHide, track); }
bool Form3::ChordTicked(int track) const { return track < 8 && ticked(Ch, track); }
bool Form3::StrumTicked(int track) const { return track < 8 && ticked(Chkstrum, track); }

// ---- chords

void Form3::Ch_Click(int Index) {
    if (designing_) return;
    const ui::CheckBox* box = Ch(Index);
    if (!box) return;
    SharedState& s = Shared();
    const bool on = box->Value() == 1;
    setupbar::WriteChordMarks(s.Score, Index, on ? setupbar::ChordRowMark(Combo3->ListIndex()) : int16_t{0});
    player::PlayChanged();  // before the redraw: the next column sounds the marks
    if (!ui::IsLoaded<Form1>()) return;
    if (Index == s.Run.CurrentTrack) {
        const ui::OptionButton* button = TrackSel(Index);
        form1().FillChordStrip(on && button ? button->BackColor() : QColor(0, 0, 0));
    }
    form1().DrawNoteArray();
}

void Form3::Combo3_Click() {
    if (designing_) return;
    const auto offsets = setupbar::ChordRowOffsets(Combo3->ListIndex());
    if (!offsets) return;
    Shared().Run.ChordIntervals = {(*offsets)[0], (*offsets)[1], (*offsets)[2]};
    // Ticked chord boxes take the new type.
    for (int t = 0; t <= 7; ++t)
        if (ChordTicked(t)) Ch_Click(t);
}

// ---- instruments

void Form3::Combo1_Click() {
    if (loading_) return;
    form1().Combo1_Click();
}

void Form3::Combo5_Click() { form1().Combo5_Click(); }

void Form3::LblInst1_DblClick() {
    SharedState& s = Shared();
    FrmInst& chooser = frmInst();
    chooser.BeginChoice();
    chooser.Show(ui::kModal, this);
    if (s.Run.CurrentInstrument > 127) {
        ui::MessageBox("This is a percussion instrument", ui::kMbOkOnly, QString(), this);
        return;
    }
    // Cancel empties the name: nothing was chosen, and the track keeps its
    // own per-column effects (those of a score read from a file, say); only
    // a choice made hands the channel's effects to the whole track.
    if (s.Run.CurrentInstrumentName.isEmpty()) {
        ShowTrackEffects();
        return;
    }
    SendToOutput(setupbar::ProgramMessage(s.Run.CurrentTrack, s.Run.CurrentInstrument));
    LblInst1->SetCaption(s.Run.CurrentInstrumentName);
    form1().Combo1_Click();
    SyncTrackEffects();
}

void Form3::LblInst2_DblClick() {
    SharedState& s = Shared();
    FrmInst& chooser = frmInst();
    chooser.BeginChoice();
    chooser.Show(ui::kModal, this);
    if (s.Run.CurrentDrumSound < kFirstPercussionSound) {
        ui::MessageBox("This is Not a percussion instrument", ui::kMbOkOnly, QString(), this);
        return;
    }
    // Cancel keeps the last sound's name, so the name alone cannot tell a
    // choice: only a sound chosen now goes to the track (with the channel's
    // effects); anything else leaves the track as it was.
    if (chooser.LastOutcome() != FrmInst::Outcome::Percussion || s.Run.CurrentDrumName.isEmpty()) {
        ShowTrackEffects();
        return;
    }
    // A percussion sound is a key on channel 10: no program change.
    LblInst2->SetCaption(s.Run.CurrentDrumName);
    form1().ShowInstrumentName(s.Run.CurrentDrumName);
    form1().Combo5_Click();
    SyncTrackEffects();
}

void Form3::Command2_Click() { LblInst1_DblClick(); }
void Form3::Command3_Click() { LblInst2_DblClick(); }

void Form3::ShowMelodicInstrument(const QString& name) { LblInst1->SetCaption(name); }
void Form3::ShowPercussionInstrument(const QString& name) { LblInst2->SetCaption(name); }

}  // namespace zl
