// The Setup toolbar's controls: creating them and connecting their handlers
// (constructor), and their design state and layout (Design, run before every
// load so that a reloaded toolbar starts as designed).
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "core/score/score_revision.h"
#include "core/score/setup_toolbar.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

// A track box (hide, chord, strum) changes what a running play sounds, as
// an edit of the score does, however it got its tick.
void countAsScoreWrite(ui::CheckBox* box) {
    // The box's toggled signal fires on every change of its checked state, whether from a click,
    // from Design's SetValue(0) or from another window writing the box, so each of those counts as
    // an edit of the score; a null box is skipped.
    if (box) QObject::connect(box, &QAbstractButton::toggled, box, [] { NoteScoreWrite(); });
}

using Axis = ui::LabelSlider::Axis;

// Short aliases of the toolbar's design size, used by every layout step below.
constexpr int kWidth = Form3::kDesignWidth;
constexpr int kHeight = Form3::kDesignHeight;
constexpr int kTitleHeight = 20;
constexpr int kTabLeft = 6;
// The tab container starts 4 pixels below the 20-pixel title strip, at 24.
constexpr int kTabTop = kTitleHeight + 4;
// A page spans its whole container, tab strip included: its controls start
// below the strip.
constexpr int kPageTop = 28;

// Track buttons and hide boxes: one column per track.
constexpr int kTrackLeft = 10;
// Each track column is 52 pixels wide and its button is 46, leaving a 6-pixel gap; track 3, for
// example, sits at 10 + 3 * 52 = 166.
constexpr int kTrackPitch = 52;
constexpr int kTrackButtonWidth = 46;
// The melodic buttons' row is at 50 and the percussion row at 126. Design puts the "Percussion"
// caption 18 above the percussion row, at 108.
constexpr int kMelodyButtonTop = kPageTop + 22;
constexpr int kDrumButtonTop = kPageTop + 98;
// A button is 22 high, so a hide box at +25 leaves a 3-pixel gap below its button.
constexpr int kHideBoxOffset = 25;

// Slider geometry (pixels): tracks and knobs.
constexpr int kHTrackWidth = 260;
// A horizontal track is 16 high with an 8-wide knob. A vertical effect track is 52 high with an
// 8-high knob, which gives 44 pixels of travel. The effect sliders start at 28 + 134 = 162.
constexpr int kHTrackHeight = 16;
constexpr int kHKnobWidth = 8;
constexpr int kBeatsTrackHeight = 64;
constexpr int kVKnobHeight = 8;
constexpr int kEffectTrackHeight = 52;
constexpr int kEffectTrackWidth = 16;
constexpr int kEffectPitch = 108;
constexpr int kEffectTop = kPageTop + 134;

// Track colours, as the windows store them (red in the low byte).
constexpr uint32_t kTrackColours[13] = {0xFF,     0xFF0000, 0xFF00,   0xFF00FF, 0xFFFF00, 0x80FF,  0xFFFF,
                                        0xFFC0C0, 0xC000C0, 0xFF80FF, 0xC0,     0xC00000, 0xC0C0};

// The face of every slider track, set in designTrack.
const QColor kTrackFace = ui::Rgb(176, 184, 200);
const QColor kKnobColour = ui::Rgb(40, 60, 120);

// Melodic tracks 0..7 read "1".."8". Percussion tracks read t - 8, so 10 gives "2" and 12 gives
// "4". Track 8 is given "1" explicitly. Track 9 would also read "1", but Design hides it.
QString trackCaption(int t) {
    if (t < 8) return QString::number(t + 1);
    return t == 8 ? "1" : QString::number(t - 8);  // 8, 10, 11, 12 read 1..4
}

// Column of a track's button: melodic 0..7, percussion 8, 10, 11, 12 as 0..3.
int trackColumn(int t) { return t < 8 ? t : (t == 8 ? 0 : t - 9); }


// The current track's marker on its hide box: a small pointer upwards, to
// the track's button.
QPixmap currentTrackMarker() {
    // A transparent 12x12 pixmap, so that only the arrow shows over the hide box's face.
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // The apex is at the top middle and the base runs along y = 10, so the triangle points up
    // towards the button.
    arrow.moveTo(6, 1);
    arrow.lineTo(11, 10);
    arrow.lineTo(1, 10);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(200, 0, 0));
    p.setPen(QColor(80, 0, 0));
    p.drawPath(arrow);
    return pm;
}

