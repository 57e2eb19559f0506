// The metronome panel on the "Sound  2" tab: the on/off box, the tempo box
// with its slider and five presets, the four beat lamps and the optional
// click tone. The beat timing and what a beat shows and sends are
// core/synth's (metronome.h, metronome_panel.h); the panel only switches the
// metronome and paints what a beat gives.
#include "core/base/vb_math.h"
#include "core/score/shared_state.h"
#include "core/base/delivery_lookahead.h"
#include "core/synth/metronome_panel.h"
#include "platform/midi/midi_out.h"
#include "platform/ui/vb_color.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

using Axis = ui::LabelSlider::Axis;

constexpr int kPanelLeft = 320;
constexpr int kTrackWidth = 220;
constexpr int kKnobWidth = 7;
constexpr double kMaxTempo = metro::kMaxTempo;
constexpr int kPresets[] = {30, 60, 120, 180, 240};

QColor lampColour(uint32_t vbColour) { return ui::FromVbColor(static_cast<int32_t>(vbColour)); }

}  // namespace

void FrmSynth::CreateMetronomeControls() {
    QWidget* page = Frame9;
    chkRunning = Add<ui::CheckBox>("chkRunning", page);
    txtValue = Add<ui::TextBox>("txtValue", page);
    Check9 = Add<ui::CheckBox>("Check9", page);
    Lblbeats = Add<ui::Label>("Lblbeats", page);
    LblBeatsptr = Add<ui::Shape>("LblBeatsptr", page);
    for (int i = 0; i < 5; ++i) {
        ui::OptionButton* opt = AddTo(Optbeat, i, page);
        opt->Click = [this, i] { Optbeat_Click(i); };
    }
    Picmetro = Add<ui::PictureBox>("Picmetro", page);
    for (int i = 0; i < metro::kLampCount; ++i) AddTo(pctBeat, i, Picmetro);

    chkRunning->Click = [this] { chkRunning_Click(); };
    txtValue->Change = [this] { txtValue_Change(); };
    Lblbeats->MouseDown = ui::Bind(this, &FrmSynth::Lblbeats_MouseDown);
    Lblbeats->MouseMove = ui::Bind(this, &FrmSynth::Lblbeats_MouseMove);
    Lblbeats->MouseUp = ui::Bind(this, &FrmSynth::Lblbeats_MouseUp);
    beatsSlider_ = std::make_unique<ui::LabelSlider>(Lblbeats, LblBeatsptr, txtValue, Axis::Horizontal, [](double f) {
        return QString::number(static_cast<int>(VbInt(kMaxTempo * f)));
    });
    // The right button goes back to 120 beats per minute; the knob's left
    // edge then lies 120/300 of the track in, less the knob's width.
    const double home = (kTrackWidth * 120.0 / kMaxTempo - kKnobWidth) / (kTrackWidth - kKnobWidth);
    beatsSlider_->SetReset(home, QStringLiteral("120"));
    cMetronome1.onBeat = [this](int32_t beat) { cMetronome1_onBeat(beat); };
    cMetronome1.SetLookahead(kDeliveryLookahead);
}

