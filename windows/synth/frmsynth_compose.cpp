// The Compose tab: recording a take from the computer keyboard, replaying it
// with the Play, Pause, Loop and Stop boxes, saving it as a score file, and
// the four sliders of speed, pauses, file tempo and compression.
//
// The handlers are thin: the compose loop, the replay walk and the export are
// core/synth's (zl::takes); the window hands them its tick wait, its pump,
// its boxes and its output.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "core/base/vb_math.h"
#include "core/score/command_bar_tables.h"
#include "core/score/shared_state.h"
#include "core/synth/synth_score_file.h"
#include "core/synth/take_panel.h"
#include "platform/system/clock.h"
#include "windows/main/command_bar_icons.h"
#include "windows/shell/file_dialog.h"
#include "windows/synth/frmsynth.h"
#include "windows/shell/slider_look.h"

namespace zl {
namespace {

using Axis = ui::LabelSlider::Axis;

// Track 945 twips, knob 105 twips.
constexpr int kTrackPx = 63;
// With the 63 px track, the knob's left edge travels 56 px, which is the span knob placement
// multiplies by.
constexpr int kKnobPx = 7;
// The name labels start here; their tracks start 96 px further right, at 496.
constexpr int kSliderLeft = 400;
// Row i puts its name at top 7 + 24i and its track one pixel lower, at 8 + 24i.
constexpr int kSliderRowPx = 24;

// The wait for the first key sleeps until an event arrives, but wakes at
// least this often to see whether the window closed or the program quits.
constexpr int kFirstKeyWakeMs = 50;

// Label8's lamp shows red while off and green while on.
const QColor kLampOff = ui::Rgb(255, 0, 0);
const QColor kLampOn = ui::Rgb(0, 255, 0);

// Handles the events that arrive, sleeping until one does (bounded, so the
// loop still sees a quit or a close in time).
void PumpUntilInput() {
    // The single-shot timer's timeout is itself an event, so the blocking wait returns after at
    // most 50 ms even when no input comes; the timer is destroyed on return, so no stale timeout
    // is left behind.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(kFirstKeyWakeMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // A second, non-blocking pass handles whatever queued up while the first one ran.
    QCoreApplication::processEvents();
}

}  // namespace

// Builds the Compose tab on Frame4; Check5 (Loop) gets no click handler and is only read through
// replay's LoopTicked.
void FrmSynth::CreateComposeControls() {
    QWidget* page = Frame4;
    CmdRec = Add<ui::CommandButton>("CmdRec", page);
    Label8 = Add<ui::Label>("Label8", page);
    Check7 = Add<ui::CheckBox>("Check7", page);
    Check6 = Add<ui::CheckBox>("Check6", page);
    Check5 = Add<ui::CheckBox>("Check5", page);
    Check4 = Add<ui::CheckBox>("Check4", page);
    Frame3 = Add<ui::Frame>("Frame3", page);
    CmdRecord = Add<ui::CommandButton>("CmdRecord", Frame3);
    Text8 = Add<ui::TextBox>("Text8", Frame3);
    Text2 = Add<ui::TextBox>("Text2", page);
    Text11 = Add<ui::TextBox>("Text11", page);
    Text12 = Add<ui::TextBox>("Text12", page);
    CmdRec->Click = [this] { CmdRec_Click(); };
    Check7->Click = [this] { Check7_Click(); };
    Check6->Click = [this] { Check6_Click(); };
    Check4->Click = [this] { Check4_Click(); };
    CmdRecord->Click = [this] { CmdRecord_Click(); };

    // Each row names a track and its knob and says which member pointer receives the created
    // control.
    const struct {
        const char* track;
        const char* knob;
        ui::Label** trackOut;
        ui::Shape** knobOut;
    } sliders[] = {{"LblSpeed", "LblSpeedPtr", &LblSpeed, &LblSpeedPtr},
                   {"LblPauses", "LblPausesPtr", &LblPauses, &LblPausesPtr},
                   {"LblTempo", "LblTempoPtr", &LblTempo, &LblTempoPtr},
                   {"LblFileSpeed", "LblFileSpeedPtr", &LblFileSpeed, &LblFileSpeedPtr}};
    // Fixed names beside the tracks.
    const char* names[] = {"Playing Speed", "Pauses", "Tempo", "Compression"};
    // Each of the four rows gets a fixed name label here; the tracks and knobs are only created
    // now and are positioned later by DesignCompose.
    for (int i = 0; i < 4; ++i) {
        ui::Label* name = Add<ui::Label>(QStringLiteral("lblComposeName%1").arg(i), page);
        name->Move(kSliderLeft, 7 + i * kSliderRowPx, 90, 16);
        name->SetCaption(QString::fromLatin1(names[i]));
        name->SetBackStyle(0);
        *sliders[i].trackOut = Add<ui::Label>(QString::fromLatin1(sliders[i].track), page);
        *sliders[i].knobOut = Add<ui::Shape>(QString::fromLatin1(sliders[i].knob), page);
    }
    // Each slider writes its value as text into a box: speed into Text2, pauses into Text11 and
    // compression into Text12, all hidden, and file tempo into Text8, which is visible in the save
    // frame.
    speedSlider_ = std::make_unique<ui::LabelSlider>(LblSpeed, LblSpeedPtr, Text2, Axis::Horizontal,
                                                     takes::PlayingSpeedText);
    speedSlider_->SetReset(takes::kPlayingSpeedReset.homeFraction,
                           QString::fromLatin1(takes::kPlayingSpeedReset.text));
    pausesSlider_ = std::make_unique<ui::LabelSlider>(LblPauses, LblPausesPtr, Text11, Axis::Horizontal,
                                                      takes::PausesText);
    pausesSlider_->SetReset(takes::kPausesReset.homeFraction, QString::fromLatin1(takes::kPausesReset.text));
    tempoSlider_ = std::make_unique<ui::LabelSlider>(LblTempo, LblTempoPtr, Text8, Axis::Horizontal,
                                                     takes::FileTempoText);
    // The reset writes "200" but leaves the main window's tempo alone, so
    // only a drag stores the value.
    tempoSlider_->SetReset(takes::kFileTempoReset.homeFraction, QString::fromLatin1(takes::kFileTempoReset.text));
    // The tempo is stored only when the last button seen on the tempo track was the left one, so a
    // reset does not change the main window's tempo.
    tempoSlider_->Changed = [this](double f) {
        if (tempoButton_ == ui::kButtonLeft) Shared().Score.Tempo = static_cast<int16_t>(takes::FileTempoValue(f));
    };
    compressionSlider_ = std::make_unique<ui::LabelSlider>(LblFileSpeed, LblFileSpeedPtr, Text12, Axis::Horizontal,
                                                           takes::CompressionText);
    compressionSlider_->SetReset(takes::kCompressionReset.homeFraction,
                                 QString::fromLatin1(takes::kCompressionReset.text));
    // The tempo slider is left out of this list because its track's events are wired by hand
    // below.
    for (ui::LabelSlider* s : {speedSlider_.get(), pausesSlider_.get(), compressionSlider_.get()}) s->ConnectTrack();
    // The tempo track remembers its button, so that only a drag (not the
    // right-button reset) stores the tempo.
    LblTempo->MouseDown = [this](int b, int sh, float x, float y) {
        // The button is recorded before forwarding, so Changed, if the slider fires it from this
        // call, sees which button moved the knob.
        tempoButton_ = b;
        tempoSlider_->MouseDown(b, sh, x, y);
    };
    LblTempo->MouseMove = [this](int b, int sh, float x, float y) {
        tempoButton_ = b;
        tempoSlider_->MouseMove(b, sh, x, y);
    };
    LblTempo->MouseUp = [this](int b, int sh, float x, float y) { tempoSlider_->MouseUp(b, sh, x, y); };
}

void FrmSynth::DesignCompose() {
    // The four replay boxes share one row at top 44, 56 px apart (12, 68, 124, 180), and each
    // starts unticked.
    auto toggle = [](ui::CheckBox& box, int left, const char* caption, const char* tip) {
        box.Move(left, 44, 52, 24);
        box.SetStyle(1);
        box.SetCaption(QString::fromLatin1(caption));
        box.SetToolTipText(QString::fromLatin1(tip));
        box.SetValue(0);
    };
    CmdRec->Move(12, 10, 30, 30);
    CmdRec->SetPicture(commandbar::CommandIcon(commandbar::kRecordingToolbar));
    CmdRec->SetCaption(QString());
    CmdRec->SetToolTipText(QStringLiteral("Start / Stop Composing"));
    Label8->Move(50, 16, 44, 18);
    Label8->SetAlignment(2);
    Label8->SetBorderStyle(1);
    // The compose state is reset before the lamp is drawn, so the lamp's OFF matches it.
    ComposeRun = takes::ComposeState{};
    Label8->SetCaption(QStringLiteral("OFF"));
    Label8->SetBackColor(kLampOff);
    Label8->SetToolTipText(QStringLiteral("Composing"));
    toggle(*Check7, 12, "PLay", "Play");
    toggle(*Check6, 68, "Pause", "Pause / Play");
    toggle(*Check5, 124, "Loop", "Loop Play");
    toggle(*Check4, 180, "Stop", "Stop Playing");

    Frame3->Move(244, 4, 140, 70);
    Frame3->SetCaption(QStringLiteral("File Saving Options"));
    CmdRecord->Move(10, 30, 56, 26);
    CmdRecord->SetCaption(QStringLiteral("Save"));
    CmdRecord->SetToolTipText(QStringLiteral("Save as SNG file"));
    Text8->Move(76, 32, 50, 22);
    Text8->SetToolTipText(QStringLiteral("File Tempo"));

    // The hidden boxes the sliders write; the user sees the sliders only.
    for (ui::TextBox* box : {Text2, Text11, Text12}) box->SetVisible(false);
    Text2->SetToolTipText(QStringLiteral("Playing Speed"));
    Text11->SetToolTipText(QStringLiteral("Length of Pauses"));

    const struct {
        ui::Label* track;
        ui::Shape* knob;
        const char* tip;
        double home;  // where the knob lies for the design value
    } rows[] = {{LblSpeed, LblSpeedPtr, "Playing Speed", takes::kPlayingSpeedReset.homeFraction},
                {LblPauses, LblPausesPtr, "Length of Pauses", 0.0},
                {LblTempo, LblTempoPtr, "File Tempo", takes::kFileTempoReset.homeFraction},
                {LblFileSpeed, LblFileSpeedPtr, "", takes::kCompressionReset.homeFraction}};
    // Knob left = 496 + round(56 * home), so a home of 0.5 puts it at 524; the pauses row uses 0.0
    // rather than a reset fraction.
    for (int i = 0; i < 4; ++i) {
        const auto& r = rows[i];
        const int top = 8 + i * kSliderRowPx;
        r.track->Move(kSliderLeft + 96, top, kTrackPx, 14);
        shell::DesignSliderTrack(*r.track, QString::fromLatin1(r.tip));
        r.knob->Move(kSliderLeft + 96 + static_cast<int>(VbRound((kTrackPx - kKnobPx) * r.home)), top, kKnobPx, 14);
        shell::DesignSliderKnob(*r.knob);
    }
    // The boxes start from the design texts, which replay, compose and export read until a slider
    // writes them.
    Text2->SetText(QString::fromLatin1(takes::kDesignPlayingSpeed));
    Text11->SetText(QString::fromLatin1(takes::kDesignPauses));
    Text12->SetText(QString::fromLatin1(takes::kDesignCompression));
    Text8->SetText(QString::fromLatin1(takes::kDesignFileTempo));
    Takes = takes::TakeLists{};
    ComposeKeys = takes::ComposeKeyState{};
    closing_ = false;
}

// ---- the tick waits and what the loops see of the window

void FrmSynth::WaitTakeTick(float seconds) {
    // An injected TakeTickWait replaces the stopwatch; otherwise SynthStopwatch is restarted and
    // then waited on for the given seconds.
    if (TakeTickWait) {
        TakeTickWait(seconds);
        return;
    }
    StartStopWatch(SynthStopwatch);
    WaitFor(SynthStopwatch, seconds);
}

// The tick length is worked out from Text2's text on each tick, so moving the speed slider while
// composing changes the pace at once.
takes::ComposeIo FrmSynth::ComposeIoOf() {
    takes::ComposeIo io;
    io.WaitTick = [this] { WaitTakeTick(takes::ComposeTickSeconds(Text2->Text())); };
    io.PumpIfInput = [] { PumpUntilInput(); };
    // The loops stop once the program quits or closing_ is set on the window.
    io.Quitting = [this] { return clock::Quitting() || closing_; };
    io.ShowLamp = [this](bool on) {
        Label8->SetCaption(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
        Label8->SetBackColor(on ? kLampOn : kLampOff);
    };
    // Cmd2(1) and ImgPic(1) can each yield null; only the controls that exist get the stop icon
    // and tip.
    io.ShowComposingStarted = [this] {
        const QPixmap stop = commandbar::CommandIcon(commandbar::kStopAllSound);
        if (ui::CommandButton* b = Cmd2(1)) {
            b->SetPicture(stop);
            b->SetToolTipText(QStringLiteral("Stop Composing"));
        }
        if (ui::Image* i = ImgPic(1)) {
            i->SetPicture(stop);
            i->SetToolTipText(QStringLiteral("Stop Composing"));
        }
    };
    return io;
}

takes::ReplayIo FrmSynth::ReplayIoOf() {
    // Send and Reset are taken from the output at this call, while every box callback below reads
    // the box each time it is asked, so ticking Stop, Pause or Loop during replay is seen.
    const synth::SynthOutput out = Output();
    takes::ReplayIo io;
    io.Send = out.Send;
    io.ResetOutput = out.Reset;
    io.WaitTick = [this] { WaitTakeTick(takes::ReplayTickSeconds(Text2->Text())); };
    io.PumpIfInput = [] { PumpUntilInput(); };
    io.Quitting = [this] { return clock::Quitting() || closing_; };
    io.StopTicked = [this] { return Check4->Value() != 0; };
    io.PauseTicked = [this] { return Check6->Value() != 0; };
    io.LoopTicked = [this] { return Check5->Value() != 0; };
    io.UntickStop = [this] { Check4->SetValue(0); };
    io.UntickPlay = [this] { Check7->SetValue(0); };
    // A sounding key is painted red, and RestoreKey returns it to its resting look.
    io.PaintKeySounding = [this](int k) { PaintKey(k, ui::Rgb(255, 0, 0)); };
    io.RestoreKey = [this](int k) { PaintKeyAtRest(k); };
    // Transpose and channel are read from shared state on each call rather than fixed when replay
    // starts.
    io.Transpose = [] { return static_cast<int>(Shared().Transpose); };
    io.Channel = [] { return static_cast<int>(Shared().SynthChannel); };
    return io;
}

// ---- the panel's handlers

void FrmSynth::CmdRec_Click() { takes::ToggleComposing(ComposeRun, Takes, ComposeKeys, ComposeIoOf()); }

// Stops composing with a freshly built set of callbacks; the other handlers call it before they
// act.
void FrmSynth::Comp2_Click() { takes::StopComposing(ComposeRun, ComposeIoOf()); }

// While composing, the replay boxes do nothing; otherwise the replay runs only if Play is now
// ticked, with the pauses value parsed from Text11.
void FrmSynth::Check7_Click() {
    if (ComposeRun.Composing) return;
    Comp2_Click();
    if (Check7->Value() != 0) takes::ReplayTake(Takes, Val(Text11->Text()), ReplayIoOf());
}

void FrmSynth::Check4_Click() {
    if (ComposeRun.Composing) return;
    Comp2_Click();
    // Stop also unticks Play, so the next Play click ticks it and starts a new replay.
    Check7->SetValue(0);
}

// Pause itself only stops composing; its value matters to a running replay through PauseTicked.
void FrmSynth::Check6_Click() {
    if (ComposeRun.Composing) return;
    Comp2_Click();
}

// Saving is refused while composing or when the take lists hold nothing to save.
void FrmSynth::CmdRecord_Click() {
    if (ComposeRun.Composing) return;
    if (takes::TellIfNothingToSave(Takes)) return;
    SharedState& s = Shared();
    clsDialog dialog;
    const QString answer =
        dialog.SaveDialog(this, QString::fromLatin1(takes::kSynthSaveFilter),
                          QString::fromLatin1(takes::kSynthSaveTitle), s.SaveFolder,
                          [](const QString& chosen, int) { return takes::SynthSaveName(chosen); });
    // A cancelled dialog, or a choice that SynthSaveName turns into an empty name, ends the save
    // without writing.
    if (answer.isEmpty()) return;
    const QString name = takes::SynthSaveName(answer);
    if (name.isEmpty()) return;
    // Composing is stopped only once a usable name exists; the export takes compression from
    // Text12, the shared transpose and current instrument, and Text8's file tempo text.
    Comp2_Click();
    const takes::TakeExportSettings settings{Val(Text12->Text()), s.Transpose, s.Run.CurrentInstrument, Text8->Text()};
    takes::SaveTake(Takes, name, settings, s.Score.Tempo);
}

}  // namespace zl
