// The Setup toolbar's life cycle and frame, and its song-wide settings: the
// MIDI device, the song length, the row height and the sharp-note guides.
#include "windows/tools/form3.h"

#include <QFocusEvent>

#include "core/base/scope_restore.h"
#include "core/base/vb_math.h"
#include "core/playback/midi_device_open.h"
#include "core/score/setup_toolbar.h"
#include "core/score/shared_state.h"
#include "platform/midi/midi_out.h"
#include "platform/files/settings_store.h"
#include "platform/ui/twips.h"
#include "windows/main/form1.h"
#include "windows/shell/window_places.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/frminst.h"

namespace zl {

void Form3::Form_Load() {
    SharedState& s = Shared();
    // The forwarders to the main window wait until the toolbar has loaded.
    ScopedValue<bool> loading(loading_, true);
    Text1->SetText(QString::number(s.Score.SongLength));
    Text2->SetText("100");

    s.Run.LineHeight = setupbar::RowHeightFromSetting(settings::GetSetting("Line_Height", "8"));
    Text3->SetText(QString::number(s.Run.LineHeight));
    VScroll3->SetValue(s.Run.LineHeight);

    s.Score.MeasureBeats = setupbar::BeatsFromSetting(settings::GetSetting("Beats per measure", "4"));
    TxBeats->SetCaption(QString::number(s.Score.MeasureBeats));

    s.Run.ShowSharpGuides = setupbar::GuidesFromSetting(settings::GetSetting("Show_Sharp_guides", "1"));
    Check1->SetValue(s.Run.ShowSharpGuides);

    const WindowBox place = DefaultPlace();
    double left = place.left;
    double top = place.top;
    const QString storedLeft = settings::GetSetting("form3 left", QString::number(left));
    const QString storedTop = settings::GetSetting("form3 top", QString::number(top));
    if (auto v = CSng(storedLeft)) left = *v;
    if (auto v = CSng(storedTop)) top = *v;
    RestorePlace(*this, {left, top, Width(), Height()}, {storedLeft, storedTop},
                 {place.left, place.top, Width(), Height()});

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
    if (Combo2->ListIndex() >= 0) settings::SaveSetting("Devices", QString::number(Combo2->ListIndex() - 1));

    s.Run.ChordIntervals = {3, 7, 12};
    for (const setupbar::ChordRow& row : setupbar::kChordRows) Combo3->AddItem(QString::fromLatin1(row.text));
    Combo3->SetListIndex(setupbar::kStartChordRow);
    SelectedChannel = 0;
    TrackSel_MouseDown(0, 1, 0, 0, 0);
    s.Score.Tempo = 100;
    TempoLabel->SetCaption("100");
    LblInst1->SetCaption(ProgramListName(s.Run.CurrentInstrument));
    LblInst2->SetCaption(PercussionListName(s.Run.CurrentDrumSound - kFirstPercussionSound));
    ResetChannels();

    shell::LayoutToolWindowEdges(*this, 1);
}

WindowBox Form3::DefaultPlace() { return DefaultPlace(ui::ScreenWidthTwips(), ui::ScreenHeightTwips()); }

WindowBox Form3::DefaultPlace(double screenWidth, double screenHeight) {
    return FirstStartPlace(ToolWindowKind::Setup, screenWidth, screenHeight);
}

// A stored device without a row (or a bad value, read as the default 0)
// selects nothing. Selecting the row already selected is not a new choice:
// it would only close and re-open the same output.
void Form3::SelectStoredDevice() {
    storedDevice_ = 0;
    mididevice::StoreDeviceId(storedDevice_, settings::GetSetting("Devices", "0"));
    const int row = storedDevice_ + 1;
    if (row < 0 || row >= Combo2->ListCount() || row == Combo2->ListIndex()) return;
    Combo2->SetListIndex(row);
}

// Activation and deactivation only show the selected channel's effects:
// copying them into the score here would overwrite the per-note effects of
// a whole track whenever the user merely clicks the toolbar.
void Form3::Form_Activate() {
    // The open flag says the toolbar is shown; a call while it is hidden
    // (from code) must not claim it is.
    if (!Visible()) return;
    SelectStoredDevice();
    ShowTrackEffects();
    Shared().ToolWindowFlags.SetupToolbarOpen = -1;
}

void Form3::Form_Deactivate() {
    if (!Visible()) Shared().ToolWindowFlags.SetupToolbarOpen = 0;
    ShowTrackEffects();
}

// The window itself never takes the focus (its controls do), so this runs
// only when it is called.
void Form3::Form_LostFocus() { Shared().ToolWindowFlags.SetupToolbarOpen = 0; }

void Form3::focusOutEvent(QFocusEvent* e) {
    ui::Form::focusOutEvent(e);
    Form_LostFocus();
}

void Form3::Form_Unload(int& /*Cancel*/) {
    SharedState& s = Shared();
    s.ToolWindowFlags.SetupToolbarOpen = 0;
    settings::SaveSetting("form3 left", QString::number(Left()));
    settings::SaveSetting("form3 top", QString::number(Top()));
    if (Combo2->ListIndex() >= 0) settings::SaveSetting("Devices", QString::number(Combo2->ListIndex() - 1));
    settings::SaveSetting("Form3", Visible() ? "True" : "False");
    StoreInt16(s.Score.MeasureBeats, VbRound(Val(TxBeats->Caption())));
    settings::SaveSetting("Beats per measure", QString::number(s.Score.MeasureBeats));
}

// ---- frame

void Form3::Form_MouseDown(int, int, float, float) { shell::DragWindow(*this); }

void Form3::Form_MouseMove(int Button, int, float, float) {
    if (Button == ui::kButtonLeft) shell::DragWindow(*this);
}

void Form3::Image1_MouseDown(int, int, float, float) { shell::DragWindow(*this); }

// Closing only hides the toolbar: it keeps its state for the next showing.
void Form3::imgTitleClose_Click() {
    Shared().ToolWindowFlags.SetupToolbarOpen = 0;
    Hide();
}

void Form3::imgTitleClose_MouseDown(int, int, float, float) { shell::TitleImageDown(*imgTitleClose); }
void Form3::imgTitleClose_MouseUp(int, int, float, float) { shell::TitleImageUp(*imgTitleClose); }

// ---- device

void Form3::Combo2_Click() {
    if (designing_) return;
    settings::SaveSetting("Devices", QString::number(Combo2->ListIndex() - 1));
    form1().Device_Click(0);
}

void Form3::SelectMapperDevice() { Combo2->SetListIndex(0); }

// ---- song length

void Form3::Command1_Click() { ChangeSongLength(+1); }
void Form3::Command4_Click() { ChangeSongLength(-1); }

void Form3::ChangeSongLength(int sign) {
    SharedState& s = Shared();
    const int32_t length = setupbar::SongLengthAfter(Num(Text1->Text()), Num(Text2->Text()), sign);
    settings::SaveSetting("NumNotes", QString::number(length));
    ResizeScore(s.Score, length);
    Text1->SetText(QString::number(s.Score.SongLength));
    if (ui::IsLoaded<Form1>()) form1().Form_Resize();
}

// ---- row height and guides

void Form3::Text3_Change() {
    if (designing_) return;
    SharedState& s = Shared();
    int16_t height = s.Run.LineHeight;
    // A typed height the grid cannot divide by is refused: the box keeps the
    // text, the grid the last good height.
    if (StoreInt16(height, VbRound(Num(Text3->Text()))) && height >= 1) s.Run.LineHeight = height;
    settings::SaveSetting("Line_Height", QString::number(s.Run.LineHeight));
    if (s.Run.LineHeight >= 2 && s.Run.LineHeight <= 16) VScroll3->SetValue(s.Run.LineHeight);
    if (ui::IsLoaded<Form1>()) form1().Form_Resize();
}

void Form3::VScroll3_Change() {
    if (designing_) return;
    Text3->SetText(QString::number(VScroll3->Value()));
}

void Form3::VScroll3_LostFocus() {
    if (!ui::IsLoaded<Form1>()) return;
    form1().DrawNoteArray();
    form1().DrawBeatArray();
}

void Form3::Check1_Click() {
    if (designing_) return;
    SharedState& s = Shared();
    s.Run.ShowSharpGuides = static_cast<int16_t>(Check1->Value());
    settings::SaveSetting("Show_Sharp_guides", QString::number(s.Run.ShowSharpGuides));
    if (ui::IsLoaded<Form1>()) form1().DrawNoteArray();
}

void Form3::SendToOutput(uint32_t message) const { winmm::midiOutShortMsg(Shared().MidiOutHandle, message); }

Form3& form3() { return ui::Touch<Form3>(); }
Form3* form3IfCreated() { return ui::Peek<Form3>(); }

}  // namespace zl
