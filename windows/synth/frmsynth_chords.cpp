// Chords and strumming on the Setup tab: the three mode boxes, the strum box,
// the chord slider with its chord name and the strum slider. The chord
// stages themselves are core/synth's; the window only reads its controls
// into the panel they take and runs them after a computer key's root note.
#include <algorithm>
#include <cmath>

#include "core/score/midi_helpers.h"
#include "core/score/shared_state.h"
#include "platform/midi/midi_out.h"
#include "platform/ui/twips.h"
#include "windows/synth/frmsynth.h"

namespace zl {
namespace {

using Axis = ui::LabelSlider::Axis;

// Left edge of Picture3 inside Frame2, in pixels; DesignChords places the whole chord panel from
// it.
constexpr int kPanelLeft = 476;
// Both knobs use this width, and on the chord track half of it is taken off the span that hovering
// divides by.
constexpr int kKnobPx = 7;              // 105 twips
constexpr int kChordTrackPx = 79;       // 1185 twips
constexpr int kStrumTrackPx = 47;       // 705 twips
// The strum knob rests 1 px in from its track's left end, while the chord knob rests at offset 0.
constexpr int kStrumKnobRestPx = 1;     // 15 twips from the track's left end
const QColor kTrackColour = ui::Rgb(176, 184, 200);
const QColor kKnobColour = ui::Rgb(40, 60, 120);

// 0..10 along the chord track's travel.
int ChordIndexAt(double f) { return std::clamp(static_cast<int>(std::floor(10 * f)), 0, 10); }

// Lays out a 14 px high, captionless, bordered track at the given spot and places its knob on the
// same row, knobOffset pixels right of the track's left edge; the knob gets the same back and fill
// colour, so it paints as one solid block.
void DesignTrack(ui::Label& track, ui::Shape& knob, int left, int top, int width, int knobOffset) {
    track.Move(left, top, width, 14);
    track.SetCaption(QString());
    track.SetBackColor(kTrackColour);
    track.SetBorderStyle(1);
    track.SetTag(QStringLiteral("0"));
    knob.Move(left + knobOffset, top, kKnobPx, 14);
    knob.SetBackStyle(1);
    knob.SetBackColor(kKnobColour);
    knob.SetFillStyle(0);
    knob.SetFillColor(kKnobColour);
}

}  // namespace

// Every pointer made here is dereferenced by DesignChords and by the handlers below, so this runs
// before either; all the controls sit inside Picture3, which sits in Frame2.
void FrmSynth::CreateChordControls() {
    Picture3 = Add<ui::PictureBox>("Picture3", Frame2);
    Check10 = Add<ui::CheckBox>("Check10", Picture3);
    Check2 = Add<ui::CheckBox>("Check2", Picture3);
    Check8 = Add<ui::CheckBox>("Check8", Picture3);
    Chkstrum = Add<ui::CheckBox>("Chkstrum", Picture3);
    LblCrd = Add<ui::Label>("LblCrd", Picture3);
    LblCrdPtr = Add<ui::Shape>("LblCrdPtr", Picture3);
    LblChord = Add<ui::Label>("LblChord", Picture3);
    LblStrum = Add<ui::Label>("LblStrum", Picture3);
    LblStrumPtr = Add<ui::Shape>("LblStrumPtr", Picture3);
    Text4 = Add<ui::TextBox>("Text4", Picture3);
    Text1 = Add<ui::TextBox>("Text1", Picture3);
    // Only the three mode boxes get click handlers; Chkstrum's value is read only when a chord
    // stage runs.
    Check10->Click = [this] { Check10_Click(); };
    Check2->Click = [this] { Check2_Click(); };
    Check8->Click = [this] { Check8_Click(); };
    // The chord track's mouse events pass through the window's handlers rather than straight to
    // the slider, so that hovering between drags can rename the tooltip.
    LblCrd->MouseDown = ui::Bind(this, &FrmSynth::LblCrd_MouseDown);
    LblCrd->MouseMove = ui::Bind(this, &FrmSynth::LblCrd_MouseMove);
    LblCrd->MouseUp = ui::Bind(this, &FrmSynth::LblCrd_MouseUp);
    LblStrum->MouseDown = ui::Bind(this, &FrmSynth::LblStrum_MouseDown);
    LblStrum->MouseMove = ui::Bind(this, &FrmSynth::LblStrum_MouseMove);
    LblStrum->MouseUp = ui::Bind(this, &FrmSynth::LblStrum_MouseUp);

    // The knob fraction picks one of 11 chord types shown in LblChord: f = 0.37 gives floor(3.7) =
    // 3, so type 3. Changed also writes that index into hidden Text4, which RunChordStage reads as
    // text.
    chordSlider_ = std::make_unique<ui::LabelSlider>(LblCrd, LblCrdPtr, LblChord, Axis::Horizontal,
                                                     [](double f) { return SelectChordType(ChordIndexAt(f)); });
    // A reset puts the knob back at the left end and shows chord type 0's name, matching Text4's
    // design value "0".
    chordSlider_->SetReset(0.0, ChordTypeName(0));
    chordSlider_->Changed = [this](double f) { Text4->SetText(QString::number(ChordIndexAt(f))); };
    // The strum slider writes 1 to 11 into hidden Text1: f = 0 gives "1", and f = 1.0 gives
    // floor(10) = 10, plus 1, so "11".
    strumSlider_ = std::make_unique<ui::LabelSlider>(LblStrum, LblStrumPtr, Text1, Axis::Horizontal, [](double f) {
        return QString::number(std::clamp(static_cast<int>(std::floor(10 * f)), 0, 10) + 1);
    });
    strumSlider_->SetReset(0.0, QStringLiteral("1"));
}

void FrmSynth::DesignChords() {
    Picture3->Move(kPanelLeft, 4, 206, 100);
    Picture3->SetBackColor(ui::Rgb(207, 207, 207));
    Picture3->SetBorderStyle(0);
    // Check10 is the only box designed ticked; Chkstrum stands apart from the three mode boxes,
    // further right and wider.
    const struct {
        ui::CheckBox* box;
        int left;
        int width;
        const char* caption;
        const char* tip;
        int value;
    } boxes[] = {{Check10, 4, 28, "1", "Single Notes", 1},
                 {Check2, 36, 28, "2", "Polynotes on Spacebar down", 0},
                 {Check8, 68, 28, "3", "Always play polynotes", 0},
                 {Chkstrum, 110, 60, "Strum", "Strum Notes", 0}};
    for (const auto& b : boxes) {
        b.box->Move(b.left, 4, b.width, 24);
        b.box->SetStyle(1);
        b.box->SetCaption(QString::fromLatin1(b.caption));
        b.box->SetToolTipText(QString::fromLatin1(b.tip));
    }
    // Unticked first, so ticking Check10 does not untick the others again.
    for (const auto& b : boxes) b.box->SetValue(0);
    for (const auto& b : boxes) b.box->SetValue(b.value);

    // The chord knob starts at the track's left end, matching the slider's reset fraction of 0.
    DesignTrack(*LblCrd, *LblCrdPtr, 4, 42, kChordTrackPx, 0);
    LblCrd->SetToolTipText(ChordTypeName(0));
    // The chord name sits 8 px past the chord track's right end, at 4 + 79 + 8 = 91.
    LblChord->Move(4 + kChordTrackPx + 8, 40, 110, 16);
    LblChord->SetCaption(QStringLiteral("Note"));
    LblChord->SetBackStyle(0);
    DesignTrack(*LblStrum, *LblStrumPtr, 4, 72, kStrumTrackPx, kStrumKnobRestPx);
    LblStrum->SetToolTipText(QStringLiteral("Strumming Tempo"));
    // The two hidden boxes carry the slider values to RunChordStage; their design texts match both
    // sliders' reset values.
    for (ui::TextBox* hidden : {Text4, Text1}) hidden->SetVisible(false);
    Text4->SetText(QStringLiteral("0"));
    Text1->SetText(QStringLiteral("1"));
    // Each design clears the chord stages' word and keyboard state.
    ChordWords = {};
    ChordKeyboard = {};
}

// ---- mode boxes: ticking one unticks the other two; unticking leaves none
// ticked, which plays single notes like mode 1.

void FrmSynth::ModeBoxClicked(ui::CheckBox& clicked) {
    // Only a tick clears the other two, and in both cases focus then moves to Picture3, away from
    // the clicked box.
    if (clicked.Value() == 1) {
        for (ui::CheckBox* other : {Check10, Check2, Check8})
            if (other != &clicked) other->SetValue(0);
    }
    Picture3->SetFocus();
}

void FrmSynth::Check10_Click() { ModeBoxClicked(*Check10); }
void FrmSynth::Check2_Click() { ModeBoxClicked(*Check2); }
void FrmSynth::Check8_Click() { ModeBoxClicked(*Check8); }

// ---- chord slider: a drag picks the chord type, hovering names the one under
// the pointer

void FrmSynth::LblCrd_MouseDown(int Button, int Shift, float X, float Y) {
    chordSlider_->MouseDown(Button, Shift, X, Y);
}

void FrmSynth::LblCrd_MouseMove(int Button, int Shift, float X, float Y) {
    // During a drag the pointer moves the knob; otherwise it only updates the tooltip to name the
    // chord type under the pointer.
    if (chordSlider_->Dragging()) {
        chordSlider_->MouseMove(Button, Shift, X, Y);
        return;
    }
    // With the design sizes, span = 79 - 3.5 = 75.5, so X = 40 gives 0.53 and chord type 5; a span
    // of zero or less leaves the tooltip as it is instead of dividing by it.
    const double span = LblCrd->Width() - LblCrdPtr->Width() / 2.0;
    if (span <= 0) return;
    LblCrd->SetToolTipText(ChordTypeName(static_cast<int16_t>(ChordIndexAt(X / span))));
}

void FrmSynth::LblCrd_MouseUp(int Button, int Shift, float X, float Y) { chordSlider_->MouseUp(Button, Shift, X, Y); }

void FrmSynth::LblStrum_MouseDown(int Button, int Shift, float X, float Y) {
    strumSlider_->MouseDown(Button, Shift, X, Y);
}

void FrmSynth::LblStrum_MouseMove(int Button, int Shift, float X, float Y) {
    strumSlider_->MouseMove(Button, Shift, X, Y);
}

void FrmSynth::LblStrum_MouseUp(int Button, int Shift, float X, float Y) {
    strumSlider_->MouseUp(Button, Shift, X, Y);
}

// ---- the chord stages

void FrmSynth::RunChordStage(int16_t k, int16_t channel, bool release,
                             const std::function<void(int note)>& toneSent) {
    // The controls are read afresh on every key, so the stage always sees the boxes and sliders as
    // they stand at that moment.
    ChordControls.spaceBarChords = Check2->Value() == 1;
    ChordControls.alwaysChords = Check8->Value() == 1;
    ChordControls.strum = Chkstrum->Value() == 1;
    ChordControls.chordIndex = Text4->Text();
    ChordControls.strumValue = Text1->Text();
    // The strum knob's pixel offset is handed over in twips.
    ChordControls.strumKnobLeft = ui::PixelsToTwips(strumSlider_->Offset());
    // The space-chord state passed to the stage is whatever Label5 currently shows.
    ChordKeyboard.spaceChordState = Label5->Caption();
    ChordKeyboard.spaceKeyCode = SpaceKeyCode;

    const SharedState& s = Shared();
    const synth::KeyboardIo keys = KeyIo();
    // When toneSent is given, each message goes out first and is then checked: a note-on (high
    // nibble 0x90) reports its note from the second byte, so m = 0x403C90 reports 60. toneSent is
    // held by reference, so the wrapper is only usable during this call.
    std::function<void(uint32_t)> send = keys.out.Send;
    if (toneSent)
        send = [send, &toneSent](uint32_t m) {
            send(m);
            if ((m & 0xF0) == 0x90) toneSent(static_cast<int>((m >> 8) & 0x7F));
        };
    // An injected StrumWait, recognised by its Now being set, replaces the system's wait; the last
    // member stays empty unless filled just below.
    synthchords::ChordIo io{send, keys.out.Reset, keys.PaintPressed, keys.PaintAtRest,
                            StrumWait.Now ? StrumWait : strum::SystemWaitIo(), {}};
    // On the system's clock the strum's tones go out through the output's
    // timed delivery, on the steady clock that wait reads; a tone counts as
    // sent when it is handed over.
    if (!StrumWait.Now)
        io.SendAt = [&toneSent](uint32_t m, std::chrono::nanoseconds due) {
            // This timed path bypasses send, so it reports note-ons to toneSent itself with the
            // same filter; the due count is read as a steady-clock time point.
            winmm::midiOutShortMsgAt(Shared().MidiOutHandle, m, std::chrono::steady_clock::time_point(due));
            if (toneSent && (m & 0xF0) == 0x90) toneSent(static_cast<int>((m >> 8) & 0x7F));
        };
    // The env bundles the controls just copied, the shared transpose and the given channel;
    // release chooses which stage handles key k.
    const synthchords::ChordEnv env{ChordControls, ChordKeyboard, s.Transpose, channel, ChordWords, io};
    if (release)
        synthchords::ChordReleaseStage(env, k);
    else
        synthchords::ChordStage(env, k);
}

}  // namespace zl
