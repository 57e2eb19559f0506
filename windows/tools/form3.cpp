#include "windows/tools/form3.h"

#include "core/playback/midi_device_open.h"
#include "platform/midi_out.h"
#include "platform/settings_store.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "core/base/vb_math.h"
#include "core/score/command_bar_tables.h"
#include "windows/shell/window_frame.h"

namespace zl {
namespace {

// Track colours as the windows store them (red in the low byte).
constexpr uint32_t kTrackColours[13] = {0xFF,     0xFF0000, 0xFF00,   0xFF00FF, 0xFFFF00, 0x80FF,  0xFFFF,
                                        0xFFC0C0, 0xC000C0, 0xFF80FF, 0xC0,     0xC00000, 0xC0C0};

QString trackCaption(int t) {
    if (t < 8) return QString::number(t + 1);
    return t == 8 ? "1" : QString::number(t - 8);  // 8, 10, 11, 12 read 1..4
}

bool ticked(const ui::ControlArray<ui::CheckBox>& boxes, int t) {
    const ui::CheckBox* box = boxes(t);
    return box && box->Value() == 1;
}

}  // namespace

Form3::Form3() : Form("Form3") {
    SSTab1 = Add<ui::TabContainer>("SSTab1");
    SSTab1->SetTabs(4);
    QWidget* tracks = SSTab1->Page(0);
    QWidget* sound = SSTab1->Page(2);
    QWidget* setup = SSTab1->Page(3);
    for (int t = 0; t <= 12; ++t) {
        ui::OptionButton* b = AddTo(TrackSel, t, tracks);
        b->Click = [this, t] { TrackSel_Click(t); };
        b->MouseDown = [this, t](int Button, int Shift, float X, float Y) { TrackSel_MouseDown(t, Button, Shift, X, Y); };
        AddTo(TrackHide, t, tracks);
        if (t < 8) {
            AddTo(Ch, t, tracks);
            AddTo(Chkstrum, t, tracks);
        }
    }
    Image3 = Add<ui::Image>("Image3", tracks);
    TempoLabel = Add<ui::Label>("TempoLabel", sound);
    TempoLabel->Change = ui::Bind(this, &Form3::TempoLabel_Change);
    TxBeats = Add<ui::Label>("TxBeats", sound);
    TxBeats->Change = ui::Bind(this, &Form3::TxBeats_Change);
    Combo2 = Add<ui::ComboBox>("Combo2", setup);
    Combo2->Click = ui::Bind(this, &Form3::Combo2_Click);
    Text1 = Add<ui::TextBox>("Text1", setup);
    Text2 = Add<ui::TextBox>("Text2", setup);
    Text3 = Add<ui::TextBox>("Text3", setup);
    Text3->Change = ui::Bind(this, &Form3::Text3_Change);
    VScroll3 = Add<ui::VScrollBar>("VScroll3", setup);
    VScroll3->Change = ui::Bind(this, &Form3::VScroll3_Change);
    Check1 = Add<ui::CheckBox>("Check1", setup);
    Check1->Click = ui::Bind(this, &Form3::Check1_Click);
    shell::AddResizeHandles(*this, Resizer, shell::HandleSizes{}, false);
}

void Form3::Design() {
    MovePx(0, 0, 330, 250);
    SSTab1->Move(10, 10, 310, 230);
    SSTab1->SetTabCaption(0, "Channels, Instruments");
    SSTab1->SetTabCaption(1, "Polyphonics");
    SSTab1->SetTabCaption(2, "Sound Control");
    SSTab1->SetTabCaption(3, "Setup");
    for (int t = 0; t <= 12; ++t) {
        const int column = t < 8 ? t : t - 8;
        const int top = t < 8 ? 40 : 150;
        ui::OptionButton* b = TrackSel(t);
        b->Move(10 + column * 36, top, 34, 20);
        b->SetBackColor(ui::FromVbColor(kTrackColours[t]));
        b->SetCaption(trackCaption(t));
        b->SetValue(false);
        ui::CheckBox* hide = TrackHide(t);
        hide->Move(10 + column * 36, top + 22, 20, 16);
        hide->SetToolTipText("Hide this channel");
        hide->SetValue(0);
        // Track 9 exists but is never offered here.
        b->SetVisible(t != 9);
        hide->SetVisible(t != 9);
        if (t < 8) {
            Ch(t)->Move(10 + column * 36, top + 42, 20, 16);
            Ch(t)->SetValue(0);
            Ch(t)->SetBackColor(ui::FromVbColor(kTrackColours[t]));
            Chkstrum(t)->Move(10 + column * 36, top + 60, 20, 16);
            Chkstrum(t)->SetValue(0);
            Chkstrum(t)->SetBackColor(ui::FromVbColor(kTrackColours[t]));
        }
    }
    Image3->SetVisible(false);
    TempoLabel->Move(10, 40, 120, 18);
    TempoLabel->SetToolTipText("Tempo (playing speed)");
    TxBeats->Move(10, 70, 60, 18);
    Combo2->Move(10, 40, 280, 22);
    Text1->Move(10, 90, 70, 20);
    Text1->SetToolTipText("Total notes currently available");
    Text2->Move(90, 90, 50, 20);
    Text3->Move(10, 130, 40, 20);
    Text3->SetToolTipText("Line spacing");
    VScroll3->Move(52, 128, 17, 24);
    // Runs from 16 at the top to 2 at the bottom, so the up arrow raises it.
    VScroll3->SetMin(16);
    VScroll3->SetMax(2);
    VScroll3->SetValue(8);
    Check1->Move(90, 130, 100, 20);
    Check1->SetCaption("# Guides");
    Check1->SetToolTipText("Show Sharp # Notes Guide");
}

void Form3::Form_Load() {
    SharedState& s = Shared();
    Text1->SetText(QString::number(s.Score.SongLength));
    Text2->SetText("100");

    s.Run.LineHeight = 8;
    StoreInt16(s.Run.LineHeight, settings::GetSetting("Line_Height", "8"));
    if (s.Run.LineHeight < 1) s.Run.LineHeight = 8;
    Text3->SetText(QString::number(s.Run.LineHeight));
    VScroll3->SetValue(s.Run.LineHeight);

    int16_t beats = 4;
    StoreInt16(beats, settings::GetSetting("Beats per measure", "4"));
    if (beats < 4 || beats > 16) beats = 4;
    s.Score.MeasureBeats = beats;
    TxBeats->SetCaption(QString::number(beats));

    StoreInt16(s.Run.ShowSharpGuides, settings::GetSetting("Show_Sharp_guides", "1"));
    Check1->SetValue(s.Run.ShowSharpGuides == 1 ? 1 : 0);

    double left = ui::ScreenWidthTwips() / 2 - Width() / 2;
    double top = ui::ScreenHeightTwips() - Height() - 400;
    if (auto v = CSng(settings::GetSetting("form3 left", QString::number(left)))) left = *v;
    if (auto v = CSng(settings::GetSetting("form3 top", QString::number(top)))) top = *v;
    Move(left, top);

    // Device list: the mapper first, then each device as it names itself.
    deviceCount_ = static_cast<int32_t>(winmm::midiOutGetNumDevs());
    Combo2->Clear();
    Combo2->AddItem("MIDI Mapper");
    for (int32_t i = 0; i < deviceCount_; ++i) {
        std::string name;
        winmm::midiOutGetDevCapsA(i, name);
        Combo2->AddItem(QString::fromStdString(name));
    }
    SelectStoredDevice();
    settings::SaveSetting("Devices", QString::number(Combo2->ListIndex() - 1));

    s.Run.ChordIntervals = {3, 7, 12};
    TrackSel_MouseDown(0, 1, 0, 0, 0);
    s.Score.Tempo = 100;
    TempoLabel->SetCaption("100");

    shell::LayoutToolWindowEdges(*this, 1);
}

void Form3::SelectStoredDevice() {
    mididevice::StoreDeviceId(storedDevice_, settings::GetSetting("Devices", "0"));
    Combo2->SetListIndex(storedDevice_ + 1);
}

void Form3::Form_Activate() {
    SelectStoredDevice();
    Shared().ToolWindowFlags.SetupToolbarOpen = -1;
}

void Form3::Form_Deactivate() {
    if (!Visible()) Shared().ToolWindowFlags.SetupToolbarOpen = 0;
}

void Form3::Form_Unload(int& /*Cancel*/) {
    SharedState& s = Shared();
    s.ToolWindowFlags.SetupToolbarOpen = 0;
    settings::SaveSetting("form3 left", QString::number(Left()));
    settings::SaveSetting("form3 top", QString::number(Top()));
    settings::SaveSetting("Devices", QString::number(Combo2->ListIndex() - 1));
    settings::SaveSetting("Form3", Visible() ? "True" : "False");
    StoreInt16(s.Score.MeasureBeats, VbRound(Val(TxBeats->Caption())));
    settings::SaveSetting("Beats per measure", QString::number(s.Score.MeasureBeats));
}

void Form3::Combo2_Click() {
    settings::SaveSetting("Devices", QString::number(Combo2->ListIndex() - 1));
    form1().Device_Click(0);
}

void Form3::TempoLabel_Change() { StoreInt16(Shared().Score.Tempo, VbRound(Num(TempoLabel->Caption()))); }

void Form3::TxBeats_Change() {
    SharedState& s = Shared();
    const double newBeats = Val(TxBeats->Caption());
    if (s.Score.Tempo > 0 && s.Score.MeasureBeats != 0) StoreInt16(s.Score.Tempo, VbRound(newBeats / s.Score.MeasureBeats * s.Score.Tempo));
    TempoLabel->SetCaption(QString::number(s.Score.Tempo));
    StoreInt16(s.Score.MeasureBeats, VbRound(newBeats));
    if (ui::IsLoaded<Form1>()) {
        form1().DrawNoteArray();
        form1().DrawBeatArray();
    }
}

void Form3::Text3_Change() {
    SharedState& s = Shared();
    int16_t height = s.Run.LineHeight;
    // A row height the grid cannot divide by is refused; the box keeps it
    // but the grid goes on with the last good height.
    if (StoreInt16(height, VbRound(Num(Text3->Text()))) && height >= 1) s.Run.LineHeight = height;
    settings::SaveSetting("Line_Height", QString::number(s.Run.LineHeight));
    if (s.Run.LineHeight >= 2 && s.Run.LineHeight <= 16) VScroll3->SetValue(s.Run.LineHeight);
    if (ui::IsLoaded<Form1>()) form1().Form_Resize();
}

void Form3::VScroll3_Change() { Text3->SetText(QString::number(VScroll3->Value())); }

void Form3::Check1_Click() {
    SharedState& s = Shared();
    s.Run.ShowSharpGuides = static_cast<int16_t>(Check1->Value());
    settings::SaveSetting("Show_Sharp_guides", QString::number(s.Run.ShowSharpGuides));
    if (ui::IsLoaded<Form1>()) form1().DrawNoteArray();
}

void Form3::TrackSel_MouseDown(int Index, int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {
    TrackSel.ForRange(0, 12, [](int, ui::OptionButton& b) { b.SetValue(false); });
    TrackHide.ForRange(0, 12, [](int, ui::CheckBox& b) { b.SetPicture(QPixmap()); });
    if (ui::OptionButton* b = TrackSel(Index)) b->SetValue(true);
    if (ui::CheckBox* hide = TrackHide(Index)) hide->SetPicture(Image3->Picture());
}

void Form3::TrackSel_Click(int Index) {
    SharedState& s = Shared();
    const ui::OptionButton* b = TrackSel(Index);
    if (!b) return;
    s.Score.TrackDrawn.set(Index, b->Value() ? -1 : 0);
    form1().TrackSel_Click(Index);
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

void Form3::SelectMapperDevice() { Combo2->SetListIndex(0); }

// The volume and instrument labels are not built on every page yet; a
// missing one is skipped.
void Form3::SetLabelIfBuilt(const char* name, const QString& caption) {
    if (auto* label = Named<ui::Label>(QString::fromLatin1(name))) label->SetCaption(caption);
}

void Form3::ShowTrackVolume(int16_t track, int16_t volume) {
    SetLabelIfBuilt("Label2", QString::number(volume));
    SetLabelIfBuilt("Label15", tracks::TrackVolumeHeading(track));
}

void Form3::ShowMelodicInstrument(const QString& name) { SetLabelIfBuilt("LblInst1", name); }
void Form3::ShowPercussionInstrument(const QString& name) { SetLabelIfBuilt("LblInst2", name); }

bool Form3::TrackHidden(int track) const { return ticked(TrackHide, track); }
bool Form3::ChordTicked(int track) const { return track < 8 && ticked(Ch, track); }
bool Form3::StrumTicked(int track) const { return track < 8 && ticked(Chkstrum, track); }

Form3& form3() { return ui::Touch<Form3>(); }
Form3* form3IfCreated() { return ui::Peek<Form3>(); }

}  // namespace zl