// A track is a blank bordered label whose tag is reset to "0" on every Design.
void designTrack(ui::Label& track) {
    track.SetCaption(QString());
    track.SetBackColor(kTrackFace);
    track.SetBorderStyle(1);
    track.SetTag(QStringLiteral("0"));
}

void designKnob(ui::Shape& knob) {
    knob.SetBackStyle(1);
    knob.SetBackColor(kKnobColour);
    knob.SetFillStyle(0);
    knob.SetFillColor(kKnobColour);
    knob.SetBorderColor(ui::Rgb(230, 230, 240));
}

// BackStyle 0 lets the page show through the caption; the height defaults to 16.
void designCaption(ui::Label& label, const QString& text, int left, int top, int width, int height = 16) {
    label.SetCaption(text);
    label.SetBackStyle(0);
    label.Move(left, top, width, height);
}

// A value box is white, bordered, centred and 18 pixels high.
void designValue(ui::Label& label, const QString& text, int left, int top, int width) {
    label.SetCaption(text);
    label.SetBackStyle(1);
    label.SetBackColor(ui::Rgb(255, 255, 255));
    label.SetBorderStyle(1);
    label.SetAlignment(2);  // centred
    label.Move(left, top, width, 18);
}

// A vertical slider's track, knob and value label below a caption; the knob
// starts `home` of the way down.
void designEffect(ui::Label& caption, ui::Label& track, ui::Shape& knob, ui::Label& value, int index, const char* text,
                  double home) {
    // The four effects sit 108 apart: their lefts are 10, 118, 226 and 334.
    const int left = 10 + index * kEffectPitch;
    designCaption(caption, QString::fromLatin1(text), left, kEffectTop, 90);
    designTrack(track);
    track.Move(left + 4, kEffectTop + 18, kEffectTrackWidth, kEffectTrackHeight);
    designKnob(knob);
    const int travel = kEffectTrackHeight - kVKnobHeight;
    // The knob starts `home` of the 44-pixel travel down. For Pan (index 1, home 0.5) that is left
    // 122 and top 162 + 18 + 22 = 202.
    knob.Move(left + 4, kEffectTop + 18 + static_cast<int>(home * travel), kEffectTrackWidth, kVKnobHeight);
    // The value box sits to the right of the track, level with its middle, and starts at "0".
    designValue(value, "0", left + 26, kEffectTop + 34, 38);
}

}  // namespace

// The controls are created and their handlers bound only once, here. Their captions, values and
// places come from Design, which runs before every load.
Form3::Form3() : Form("Form3") {
    Image1 = Add<ui::Image>("Image1");
    Image1->MouseDown = ui::Bind(this, &Form3::Image1_MouseDown);
    imgTitleClose = Add<ui::Image>("imgTitleClose");
    imgTitleClose->Click = ui::Bind(this, &Form3::imgTitleClose_Click);
    imgTitleClose->MouseDown = ui::Bind(this, &Form3::imgTitleClose_MouseDown);
    imgTitleClose->MouseUp = ui::Bind(this, &Form3::imgTitleClose_MouseUp);
    SSTab1 = Add<ui::TabContainer>("SSTab1");
    // Four pages, indexed 0..3; each Create step below fills one of them.
    SSTab1->SetTabs(4);
    CreateTrackControls();
    CreateChordControls();
    CreateSoundControls();
    CreateSetupControls();
    shell::AddResizeHandles(*this, Resizer, shell::HandleSizes{}, false);
    // Its controls take the keyboard focus, the window itself never does: so
    // the window's own focus loss (which clears the open flag) cannot happen
    // while it is shown, and the flag stays set as long as it is.
    setFocusPolicy(Qt::NoFocus);
}

Form3::~Form3() = default;

