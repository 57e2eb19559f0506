// The synthesizer's channel slider, volume slider and four effect sliders.
// Each sound slider changes the record of the current channel in the shared
// channel table and sends the matching controller at once; the channel
// slider only chooses the channel and shows its effect values.
#include "core/base/vb_math.h"
#include "core/score/shared_state.h"
#include "core/synth/channel_table.h"
#include "windows/synth/frmsynth.h"
#include "windows/shell/slider_look.h"

namespace zl {
namespace {

using Axis = ui::LabelSlider::Axis;

// The effect tracks stand upright, 14 wide and 72 high with a 6-high knob, one per 70-wide cell,
// so the four tracks start at x 20, 90, 160 and 230, each 4 right of its fixed name.
constexpr int kEffectTrackWidth = 14;
constexpr int kEffectTrackHeight = 72;
constexpr int kEffectKnobHeight = 6;
constexpr int kEffectCellWidth = 70;
// The channel and volume tracks lie across, 140 wide from x 90 with a 7-wide knob, so a knob at
// the far end starts at 90 + 140 - 7 = 223.
constexpr int kHorizontalTrackWidth = 140;
constexpr int kHorizontalKnobWidth = 7;

// Used for both the fixed names and the value labels: the caption goes in as Latin-1 text and the
// back style is set to 0.
void designValue(ui::Label& value, const char* text) {
    value.SetCaption(QString::fromLatin1(text));
    value.SetBackStyle(0);
}

// Both turn a knob fraction into label text; the mapping from fraction to number is synth's, and
// pan shows its own scale.
QString effectText(double f) { return QString::number(synth::EffectFromFraction(f)); }
QString panText(double f) { return QString::number(synth::PanShownFromFraction(f)); }

// The whole-number value of a label's text, as the sliders re-read it.
int labelValue(const ui::Label& label) {
    // When the caption gives no number the value is 0; otherwise it is rounded and clamped to the
    // 16-bit range, so a caption of 40000 reads back as 32767.
    const auto v = VbRoundToInt64(Val(label.Caption()));
    return v ? static_cast<int>(std::clamp<int64_t>(*v, -32768, 32767)) : 0;
}

}  // namespace

// Must run before DesignSliders, which moves these controls and reaches the tracks through the
// sliders' Track(). The channel and volume tracks go on Frame7 and the four effect tracks on
// Frame9; each track has a Shape knob and a Label that shows its value.
void FrmSynth::CreateSliders() {
    QWidget* sound1 = Frame7;
    LblCh = Add<ui::Label>("LblCh", sound1);
    LblChPtr = Add<ui::Shape>("LblChPtr", sound1);
    LblChannel = Add<ui::Label>("LblChannel", sound1);
    lblVolume = Add<ui::Label>("lblVolume", sound1);
    lblVolumePtr = Add<ui::Shape>("lblVolumePtr", sound1);
    Label11 = Add<ui::Label>("Label11", sound1);
    QWidget* sound2 = Frame9;
    LblPan = Add<ui::Label>("LblPan", sound2);
    LblPanPtr = Add<ui::Shape>("LblPanPtr", sound2);
    LPan = Add<ui::Label>("LPan", sound2);
    LblReverb = Add<ui::Label>("LblReverb", sound2);
    LblReverbPtr = Add<ui::Shape>("LblReverbPtr", sound2);
    LReverb = Add<ui::Label>("LReverb", sound2);
    LblChorus = Add<ui::Label>("LblChorus", sound2);
    LblChorusPtr = Add<ui::Shape>("LblChorusPtr", sound2);
    LChorus = Add<ui::Label>("LChorus", sound2);
    LblMod = Add<ui::Label>("LblMod", sound2);
    lblModPtr = Add<ui::Shape>("lblModPtr", sound2);
    LMod = Add<ui::Label>("LMod", sound2);

    // Fixed names beside the tracks.
    const struct {
        QWidget* container;
        const char* text;
        int left, top;
    } names[] = {{sound1, "Channel", 12, 55}, {sound1, "Volume", 12, 81},   {sound2, "Pan", 16, 88},
                 {sound2, "Reverb", 86, 88},  {sound2, "Chorus", 156, 88}, {sound2, "Mod", 226, 88}};
    for (const auto& n : names) {
        // The object name is "lblName" plus the text, e.g. "lblNameReverb", so the six name labels
        // have different names.
        ui::Label* name = Add<ui::Label>(QStringLiteral("lblName") + QString::fromLatin1(n.text), n.container);
        name->Move(n.left, n.top, 70, 16);
        designValue(*name, n.text);
    }

    // The label shows the caption of the channel the fraction picks. Each change sets the shared
    // SynthChannel and then has UpdateControls show that channel's effect values, so a channel
    // change sends nothing.
    chSlider_ = std::make_unique<ui::LabelSlider>(LblCh, LblChPtr, LblChannel, Axis::Horizontal, [](double f) {
        return synth::ChannelCaption(synth::ChannelFromFraction(f));
    });
    chSlider_->SetReset(0.0);
    chSlider_->Changed = [this](double f) {
        Shared().SynthChannel = synth::ChannelFromFraction(f);
        UpdateControls();
    };
    // Reset points: volume at the full fraction 1.0 showing 127, pan at the middle 0.5 showing 0,
    // and chorus, modulation and reverb at 0.
    volumeSlider_ = std::make_unique<ui::LabelSlider>(lblVolume, lblVolumePtr, Label11, Axis::Horizontal, effectText);
    volumeSlider_->SetReset(1.0, QStringLiteral("127"));
    chorusSlider_ = std::make_unique<ui::LabelSlider>(LblChorus, LblChorusPtr, LChorus, Axis::Vertical, effectText);
    chorusSlider_->SetReset(0.0, QStringLiteral("0"));
    modSlider_ = std::make_unique<ui::LabelSlider>(LblMod, lblModPtr, LMod, Axis::Vertical, effectText);
    modSlider_->SetReset(0.0, QStringLiteral("0"));
    panSlider_ = std::make_unique<ui::LabelSlider>(LblPan, LblPanPtr, LPan, Axis::Vertical, panText);
    panSlider_->SetReset(0.5, QStringLiteral("0"));
    reverbSlider_ = std::make_unique<ui::LabelSlider>(LblReverb, LblReverbPtr, LReverb, Axis::Vertical, effectText);
    reverbSlider_->SetReset(0.0, QStringLiteral("0"));
    // The sound sliders change the current channel while they are dragged;
    // at the release the effect labels show the channel's record again.
    const struct {
        ui::LabelSlider* slider;
        ui::Label* value;
        synth::Effect effect;
    } effects[] = {{chorusSlider_.get(), LChorus, synth::Effect::Chorus},
                   {modSlider_.get(), LMod, synth::Effect::Modulation},
                   {panSlider_.get(), LPan, synth::Effect::Pan},
                   {reverbSlider_.get(), LReverb, synth::Effect::Reverb}};
    for (const auto& e : effects) {
        // The handler captures its own value label and effect, so one EffectSliderMoved serves all
        // four sliders; the effect passes as an int and is cast back there.
        e.slider->Dragged = [this, value = e.value, effect = e.effect] {
            EffectSliderMoved(*value, static_cast<int>(effect));
        };
        // On release the effect labels are rewritten from the channel table for the current
        // channel.
        e.slider->Released = [this] { UpdateControls(); };
    }
    // Volume gets no Released handler, so its label keeps what VolumeSliderMoved last wrote.
    volumeSlider_->Dragged = [this] { VolumeSliderMoved(); };

    const struct {
        ui::Label* track;
        void (FrmSynth::*down)(int, int, float, float);
        void (FrmSynth::*move)(int, int, float, float);
        void (FrmSynth::*up)(int, int, float, float);
    } tracks[] = {
        {LblCh, &FrmSynth::LblCh_MouseDown, &FrmSynth::LblCh_MouseMove, &FrmSynth::LblCh_MouseUp},
        {lblVolume, &FrmSynth::lblVolume_MouseDown, &FrmSynth::lblVolume_MouseMove, &FrmSynth::lblVolume_MouseUp},
        {LblChorus, &FrmSynth::LblChorus_MouseDown, &FrmSynth::LblChorus_MouseMove, &FrmSynth::LblChorus_MouseUp},
        {LblMod, &FrmSynth::LblMod_MouseDown, &FrmSynth::LblMod_MouseMove, &FrmSynth::LblMod_MouseUp},
        {LblPan, &FrmSynth::LblPan_MouseDown, &FrmSynth::LblPan_MouseMove, &FrmSynth::LblPan_MouseUp},
        {LblReverb, &FrmSynth::LblReverb_MouseDown, &FrmSynth::LblReverb_MouseMove, &FrmSynth::LblReverb_MouseUp},
    };
    // Each track's mouse events go to the form's named handlers, which forward them to the
    // matching slider.
    for (const auto& t : tracks) {
        t.track->MouseDown = ui::Bind(this, t.down);
        t.track->MouseMove = ui::Bind(this, t.move);
        t.track->MouseUp = ui::Bind(this, t.up);
    }
}

// Lays out the two horizontal sliders and then the four vertical effect sliders, and gives each
// value label its starting caption.
void FrmSynth::DesignSliders() {
    auto horizontal = [](ui::Label& track, ui::Shape& knob, ui::Label& value, int top, const char* tip,
                         const char* text, bool knobAtEnd) {
        track.Move(90, top, kHorizontalTrackWidth, 14);
        shell::DesignSliderTrack(track, QString::fromLatin1(tip));
        // knobAtEnd puts the volume knob at the right end, matching its 127 caption; the channel
        // knob starts at the left, matching " Ch 0".
        knob.Move(knobAtEnd ? 90 + kHorizontalTrackWidth - kHorizontalKnobWidth : 90, top, kHorizontalKnobWidth, 14);
        shell::DesignSliderKnob(knob);
        // The value label sits 8 past the track's end, at x 238, one pixel above the track.
        value.Move(90 + kHorizontalTrackWidth + 8, top - 1, 60, 16);
        designValue(value, text);
    };
    horizontal(*LblCh, *LblChPtr, *LblChannel, 56, "Channel", " Ch 0", false);
    horizontal(*lblVolume, *lblVolumePtr, *Label11, 82, "Volume", "127", true);

    const struct {
        ui::Label* track;
        ui::Shape* knob;
        ui::Label* value;
        const char* tip;
        const char* text;
        bool middle;
    } effects[] = {{LblPan, LblPanPtr, LPan, "Pan", "00", true},
                   {LblReverb, LblReverbPtr, LReverb, "Reverb", "000", false},
                   {LblChorus, LblChorusPtr, LChorus, "Chorus", "000", false},
                   {LblMod, lblModPtr, LMod, "Modulation", "000", false}};
    for (int i = 0; i < 4; ++i) {
        const auto& e = effects[i];
        const int left = 20 + i * kEffectCellWidth;
        e.track->Move(left, 10, kEffectTrackWidth, kEffectTrackHeight);
        shell::DesignSliderTrack(*e.track, QString::fromLatin1(e.tip));
        // Pan's knob starts centred, at 10 + (72 - 6) / 2 = 43, matching its middle reset; the
        // other knobs start at the top of their tracks.
        const int knobTop = e.middle ? 10 + (kEffectTrackHeight - kEffectKnobHeight) / 2 : 10;
        e.knob->Move(left, knobTop, kEffectTrackWidth, kEffectKnobHeight);
        shell::DesignSliderKnob(*e.knob);
        e.value->Move(left + kEffectTrackWidth + 6, 10, 40, 16);
        designValue(*e.value, e.text);
    }
    // Each of the six tracks' tags is set to "0".
    for (auto* s : {chSlider_.get(), volumeSlider_.get(), chorusSlider_.get(), modSlider_.get(), panSlider_.get(),
                    reverbSlider_.get()})
        s->Track()->SetTag(QStringLiteral("0"));
}

// Only the four effect labels are refreshed from the channel table for SynthChannel; the volume
// label and all the knobs stay where they are.
void FrmSynth::UpdateControls() {
    const SharedState& s = Shared();
    const synth::EffectTexts t = synth::EffectTextsOf(s.ChannelTable, s.SynthChannel);
    LPan->SetCaption(t.pan);
    LReverb->SetCaption(t.reverb);
    LChorus->SetCaption(t.chorus);
    LMod->SetCaption(t.modulation);
}

// ---- channel

void FrmSynth::LblCh_MouseDown(int Button, int Shift, float X, float Y) { chSlider_->MouseDown(Button, Shift, X, Y); }
void FrmSynth::LblCh_MouseMove(int Button, int Shift, float X, float Y) { chSlider_->MouseMove(Button, Shift, X, Y); }
void FrmSynth::LblCh_MouseUp(int Button, int Shift, float X, float Y) { chSlider_->MouseUp(Button, Shift, X, Y); }

// ---- effects and volume: after every press and move with the flag set,
// whatever the button, the value label is read back, stored and sent.

void FrmSynth::EffectSliderMoved(ui::Label& value, int effect) {
    // The number is read back from the value label the slider has just written, not from the knob;
    // ApplyEffect stores it in the current channel's record and sends it through Output().
    SharedState& s = Shared();
    synth::ApplyEffect(s.ChannelTable, s.SynthChannel, static_cast<synth::Effect>(effect), labelValue(value),
                       Output());
}

void FrmSynth::VolumeSliderMoved() {
    SharedState& s = Shared();
    // The label's value is clamped to 0 to 127 before it is stored, sent and written back, so a
    // label reading 130 would be sent and shown as 127.
    SynthVolume = static_cast<int16_t>(std::clamp(labelValue(*Label11), 0, 127));
    synth::ApplyVolume(s.ChannelTable, s.SynthChannel, SynthVolume, Output());
    Label11->SetCaption(QString::number(SynthVolume));
}

// The volume label and knob show SynthVolume, as set other than by the slider.
void FrmSynth::ShowSynthVolume() {
    // Used when SynthVolume is set from elsewhere: the caption and the knob position both follow
    // the stored value.
    Label11->SetCaption(QString::number(SynthVolume));
    volumeSlider_->MoveKnobToFraction(synth::FractionFromVolume(SynthVolume));
}

// These handlers only forward the mouse to their slider; what a drag stores and sends is set by
// the Dragged handlers in CreateSliders.
void FrmSynth::LblChorus_MouseDown(int Button, int Shift, float X, float Y) { chorusSlider_->MouseDown(Button, Shift, X, Y); }
void FrmSynth::LblChorus_MouseMove(int Button, int Shift, float X, float Y) { chorusSlider_->MouseMove(Button, Shift, X, Y); }
void FrmSynth::LblChorus_MouseUp(int Button, int Shift, float X, float Y) { chorusSlider_->MouseUp(Button, Shift, X, Y); }
void FrmSynth::LblMod_MouseDown(int Button, int Shift, float X, float Y) { modSlider_->MouseDown(Button, Shift, X, Y); }
void FrmSynth::LblMod_MouseMove(int Button, int Shift, float X, float Y) { modSlider_->MouseMove(Button, Shift, X, Y); }
void FrmSynth::LblMod_MouseUp(int Button, int Shift, float X, float Y) { modSlider_->MouseUp(Button, Shift, X, Y); }
void FrmSynth::LblPan_MouseDown(int Button, int Shift, float X, float Y) { panSlider_->MouseDown(Button, Shift, X, Y); }
void FrmSynth::LblPan_MouseMove(int Button, int Shift, float X, float Y) { panSlider_->MouseMove(Button, Shift, X, Y); }
void FrmSynth::LblPan_MouseUp(int Button, int Shift, float X, float Y) { panSlider_->MouseUp(Button, Shift, X, Y); }
void FrmSynth::LblReverb_MouseDown(int Button, int Shift, float X, float Y) { reverbSlider_->MouseDown(Button, Shift, X, Y); }
void FrmSynth::LblReverb_MouseMove(int Button, int Shift, float X, float Y) { reverbSlider_->MouseMove(Button, Shift, X, Y); }
void FrmSynth::LblReverb_MouseUp(int Button, int Shift, float X, float Y) { reverbSlider_->MouseUp(Button, Shift, X, Y); }
void FrmSynth::lblVolume_MouseDown(int Button, int Shift, float X, float Y) { volumeSlider_->MouseDown(Button, Shift, X, Y); }
void FrmSynth::lblVolume_MouseMove(int Button, int Shift, float X, float Y) { volumeSlider_->MouseMove(Button, Shift, X, Y); }
void FrmSynth::lblVolume_MouseUp(int Button, int Shift, float X, float Y) { volumeSlider_->MouseUp(Button, Shift, X, Y); }

}  // namespace zl
