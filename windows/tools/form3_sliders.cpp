// The Setup toolbar's sliders and channels: tempo and beats per measure, the
// current track's volume, and the selected channel's four effects with the
// channel reset at load and the copy of a channel's effects into the score.
#include "core/base/vb_math.h"
#include "core/score/command_bar_tables.h"
#include "core/score/setup_toolbar.h"
#include "core/score/shared_state.h"
#include "windows/main/form1.h"
#include "windows/tools/form3.h"

namespace zl {

// ---- tempo and beats

void Form3::TempoLabel_Change() {
    if (designing_) return;
    StoreInt16(Shared().Score.Tempo, VbRound(Num(TempoLabel->Caption())));
}

void Form3::TxBeats_Change() {
    if (designing_) return;
    SharedState& s = Shared();
    const double newBeats = Val(TxBeats->Caption());
    if (const auto tempo = setupbar::RescaledTempo(s.Score.Tempo, s.Score.MeasureBeats, newBeats)) s.Score.Tempo = *tempo;
    TempoLabel->SetCaption(QString::number(s.Score.Tempo));
    StoreInt16(s.Score.MeasureBeats, VbRound(newBeats));
    // Beats set by other means (the stored value at load, another window)
    // move the knob to where they are; a drag has put it there already.
    if (!beatsSlider_->Dragging()) beatsSlider_->MoveKnobToFraction(setupbar::FractionFromBeats(s.Score.MeasureBeats));
    if (!ui::IsLoaded<Form1>()) return;
    form1().DrawNoteArray();
    form1().DrawBeatArray();
}

void Form3::LblTempo_MouseDown(int b, int sh, float x, float y) { tempoSlider_->MouseDown(b, sh, x, y); }
void Form3::LblTempo_MouseMove(int b, int sh, float x, float y) { tempoSlider_->MouseMove(b, sh, x, y); }
void Form3::LblTempo_MouseUp(int b, int sh, float x, float y) { tempoSlider_->MouseUp(b, sh, x, y); }
void Form3::Lblbeats_MouseDown(int b, int sh, float x, float y) { beatsSlider_->MouseDown(b, sh, x, y); }
void Form3::Lblbeats_MouseMove(int b, int sh, float x, float y) { beatsSlider_->MouseMove(b, sh, x, y); }
void Form3::Lblbeats_MouseUp(int b, int sh, float x, float y) { beatsSlider_->MouseUp(b, sh, x, y); }

// ---- volume

// Whatever the button, while dragging: the current track's velocity goes
// into every column of the track, when that track's button is the pressed
// one.
void Form3::VolumeDragged() {
    SharedState& s = Shared();
    const int t = s.Run.CurrentTrack;
    const ui::OptionButton* b = TrackSel(t);
    if (!b || !b->Value()) return;
    const int16_t volume = s.Score.TrackVolume.get(t);
    setupbar::FillTrackVelocity(s.Score, t, volume);
    ShowTrackVolume(static_cast<int16_t>(t), volume);
}

void Form3::ShowTrackVolume(int16_t track, int16_t volume) {
    Label2->SetCaption(QString::number(volume));
    Label15->SetCaption(tracks::TrackVolumeHeading(track));
}

// ---- effects

// Whatever the button, while dragging: the value the label shows goes into
// the selected channel's record and out as its controller.
void Form3::EffectDragged(ui::Label& value, int controller) {
    SharedState& s = Shared();
    ChannelRecord* record = s.ChannelTable.find(SelectedChannel);
    if (!record) return;
    const auto shown = VbToInteger<int>(VbInt(Val(value.Caption())));
    if (!shown) return;
    setupbar::ApplyEffect(*record, SelectedChannel, controller, *shown, [this](uint32_t m) { SendToOutput(m); });
}

// ---- channels

void Form3::ResetChannels() {
    SharedState& s = Shared();
    setupbar::ResetChannels(s.ChannelTable, s.Run.CurrentInstrument, s.Run.CurrentDrumSound,
                            [this](uint32_t m) { SendToOutput(m); });
    // The reset is no choice of the user's: the score keeps its effects.
    ShowTrackEffects();
}

// A song read from a file brings its tracks' effects; the channels that an
// instrument choice or a slider copies back into the score must hold them,
// or the copy would put the start's settings over the song's.
void Form3::TakeSongEffects() {
    SharedState& s = Shared();
    setupbar::TakeSongEffects(s.ChannelTable, s.Score);
    ShowTrackEffects();
}

// The selected channel's record on the effect labels; the knobs stay where
// they are.
const ChannelRecord* Form3::ShowTrackEffects() {
    const ChannelRecord* r = Shared().ChannelTable.find(SelectedChannel);
    if (!r) return nullptr;
    LMod->SetCaption(QString::number(r->Modulation));
    LReverb->SetCaption(QString::number(r->Reverb));
    LChorus->SetCaption(QString::number(r->Chorus));
    LPan->SetCaption(QString::number(r->Pan - kCentrePan));
    return r;
}

// After the user changed a value on the toolbar (a slider released, an
// instrument chosen): the channel's effects replace the per-note effects of
// its track.
void Form3::SyncTrackEffects() {
    if (const ChannelRecord* r = ShowTrackEffects()) setupbar::CopyChannelEffects(Shared().Score, SelectedChannel, *r);
}

}  // namespace zl