void Form3::CreateTrackControls() {
    QWidget* page = SSTab1->Page(0);
    LblMelodyTracks = Add<ui::Label>("LblMelodyTracks", page);
    LblDrumTracks = Add<ui::Label>("LblDrumTracks", page);
    // Thirteen buttons and hide boxes, 0..12, including track 9, which Design hides. Each handler
    // is bound to its own index.
    for (int t = 0; t <= 12; ++t) {
        ui::OptionButton* b = AddTo(TrackSel, t, page);
        b->Click = ui::BindIndex(this, &Form3::TrackSel_Click, t);
        b->MouseDown = ui::BindIndex(this, &Form3::TrackSel_MouseDown, t);
        b->MouseUp = ui::BindIndex(this, &Form3::TrackSel_MouseUp, t);
        ui::CheckBox* hide = AddTo(TrackHide, t, page);
        hide->Click = ui::BindIndex(this, &Form3::TrackHide_Click, t);
        countAsScoreWrite(hide);
    }
    Image3 = Add<ui::Image>("Image3", page);
    LblInst1 = Add<ui::Label>("LblInst1", page);
    LblInst1->DblClick = ui::Bind(this, &Form3::LblInst1_DblClick);
    LblInst2 = Add<ui::Label>("LblInst2", page);
    LblInst2->DblClick = ui::Bind(this, &Form3::LblInst2_DblClick);
    Command2 = Add<ui::CommandButton>("Command2", page);
    Command2->Click = ui::Bind(this, &Form3::Command2_Click);
    Command3 = Add<ui::CommandButton>("Command3", page);
    Command3->Click = ui::Bind(this, &Form3::Command3_Click);
}

void Form3::CreateChordControls() {
    QWidget* page = SSTab1->Page(1);
    LblChordRow = Add<ui::Label>("LblChordRow", page);
    LblStrumRow = Add<ui::Label>("LblStrumRow", page);
    // Chord and strum boxes exist only for the melodic tracks 0..7, so ChordTicked and StrumTicked
    // find no box for 8..12. A strum box has no Click handler, only the score-write hook.
    for (int t = 0; t <= 7; ++t) {
        ui::CheckBox* chord = AddTo(Ch, t, page);
        chord->Click = ui::BindIndex(this, &Form3::Ch_Click, t);
        countAsScoreWrite(chord);
        countAsScoreWrite(AddTo(Chkstrum, t, page));
    }
    Combo3 = Add<ui::ComboBox>("Combo3", page);
    Combo3->Click = ui::Bind(this, &Form3::Combo3_Click);
}