void FrmSynth::DesignMetronome() {
    // A reloaded window starts switched off and silent, as a new one does.
    chkRunning->SetValue(0);
    Check9->SetValue(0);
    chkRunning->Move(kPanelLeft, 6, 92, 20);
    chkRunning->SetCaption(QStringLiteral("Metronome"));
    chkRunning->SetToolTipText(QStringLiteral("Metronome On/Off"));
    txtValue->Move(kPanelLeft + 96, 6, 44, 20);
    txtValue->SetText(QStringLiteral("120"));
    Check9->Move(kPanelLeft + 150, 6, 60, 20);
    Check9->SetCaption(QStringLiteral("Tone"));

    Lblbeats->Move(kPanelLeft, 34, kTrackWidth, 14);
    Lblbeats->SetCaption(QString());
    Lblbeats->SetToolTipText(QStringLiteral("Tempo"));
    Lblbeats->SetBackColor(ui::Rgb(176, 184, 200));
    Lblbeats->SetBorderStyle(1);
    Lblbeats->SetTag(QStringLiteral("0"));
    LblBeatsptr->Move(kPanelLeft + kTrackWidth * 120.0 / kMaxTempo - kKnobWidth, 34, kKnobWidth, 14);
    LblBeatsptr->SetBackStyle(1);
    LblBeatsptr->SetBackColor(ui::Rgb(40, 60, 120));
    LblBeatsptr->SetFillStyle(0);
    LblBeatsptr->SetFillColor(ui::Rgb(40, 60, 120));
    LblBeatsptr->SetBorderColor(ui::Rgb(230, 230, 240));

    for (int i = 0; i < 5; ++i) {
        ui::OptionButton* opt = Optbeat(i);
        opt->Move(kPanelLeft + i * 46, 58, 46, 20);
        opt->SetCaption(QString::number(kPresets[i]));
        if (i < 4) opt->SetToolTipText(QStringLiteral("%1 beats per minute").arg(kPresets[i]));
    }
    Optbeat(2)->SetValue(true);

    Picmetro->Move(kPanelLeft + 232, 6, 4 * 26 + 6, 32);
    for (int i = 0; i < metro::kLampCount; ++i) {
        pctBeat(i)->Move(6 + i * 26, 6, 20, 20);
        // The tag keeps the lamp's lit colour, as the lamps are painted from it.
        pctBeat(i)->SetTag(QString::number(i == 0 ? metro::kFirstLampLit : metro::kLampLit));
    }
    Picmetro->SetVisible(false);  // shown while the metronome runs
}

void FrmSynth::ShowLamps(const metro::LampColours& colours) {
    for (int i = 0; i < metro::kLampCount; ++i)
        if (ui::PictureBox* lamp = pctBeat(i)) lamp->SetBackColor(lampColour(colours[i]));
}

void FrmSynth::ResetColors() { ShowLamps(metro::LampsForBeat(0)); }

void FrmSynth::chkRunning_Click() {
    if (chkRunning->Value() == 0) {
        Picmetro->SetVisible(false);
        cMetronome1.StopMetronome();
        return;
    }
    Picmetro->SetVisible(true);
    int32_t bpm = cMetronome1.BeatsPerMinute();
    metro::SetTempoFromText(bpm, txtValue->Text());
    cMetronome1.SetBeatsPerMinute(bpm);
    cMetronome1.StartMetronome();
}

// A text that is not a tempo the slider can show is refused: the box goes
// back to the last one it held.
void FrmSynth::txtValue_Change() {
    const QString text = txtValue->Text();
    if (metro::TempoTextAllowed(text))
        acceptedTempoText_ = text;
    else
        txtValue->SetText(acceptedTempoText_);
}

void FrmSynth::cMetronome1_onBeat(int32_t beat) {
    ShowLamps(metro::LampsForBeat(beat));
    if (Check9->Value() == 0) return;
    // The beat was raised a lookahead before its grid time: the click goes
    // to the output due at that time (the metronome's clock is the steady
    // clock the output delivers on).
    const std::chrono::steady_clock::time_point due(cMetronome1.LastBeatDue());
    for (uint32_t m : metro::ClickMessages(beat, Shared().Transpose))
        winmm::midiOutShortMsgAt(Shared().MidiOutHandle, m, due);
}

void FrmSynth::Optbeat_Click(int Index) {
    ui::OptionButton* opt = Optbeat(Index);
    if (!opt || !opt->Value()) return;
    const int tempo = kPresets[Index];
    txtValue->SetText(QString::number(tempo));
    LblBeatsptr->SetLeft(Lblbeats->Left() + Lblbeats->Width() * tempo / kMaxTempo - LblBeatsptr->Width());
    if (chkRunning->Value() != 0) chkRunning_Click();
}

void FrmSynth::Lblbeats_MouseDown(int Button, int Shift, float X, float Y) {
    beatsSlider_->MouseDown(Button, Shift, X, Y);
}
void FrmSynth::Lblbeats_MouseMove(int Button, int Shift, float X, float Y) {
    beatsSlider_->MouseMove(Button, Shift, X, Y);
}
// The new tempo takes effect when the knob is let go.
void FrmSynth::Lblbeats_MouseUp(int Button, int Shift, float X, float Y) {
    beatsSlider_->MouseUp(Button, Shift, X, Y);
    if (chkRunning->Value() != 0) chkRunning_Click();
}

}  // namespace zl
