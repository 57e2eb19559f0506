// Track selection and the instrument and chord-type choices of the main
// window: the track labels, the current-track label, applying the current
// melodic instrument or drum sound to the selection and the track, one
// note's instrument through the chooser, and the chord type in use.
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "core/score/command_bar_tables.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "core/base/message_box.h"
#include "core/base/scope_restore.h"
#include "core/base/vb_math.h"
#include "windows/tools/form3.h"
#include "windows/tools/form5.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {

bool isTrack(int t) { return t >= 0 && t <= tracks::kLastTrack; }

// The note cells (onsets and held cells) of the selection on track t take
// instrument k; empty cells and other tracks stay as they are.
void applyToSelection(SharedState& s, int t, int16_t k) {
    if (s.Run.SelectionStart <= -1) return;
    for (int c = s.Run.SelectionStart; c <= s.Run.SelectionEnd; ++c)
        if (IsNoteCell(s.Score.NoteArray.get(t, c))) s.Score.InstrumentArray.set(t, c, k);
}

}  // namespace

void Form1::TrackSel_Click(int Index) {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (!isTrack(Index)) return;
    s.Run.CurrentTrack = static_cast<int16_t>(Index);
    s.Score.TrackUsed.set(Index, -1);
    if (s.Run.CurrentTrack < kMelodicTrackCount && s.Run.CurrentTrack > s.Score.TracksInUse) s.Score.TracksInUse = s.Run.CurrentTrack;
    m.NoteTrackArgument = static_cast<int16_t>(Index);
    m.CurrentTrackColor = m.TrackColor.get(Index);
    m.SelectedTrackNumber = static_cast<int16_t>(Index + 1);
    Command9_Click();
}

void Form1::Label8_Click(int Index) {
    SharedState& s = Shared();
    if (Index > 7) Beatbox->SetVisible(true);
    // A number outside the tracks changes nothing more.
    if (!isTrack(Index)) return;

    // Track 9 has no label: the current-track label keeps its colour.
    if (const ui::Label* label = Label8(Index)) {
        // The track's number stays readable on its colour.
        LblTrk->SetBackColor(label->BackColor());
        LblTrk->SetForeColor(label->ForeColor());  // stays readable on dark colours
        form5().ShowTrackColour(label->BackColor(), label->ForeColor());
    }
    s.Run.CurrentTrack = static_cast<int16_t>(Index);
    s.Score.TrackUsed.set(Index, -1);
    LblTrk->SetCaption(tracks::CurrentTrackCaption(Index));
    TrackSel_Click(s.Run.CurrentTrack);

    Form3& setup = form3();
    setup.SelectTrack(static_cast<int16_t>(Index));
    setup.ShowTrackVolume(static_cast<int16_t>(Index), s.Score.TrackVolume.get(s.Run.CurrentTrack));

    DrawNoteStrip();
    DrawSelectorGrid();
    DrawChordStrip();
    if (s.Run.CurrentTrack > 7) Beatbox->SetVisible(true);
    DrawNoteArray();
    if (s.Score.TracksInUse > 7) DrawBeatArray();
}

void Form1::Label8_MouseMove(int Index, int, int, float, float) {
    if (ui::Label* label = Label8(Index)) label->SetToolTipText(tracks::TrackLabelToolTip(Index));
}

void Form1::Combo1_Click() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (s.Run.CurrentInstrumentName.isEmpty())
        s.Run.CurrentInstrument = instruments::ProgramFromSetting(
            settings::GetSetting("Intrumentval", QString::number(instruments::kDefaultProgram)));
    m.ActiveInstrument = s.Run.CurrentInstrument;
    const int t = s.Run.CurrentTrack;
    if (t < 0 || t >= kMelodicTrackCount) return;
    applyToSelection(s, t, s.Run.CurrentInstrument);
    s.Score.TrackInstrument.set(t, s.Run.CurrentInstrument);
    m.NoteTrackArgument = static_cast<int16_t>(t);
    ChangeInstrument(s.Score.TrackInstrument.get(t), static_cast<int16_t>(t));
}