void Form3::CreateSoundControls() {
    QWidget* page = SSTab1->Page(2);
    LblTempoCaption = Add<ui::Label>("LblTempoCaption", page);
    TempoLabel = Add<ui::Label>("TempoLabel", page);
    // Both the tempo slider and other windows write TempoLabel's caption, so every tempo change
    // goes through TempoLabel_Change.
    TempoLabel->Change = ui::Bind(this, &Form3::TempoLabel_Change);
    LblTempo = Add<ui::Label>("LblTempo", page);
    LblTempoPtr = Add<ui::Shape>("LblTempoPtr", page);
    LblSlowFast = Add<ui::Label>("LblSlowFast", page);
    LblBeatsCaption = Add<ui::Label>("LblBeatsCaption", page);
    TxBeats = Add<ui::Label>("TxBeats", page);
    TxBeats->Change = ui::Bind(this, &Form3::TxBeats_Change);
    Lblbeats = Add<ui::Label>("Lblbeats", page);
    LblBeatsPtr = Add<ui::Shape>("LblBeatsPtr", page);
    Label15 = Add<ui::Label>("Label15", page);
    Label2 = Add<ui::Label>("Label2", page);
    lblVolume = Add<ui::Label>("lblVolume", page);
    lblVolumePtr = Add<ui::Shape>("lblVolumePtr", page);
    for (int i = 0; i < 4; ++i) AddTo(LblEffectCaption, i, page);
    LblMod = Add<ui::Label>("LblMod", page);
    lblModPtr = Add<ui::Shape>("lblModPtr", page);
    LMod = Add<ui::Label>("LMod", page);
    LblPan = Add<ui::Label>("LblPan", page);
    LblPanPtr = Add<ui::Shape>("LblPanPtr", page);
    LPan = Add<ui::Label>("LPan", page);
    LblReverb = Add<ui::Label>("LblReverb", page);
    LblReverbPtr = Add<ui::Shape>("LblReverbPtr", page);
    LReverb = Add<ui::Label>("LReverb", page);
    LblChorus = Add<ui::Label>("LblChorus", page);
    LblChorusPtr = Add<ui::Shape>("LblChorusPtr", page);
    LChorus = Add<ui::Label>("LChorus", page);

    // This turns a fraction-to-integer function into the text a slider writes into its value
    // label. It takes a plain function pointer, so only captureless functions fit.
    const auto number = [](int (*value)(double)) {
        return [value](double f) { return QString::number(value(f)); };
    };
    // Tempo and beats drag on every button and show their value in the
    // label whose change handler applies it.
    tempoSlider_ = std::make_unique<ui::LabelSlider>(LblTempo, LblTempoPtr, TempoLabel, Axis::Horizontal,
                                                     number(setupbar::TempoFromFraction));
    beatsSlider_ = std::make_unique<ui::LabelSlider>(Lblbeats, LblBeatsPtr, TxBeats, Axis::Vertical,
                                                     number(setupbar::BeatsFromFraction));
    // The volume slider's value is the track's velocity; the right button
    // gives the full velocity with the knob at the end.
    volumeSlider_ = std::make_unique<ui::LabelSlider>(lblVolume, lblVolumePtr, nullptr, Axis::Horizontal, nullptr);
    // The volume slider has no value label; its reset puts the knob at the full end.
    volumeSlider_->SetReset(1.0);
    // The volume is written for the current track, not for SelectedChannel, as 0..127 from the
    // knob's fraction.
    volumeSlider_->Changed = [](double f) {
        SharedState& s = Shared();
        s.Score.TrackVolume.set(s.Run.CurrentTrack, setupbar::ZeroTo127FromFraction(f));
    };
    modSlider_ = std::make_unique<ui::LabelSlider>(LblMod, lblModPtr, LMod, Axis::Vertical,
                                                   number(setupbar::ZeroTo127FromFraction));
    // Each effect's reset gives both the knob's fraction and the text shown. Pan resets to the
    // middle of its travel and shows "0".
    modSlider_->SetReset(0.0, QStringLiteral("0"));
    panSlider_ = std::make_unique<ui::LabelSlider>(LblPan, LblPanPtr, LPan, Axis::Vertical,
                                                   number(setupbar::PanFromFraction));
    panSlider_->SetReset(0.5, QStringLiteral("0"));
    reverbSlider_ = std::make_unique<ui::LabelSlider>(LblReverb, LblReverbPtr, LReverb, Axis::Vertical,
                                                      number(setupbar::ZeroTo127FromFraction));
    reverbSlider_->SetReset(0.0, QStringLiteral("0"));
    chorusSlider_ = std::make_unique<ui::LabelSlider>(LblChorus, LblChorusPtr, LChorus, Axis::Vertical,
                                                      number(setupbar::ZeroTo127FromFraction));
    chorusSlider_->SetReset(0.0, QStringLiteral("0"));

    // The tempo and beats tracks also get the form's own mouse handlers, beside their sliders.
    LblTempo->MouseDown = ui::Bind(this, &Form3::LblTempo_MouseDown);
    LblTempo->MouseMove = ui::Bind(this, &Form3::LblTempo_MouseMove);
    LblTempo->MouseUp = ui::Bind(this, &Form3::LblTempo_MouseUp);
    Lblbeats->MouseDown = ui::Bind(this, &Form3::Lblbeats_MouseDown);
    Lblbeats->MouseMove = ui::Bind(this, &Form3::Lblbeats_MouseMove);
    Lblbeats->MouseUp = ui::Bind(this, &Form3::Lblbeats_MouseUp);
    // The sound sliders: after every press and move while dragging the value
    // shown goes to the selected channel (and out as its controller); the
    // release copies the channel's effects into the track.
    const struct {
        // One row per effect: its slider, the label it writes and the controller number sent on a
        // drag.
        ui::LabelSlider* slider;
        ui::Label* value;
        int controller;
    } effects[] = {{modSlider_.get(), LMod, setupbar::kModulation},
                   {panSlider_.get(), LPan, setupbar::kPan},
                   {reverbSlider_.get(), LReverb, setupbar::kReverb},
                   {chorusSlider_.get(), LChorus, setupbar::kChorus}};
    for (const auto& e : effects) {
        // The value label and the controller are captured by value, so each slider's drag sends
        // its own controller.
        e.slider->Dragged = [this, value = e.value, controller = e.controller] { EffectDragged(*value, controller); };
        e.slider->Released = [this] { SyncTrackEffects(); };
        // ConnectTrack is called once the slider's Dragged and Released are set.
        e.slider->ConnectTrack();
    }
    // Volume has only a drag step here; it has no Released sync.
    volumeSlider_->Dragged = [this] { VolumeDragged(); };
    volumeSlider_->ConnectTrack();
}

