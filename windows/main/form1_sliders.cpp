// The note panel's five sliders: velocity (horizontal) and modulation, pan,
// reverb and chorus (vertical). A slider only moves its knob and rewrites its
// caption; the note entry reads the captions when it writes a note.
#include "core/score/command_bar_tables.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "windows/shell/slider_look.h"

namespace zl {
namespace {

using Axis = ui::LabelSlider::Axis;

// These caption formatters are handed to the LabelSlider constructors in CreateSliders: zeroTo127
// serves velocity, modulation, reverb and chorus, and pan serves only the pan slider, each passing
// its argument through the matching sliders helper with 1.0.
QString zeroTo127(double f) { return QString::number(sliders::ZeroTo127Value(f, 1.0)); }
QString pan(double f) { return QString::number(sliders::PanValue(f, 1.0)); }

// The effect sliders stand side by side in their panel.
constexpr int kEffectTrackWidth = 14;
// A vertical knob 5 high on a 24-high track leaves 19 pixels of travel, so the pan knob's middle
// in DesignSliders is 2 + 19 / 2 = 11 by integer division.
constexpr int kEffectTrackHeight = 24;
constexpr int kEffectKnobHeight = 5;
// Each effect cell is 30 wide: a 14-wide track, a 1-pixel gap and a 15-wide caption, so four cells
// give Picture9 its 120-pixel width.
constexpr int kEffectCellWidth = 30;
// The horizontal volume knob is 5 wide on a 64-wide track, so its rightmost place starts at x =
// 59.
constexpr int kVolumeTrackWidth = 64;
constexpr int kVolumeTrackHeight = 14;
constexpr int kVolumeKnobWidth = 5;

// Every caption, vol3 and T1 to T4 alike, gets the same small font and back style, so only its
// starting text differs.
void designCaption(ui::Label& caption, const char* text) {
    caption.SetCaption(QString::fromLatin1(text));
    caption.SetFontSize(7.5);
    caption.SetBackStyle(0);
}

}  // namespace

// Must run before DesignSliders, which dereferences every control made here. The labels and shapes
// are created first because each LabelSlider takes pointers to its track, knob and caption. Only
// the track labels get mouse handlers, so a press on the knob or caption does not reach the slider
// through this wiring.
void Form1::CreateSliders() {
    Picture7 = Add<ui::PictureBox>("Picture7", toolbMenu);
    lblVolume = Add<ui::Label>("lblVolume", Picture7);
    lblVolumePtr = Add<ui::Shape>("lblVolumePtr", Picture7);
    vol3 = Add<ui::Label>("vol3", Picture7);
    // vol3 is bound to vol3_Change, which does nothing, so the reset callback's SetCaption starts
    // no further work.
    vol3->Change = ui::Bind(this, &Form1::vol3_Change);

    Picture9 = Add<ui::PictureBox>("Picture9", toolbMenu);
    LblMod = Add<ui::Label>("LblMod", Picture9);
    lblModPtr = Add<ui::Shape>("lblModPtr", Picture9);
    T1 = Add<ui::Label>("T1", Picture9);
    LblPan = Add<ui::Label>("LblPan", Picture9);
    LblPanPtr = Add<ui::Shape>("LblPanPtr", Picture9);
    T2 = Add<ui::Label>("T2", Picture9);
    LblReverb = Add<ui::Label>("LblReverb", Picture9);
    LblReverbPtr = Add<ui::Shape>("LblReverbPtr", Picture9);
    T3 = Add<ui::Label>("T3", Picture9);
    LblChorus = Add<ui::Label>("LblChorus", Picture9);
    LblChorusPtr = Add<ui::Shape>("LblChorusPtr", Picture9);
    T4 = Add<ui::Label>("T4", Picture9);

    // Only the volume slider is horizontal; the four effect sliders move their knobs vertically.
    volumeSlider_ = std::make_unique<ui::LabelSlider>(lblVolume, lblVolumePtr, vol3, Axis::Horizontal, zeroTo127);
    // A right click puts the velocity back to full and gives the current
    // track its full volume.
    volumeSlider_->SetReset(1.0, QString(), [this] {
        SharedState& s = Shared();
        // The caption is read back from TrackVolume after the set, so vol3 shows the stored value
        // for the current track.
        s.Score.TrackVolume.set(s.Run.CurrentTrack, 127);
        vol3->SetCaption(QString::number(s.Score.TrackVolume.get(s.Run.CurrentTrack)));
    });
    modSlider_ = std::make_unique<ui::LabelSlider>(LblMod, lblModPtr, T1, Axis::Vertical, zeroTo127);
    // Modulation, reverb and chorus reset to the start of their travel with the caption "0".
    modSlider_->SetReset(0.0, QStringLiteral("0"));
    panSlider_ = std::make_unique<ui::LabelSlider>(LblPan, LblPanPtr, T2, Axis::Vertical, pan);
    // Pan resets to half its travel; only the position is passed, with no caption text.
    panSlider_->SetReset(0.5);
    reverbSlider_ = std::make_unique<ui::LabelSlider>(LblReverb, LblReverbPtr, T3, Axis::Vertical, zeroTo127);
    reverbSlider_->SetReset(0.0, QStringLiteral("0"));
    chorusSlider_ = std::make_unique<ui::LabelSlider>(LblChorus, LblChorusPtr, T4, Axis::Vertical, zeroTo127);
    chorusSlider_->SetReset(0.0, QStringLiteral("0"));

    // Each track's MouseDown, MouseMove and MouseUp go to a Form1 handler that forwards them
    // unchanged to the slider built on that track.
    lblVolume->MouseDown = ui::Bind(this, &Form1::lblVolume_MouseDown);
    lblVolume->MouseMove = ui::Bind(this, &Form1::lblVolume_MouseMove);
    lblVolume->MouseUp = ui::Bind(this, &Form1::lblVolume_MouseUp);
    LblMod->MouseDown = ui::Bind(this, &Form1::LblMod_MouseDown);
    LblMod->MouseMove = ui::Bind(this, &Form1::LblMod_MouseMove);
    LblMod->MouseUp = ui::Bind(this, &Form1::LblMod_MouseUp);
    LblPan->MouseDown = ui::Bind(this, &Form1::LblPan_MouseDown);
    LblPan->MouseMove = ui::Bind(this, &Form1::LblPan_MouseMove);
    LblPan->MouseUp = ui::Bind(this, &Form1::LblPan_MouseUp);
    LblReverb->MouseDown = ui::Bind(this, &Form1::LblReverb_MouseDown);
    LblReverb->MouseMove = ui::Bind(this, &Form1::LblReverb_MouseMove);
    LblReverb->MouseUp = ui::Bind(this, &Form1::LblReverb_MouseUp);
    LblChorus->MouseDown = ui::Bind(this, &Form1::LblChorus_MouseDown);
    LblChorus->MouseMove = ui::Bind(this, &Form1::LblChorus_MouseMove);
    LblChorus->MouseUp = ui::Bind(this, &Form1::LblChorus_MouseUp);
}

// Both panels sit on toolbMenu with its background colour and no border: volume at (750, 2), 98
// wide, and the effects at (714, 32), 120 wide.
void Form1::DesignSliders() {
    Picture7->Move(750, 2, 98, 28);
    Picture7->SetBorderStyle(0);
    Picture7->SetBackColor(toolbMenu->BackColor());
    // The track's left edge is at 0 in its panel: the knob's right end is
    // then the track's width minus the knob's.
    lblVolume->Move(0, 7, kVolumeTrackWidth, kVolumeTrackHeight);
    shell::DesignSliderTrack(*lblVolume, QString::fromLatin1("Note Volume"));
    // The knob starts at x = 64 - 5 = 59, the full-velocity end, which matches the caption "127"
    // and the volume reset of 1.0.
    lblVolumePtr->Move(kVolumeTrackWidth - kVolumeKnobWidth, 7, kVolumeKnobWidth, kVolumeTrackHeight);
    shell::DesignSliderKnob(*lblVolumePtr);
    // The caption starts 4 pixels past the track at x = 68 and is 30 wide, so it ends at 98, the
    // panel's width.
    vol3->Move(kVolumeTrackWidth + 4, 7, 30, 14);
    designCaption(*vol3, "127");

    Picture9->Move(714, 32, 4 * kEffectCellWidth, 28);
    Picture9->SetBorderStyle(0);
    Picture9->SetBackColor(toolbMenu->BackColor());
    // This table lets one loop lay out the four effect sliders identically, each with its own
    // tooltip.
    const struct {
        ui::Label* track;
        ui::Shape* knob;
        ui::Label* caption;
        const char* tip;
    } effects[] = {{LblMod, lblModPtr, T1, "Modulation"},
                   {LblPan, LblPanPtr, T2, "Pan"},
                   {LblReverb, LblReverbPtr, T3, "Reverb"},
                   {LblChorus, LblChorusPtr, T4, "Chorus"}};
    for (int i = 0; i < 4; ++i) {
        // The cells start at x = 0, 30, 60 and 90.
        const int left = i * kEffectCellWidth;
        effects[i].track->Move(left, 2, kEffectTrackWidth, kEffectTrackHeight);
        shell::DesignSliderTrack(*effects[i].track, QString::fromLatin1(effects[i].tip));
        // Each knob starts at its track's top edge, y = 2, matching the caption "0".
        effects[i].knob->Move(left, 2, kEffectTrackWidth, kEffectKnobHeight);
        shell::DesignSliderKnob(*effects[i].knob);
        // The caption starts at left + 15, is 30 - 14 - 1 = 15 wide and sits 6 pixels below the
        // track's top.
        effects[i].caption->Move(left + kEffectTrackWidth + 1, 8, kEffectCellWidth - kEffectTrackWidth - 1, 14);
        designCaption(*effects[i].caption, "0");
    }
    // The pan knob is designed at the middle of its track.
    LblPanPtr->SetTop(LblPan->Top() + (kEffectTrackHeight - kEffectKnobHeight) / 2);
}

// Each handler passes the button, shift state and position unchanged to its slider, so all drag
// logic lives in LabelSlider.
void Form1::lblVolume_MouseDown(int Button, int Shift, float X, float Y) { volumeSlider_->MouseDown(Button, Shift, X, Y); }
void Form1::lblVolume_MouseMove(int Button, int Shift, float X, float Y) { volumeSlider_->MouseMove(Button, Shift, X, Y); }
void Form1::lblVolume_MouseUp(int Button, int Shift, float X, float Y) { volumeSlider_->MouseUp(Button, Shift, X, Y); }
void Form1::LblMod_MouseDown(int Button, int Shift, float X, float Y) { modSlider_->MouseDown(Button, Shift, X, Y); }
void Form1::LblMod_MouseMove(int Button, int Shift, float X, float Y) { modSlider_->MouseMove(Button, Shift, X, Y); }
void Form1::LblMod_MouseUp(int Button, int Shift, float X, float Y) { modSlider_->MouseUp(Button, Shift, X, Y); }
void Form1::LblPan_MouseDown(int Button, int Shift, float X, float Y) { panSlider_->MouseDown(Button, Shift, X, Y); }
void Form1::LblPan_MouseMove(int Button, int Shift, float X, float Y) { panSlider_->MouseMove(Button, Shift, X, Y); }
void Form1::LblPan_MouseUp(int Button, int Shift, float X, float Y) { panSlider_->MouseUp(Button, Shift, X, Y); }
void Form1::LblReverb_MouseDown(int Button, int Shift, float X, float Y) { reverbSlider_->MouseDown(Button, Shift, X, Y); }
void Form1::LblReverb_MouseMove(int Button, int Shift, float X, float Y) { reverbSlider_->MouseMove(Button, Shift, X, Y); }
void Form1::LblReverb_MouseUp(int Button, int Shift, float X, float Y) { reverbSlider_->MouseUp(Button, Shift, X, Y); }
void Form1::LblChorus_MouseDown(int Button, int Shift, float X, float Y) { chorusSlider_->MouseDown(Button, Shift, X, Y); }
void Form1::LblChorus_MouseMove(int Button, int Shift, float X, float Y) { chorusSlider_->MouseMove(Button, Shift, X, Y); }
void Form1::LblChorus_MouseUp(int Button, int Shift, float X, float Y) { chorusSlider_->MouseUp(Button, Shift, X, Y); }

// Bound to vol3's Change in CreateSliders and left empty.
void Form1::vol3_Change() {}

// Mod, reverb and chorus return to offset 0 and pan to its computed middle. Volume uses Reset,
// which goes through what SetReset registered in CreateSliders. The chord list then returns to row
// 0.
void Form1::ResetAll() {
    modSlider_->PlaceAt(0);
    // Half the travel, rounded: with an odd travel the caption is not 0.
    panSlider_->PlaceAt(sliders::PanResetOffset(panSlider_->Travel()));
    reverbSlider_->PlaceAt(0);
    chorusSlider_->PlaceAt(0);
    volumeSlider_->Reset();
    Combo3->SetListIndex(0);
    // Combo1_Click reapplies the current instrument to the current track and its selected notes,
    // when that track is melodic.
    Combo1_Click();
}

}  // namespace zl