void Form1::Combo5_Click() {
    SharedState& s = Shared();
    MainWindowFields& m = s.Main;
    if (s.Run.CurrentDrumName.isEmpty())
        s.Run.CurrentDrumSound = instruments::DrumSoundFromSetting(
            settings::GetSetting("Intrumentval2", QString::number(instruments::kDefaultDrumSound)));
    m.ActiveInstrument = s.Run.CurrentDrumSound;
    m.LastDrumChoice = s.Run.CurrentDrumSound;
    const int t = s.Run.CurrentTrack;
    if (t < kMelodicTrackCount || !isTrack(t)) return;
    applyToSelection(s, t, s.Run.CurrentDrumSound);
    s.Score.TrackInstrument.set(t, s.Run.CurrentDrumSound);
    m.NoteTrackArgument = static_cast<int16_t>(t);
    ChangeInstrument(s.Score.TrackInstrument.get(t), m.NoteTrackArgument);
}

void Form1::Text5_DblClick() {
    SharedState& s = Shared();
    FrmInst& chooser = frmInst();
    chooser.BeginChoice();
    {
        // While it is up, the chooser picks one note's instrument.
        ScopedValue<int16_t> forNote(s.ChooseForNote, -1);
        chooser.Show(ui::kModal, this);
    }

    // Closing the chooser without a choice changes nothing: the answer of an
    // earlier choice is not applied again.
    const FrmInst::Outcome outcome = chooser.LastOutcome();
    if (outcome != FrmInst::Outcome::Melodic && outcome != FrmInst::Outcome::Percussion) return;
    if (outcome == FrmInst::Outcome::Melodic && s.ChosenProgram > 127) {
        ui::MessageBox("This is a percussion instrument", ui::kMbOkOnly, QString(), this);
        return;
    }

    const int t = s.Run.CurrentTrack;
    // The note chosen in the note strip: LblNote shows its column + 1.
    int32_t column = -1;
    if (StoreInt32(column, Val(LblNote->Caption()))) --column;
    auto setNoteInstrument = [&](int16_t k) {
        if (column >= 0 && column <= s.Score.SongLength) s.Score.InstrumentArray.set(t, column, k);
    };
    auto showName = [&](const QString& name) {
        ShowInstrumentName(name);
        form5().ShowInstrumentName(name);
    };

    if (outcome == FrmInst::Outcome::Melodic && !s.ChosenProgramName.isEmpty() && s.Run.CurrentInstrument < 128) {
        if (const auto message = instruments::NoteProgramChange(s.ChosenProgram, t))
            winmm::midiOutShortMsg(s.MidiOutHandle, *message);
        winmm::midiOutReset(s.MidiOutHandle);
        setNoteInstrument(s.ChosenProgram);
        showName(s.ChosenProgramName);
        applyToSelection(s, t, s.ChosenProgram);
    } else if (outcome == FrmInst::Outcome::Percussion && !s.Run.CurrentDrumName.isEmpty() && s.Run.CurrentDrumSound > 127) {
        winmm::midiOutReset(s.MidiOutHandle);
        setNoteInstrument(s.Run.CurrentDrumSound);
        showName(s.Run.CurrentDrumName);
        Combo5_Click();
        applyToSelection(s, t, s.Run.CurrentDrumSound);
    }
}

void Form1::Combo3_Click() {
    // Whichever list was clicked, the chord type comes from the
    // note-properties window's list (which is created hidden when needed).
    const auto offsets = ChordListOffsets(form5().Combo3->ListIndex());
    if (offsets) Shared().Run.ChordIntervals = {(*offsets)[0], (*offsets)[1], (*offsets)[2]};
}

void Form1::ShowInstrumentName(const QString& name) { Text5->SetText(name); }

void Form1::SelectChord(int16_t index) {
    // The chord list is left where it is: moving it would run its handler,
    // which takes the note-properties window's row instead of this type.
    const auto offsets = ChordTypeOffsets(index);
    const auto caption = chords::SelectChordCaption(index);
    if (!offsets || !caption) return;
    Shared().Run.ChordIntervals = {(*offsets)[0], (*offsets)[1], (*offsets)[2]};
    Label7->SetCaption(*caption);
}

}  // namespace zl