void Form3::CreateSetupControls() {
    QWidget* page = SSTab1->Page(3);
    FrameDevice = Add<ui::Frame>("FrameDevice", page);
    // Combo2 and the configuration controls are children of their frames, so Design places them
    // relative to the frame.
    Combo2 = Add<ui::ComboBox>("Combo2", FrameDevice);
    Combo2->Click = ui::Bind(this, &Form3::Combo2_Click);
    FrameConfig = Add<ui::Frame>("FrameConfig", page);
    LblTotalNotes = Add<ui::Label>("LblTotalNotes", FrameConfig);
    Text1 = Add<ui::TextBox>("Text1", FrameConfig);
    Text2 = Add<ui::TextBox>("Text2", FrameConfig);
    Command1 = Add<ui::CommandButton>("Command1", FrameConfig);
    Command1->Click = ui::Bind(this, &Form3::Command1_Click);
    Command4 = Add<ui::CommandButton>("Command4", FrameConfig);
    Command4->Click = ui::Bind(this, &Form3::Command4_Click);
    LblStaffHeight = Add<ui::Label>("LblStaffHeight", FrameConfig);
    Text3 = Add<ui::TextBox>("Text3", FrameConfig);
    Text3->Change = ui::Bind(this, &Form3::Text3_Change);
    VScroll3 = Add<ui::VScrollBar>("VScroll3", FrameConfig);
    VScroll3->Change = ui::Bind(this, &Form3::VScroll3_Change);
    VScroll3->LostFocus = ui::Bind(this, &Form3::VScroll3_LostFocus);
    Check1 = Add<ui::CheckBox>("Check1", FrameConfig);
    Check1->Click = ui::Bind(this, &Form3::Check1_Click);
}

// The flag is set first, so the SetValue, SetTab and Clear calls below leave their handlers idle
// until it is cleared at the end.
void Form3::Design() {
    designing_ = true;
    SetCaption("Setup Toolbar");
    // The position is kept; only the size returns to the design size.
    MovePx(LeftPx(), TopPx(), kWidth, kHeight);
    shell::DesignToolbarTitle(*Image1, *imgTitleClose, "Setup Toolbar", kWidth, kTitleHeight);

    // The container is 444 by 270: the width less 6 pixels at each side, and the height less the
    // 24 above and 6 below.
    SSTab1->Move(kTabLeft, kTabTop, kWidth - 2 * kTabLeft, kHeight - kTabTop - 6);
    SSTab1->SetTabCaption(0, "Channels, Instruments");
    SSTab1->SetTabCaption(1, "Polyphonics");
    SSTab1->SetTabCaption(2, "Sound Control");
    SSTab1->SetTabCaption(3, "Setup");
    SSTab1->SetTab(0);
    DesignTrackPage();
    DesignChordPage();
    DesignSoundPage();
    DesignSetupPage();
    // Run after every page is laid out, ZOrder(0) brings the resize handles 0..7 above the pages'
    // controls.
    for (int i = 0; i <= 7; ++i) Resizer(i)->ZOrder(0);
    designing_ = false;
}

void Form3::DesignTrackPage() {
    designCaption(*LblMelodyTracks, "Channels", kTrackLeft, kPageTop + 2, 120);
    designCaption(*LblDrumTracks, "Percussion", kTrackLeft, kDrumButtonTop - 18, 120);
    for (int t = 0; t <= 12; ++t) {
        // For example, track 11 is in column 2 of the percussion row: left 10 + 2 * 52 = 114, top
        // 126. Track 9 goes to -100.
        const int top = t < 8 ? kMelodyButtonTop : kDrumButtonTop;
        // Track 9 exists but is never offered: hidden, left of the page.
        const int left = t == 9 ? -100 : kTrackLeft + trackColumn(t) * kTrackPitch;
        ui::OptionButton* b = TrackSel(t);
        b->Move(left, top, kTrackButtonWidth, 22);
        // The table holds colours as the windows store them, so they are converted first, and the
        // caption colour is chosen to stay readable on that face.
        b->SetBackColor(ui::FromVbColor(kTrackColours[t]));
        b->SetForeColor(ui::ReadableTextOn(b->BackColor()));
        b->SetCaption(trackCaption(t));
        // No track is selected or disabled after a design; selecting one is left to the selection
        // code.
        b->SetValue(false);
        b->SetEnabled(true);
        b->SetToolTipText(QString());
        ui::CheckBox* hide = TrackHide(t);
        hide->Move(left, top + kHideBoxOffset, kTrackButtonWidth, 20);
        hide->SetToolTipText("Hide this channel");
        // Every hide box starts unticked and without the current-track marker.
        hide->SetValue(0);
        hide->SetPicture(QPixmap());
        hide->SetBackColor(ui::Rgb(255, 255, 255));
        hide->SetEnabled(true);
        b->SetVisible(t != 9);
        hide->SetVisible(t != 9);
    }
    // Image3 only holds the marker picture, so it stays hidden.
    Image3->SetPicture(currentTrackMarker());
    Image3->SetVisible(false);
    LblInst1->SetBorderStyle(1);
    LblInst1->SetBackStyle(1);
    LblInst1->SetBackColor(ui::Rgb(255, 255, 255));
    // The melodic instrument's name is at 204 and the drum sound's at 232, each with its "Inst"
    // button 340 pixels to the right.
    LblInst1->Move(kTrackLeft, kPageTop + 176, 330, 22);
    LblInst2->SetBorderStyle(1);
    LblInst2->SetBackStyle(1);
    LblInst2->SetBackColor(ui::Rgb(255, 255, 255));
    LblInst2->Move(kTrackLeft, kPageTop + 204, 330, 22);
    Command2->SetCaption("Inst");
    Command2->Move(kTrackLeft + 340, kPageTop + 176, 70, 24);
    Command3->SetCaption("Inst");
    Command3->Move(kTrackLeft + 340, kPageTop + 204, 70, 24);
}

void Form3::DesignChordPage() {
    designCaption(*LblChordRow, "Chord", kTrackLeft, kPageTop + 28, 48);
    designCaption(*LblStrumRow, "Strum", kTrackLeft, kPageTop + 56, 48);
    for (int t = 0; t <= 7; ++t) {
        // The chord columns are 46 apart with 42-wide boxes; track 7 spans 384..426.
        const int left = 62 + t * 46;
        // A chord box and the strum box below it share the track's number and colour.
        for (ui::CheckBox* box : {Ch(t), Chkstrum(t)}) {
            box->SetCaption(QString::number(t + 1));
            box->SetBackColor(ui::FromVbColor(kTrackColours[t]));
            box->SetForeColor(ui::ReadableTextOn(box->BackColor()));
            box->SetValue(0);
        }
        Ch(t)->Move(left, kPageTop + 26, 42, 22);
        Chkstrum(t)->Move(left, kPageTop + 54, 42, 22);
    }
    // Combo3 is emptied on each design; its rows are filled by the track code.
    Combo3->Clear();
    Combo3->Move(kTrackLeft, kPageTop + 100, 420, 26);
}

void Form3::DesignSoundPage() {
    designCaption(*LblTempoCaption, "Tempo", kTrackLeft, kPageTop + 8, 44);
    // The tempo starts at "100", which matches the knob placed below.
    designValue(*TempoLabel, "100", kTrackLeft + 50, kPageTop + 6, 48);
    TempoLabel->SetToolTipText("Tempo (playing speed)");
    designTrack(*LblTempo);
    LblTempo->Move(kTrackLeft, kPageTop + 32, kHTrackWidth, kHTrackHeight);
    designKnob(*LblTempoPtr);
    // At the start-up tempo 100: a fifth of the travel.
    LblTempoPtr->Move(kTrackLeft + (kHTrackWidth - kHKnobWidth) / 5, kPageTop + 32, kHKnobWidth, kHTrackHeight);
    designCaption(*LblSlowFast, "< Slow  |  Fast >", kTrackLeft, kPageTop + 50, kHTrackWidth);
    LblSlowFast->SetAlignment(2);

    // The beats group starts at 10 + 260 + 50 = 320, and its 64-high track sits at 370 with the
    // knob at its top.
    const int beatsLeft = kTrackLeft + kHTrackWidth + 50;
    designCaption(*LblBeatsCaption, "Beats", beatsLeft, kPageTop + 8, 40);
    designValue(*TxBeats, "4", beatsLeft, kPageTop + 30, 36);
    designTrack(*Lblbeats);
    Lblbeats->Move(beatsLeft + 50, kPageTop + 6, kEffectTrackWidth, kBeatsTrackHeight);
    designKnob(*LblBeatsPtr);
    LblBeatsPtr->Move(beatsLeft + 50, kPageTop + 6, kEffectTrackWidth, kVKnobHeight);

    designCaption(*Label15, "Channel  Volume", kTrackLeft, kPageTop + 82, 120);
    // The volume starts at "127", with its knob at the right end, at 10 + 260 - 8 = 262.
    designValue(*Label2, "127", kTrackLeft + 124, kPageTop + 80, 44);
    designTrack(*lblVolume);
    lblVolume->Move(kTrackLeft, kPageTop + 104, kHTrackWidth, kHTrackHeight);
    designKnob(*lblVolumePtr);
    lblVolumePtr->Move(kTrackLeft + kHTrackWidth - kHKnobWidth, kPageTop + 104, kHKnobWidth, kHTrackHeight);

    // Modulation, reverb and chorus start at the top of their travel; pan starts in the middle.
    designEffect(*LblEffectCaption(0), *LblMod, *lblModPtr, *LMod, 0, "Modulation", 0.0);
    designEffect(*LblEffectCaption(1), *LblPan, *LblPanPtr, *LPan, 1, "Pan", 0.5);
    designEffect(*LblEffectCaption(2), *LblReverb, *LblReverbPtr, *LReverb, 2, "Reverb", 0.0);
    designEffect(*LblEffectCaption(3), *LblChorus, *LblChorusPtr, *LChorus, 3, "Chorus", 0.0);
}

void Form3::DesignSetupPage() {
    FrameDevice->SetCaption("Midi Device");
    FrameDevice->Move(kTrackLeft, kPageTop + 6, 420, 60);
    Combo2->Move(10, 24, 400, 26);
    FrameConfig->SetCaption("Configuration");
    FrameConfig->Move(kTrackLeft, kPageTop + 76, 420, 110);
    designCaption(*LblTotalNotes, "Total Notes ", 10, 26, 88);
    Text1->Move(100, 22, 80, 24);
    Text1->SetToolTipText("Total notes currently available");
    // Text2 holds how many columns "Add" and "Subt" change the song by.
    Text2->Move(186, 22, 56, 24);
    Command1->SetCaption("Add");
    Command1->Move(250, 22, 74, 24);
    Command1->SetToolTipText("Add new notes");
    Command4->SetCaption("Subt");
    Command4->Move(330, 22, 74, 24);
    Command4->SetToolTipText("Subtract notes");
    designCaption(*LblStaffHeight, "Staff Height", 10, 68, 88);
    Text3->Move(100, 64, 40, 24);
    Text3->SetToolTipText("Line spacing");
    VScroll3->Move(142, 62, 17, 28);
    // Runs from 16 at the top to 2 at the bottom, so the up arrow raises it.
    VScroll3->SetMin(16);
    VScroll3->SetMax(2);
    VScroll3->SetValue(8);
    // The guides box keeps whatever tick it last had, since Design does not reset it.
    Check1->Move(200, 64, 110, 24);
    Check1->SetCaption("# Guides");
    Check1->SetToolTipText("Show Sharp # Notes Guide");
}

}  // namespace zl
