// The synthesizer window's start-up, its output device and instrument, its
// toolbar and setup panel, and its close, which ends the program.

#include "core/base/stopwatch.h"
#include "core/base/vb_math.h"
#include "core/playback/midi_device_open.h"
#include "core/score/command_bar_tables.h"
#include "core/score/midi_helpers.h"
#include "core/score/shared_state.h"
#include "core/synth/channel_table.h"
#include "core/synth/key_scheme_file.h"
#include "core/synth/synth_device.h"
#include "platform/files/data_folder.h"
#include "platform/files/settings_store.h"
#include "platform/ui/form_registry.h"
#include "platform/ui/key_repeat.h"
#include "windows/main/command_bar_services.h"
#include "windows/main/form1.h"
#include "windows/shell/window_places.h"
#include "windows/recorder/record.h"
#include "windows/synth/frmsynth.h"
#include "windows/tools/frminst.h"

namespace zl {
namespace {

// The setup panel adds this much to the window's height.
constexpr double kPanelTwips = 2000;

synth::OutputSlot sharedSlot(int32_t& result) { return {Shared().MidiOutHandle, result}; }

}  // namespace

synth::SynthOutput FrmSynth::Output() const {
    return {[this](uint32_t m) {
                if (releaseSends_) releaseSends_->messages.push_back(m);
                winmm::midiOutShortMsg(Shared().MidiOutHandle, m);
            },
            [this] {
                if (releaseSends_) releaseSends_->reset = true;
                winmm::midiOutReset(Shared().MidiOutHandle);
            }};
}

void FrmSynth::Form_Load() {
    // Repeats told apart by the display server need no release grace.
    KeyReleaseGraceMs = ui::DetectableKeyRepeat() ? 0 : kRefusedRepeatGraceMs;
    SharedState& s = Shared();
    // Folders: the songs folder is where the scheme and take dialogs start.
    s.SongsFolder = datafolder::SongsFolder();
    s.OpenFolder = s.SongsFolder;
    s.SaveFolder = s.SongsFolder;
    SetKeyPreview(true);

    SynthDeviceId = synth::DeviceIdFromSetting(settings::GetSetting("Devices", "-1"));
    synth::OpenAtStartup(sharedSlot(OpenResult), SynthDeviceId);

    SetBackColor(ui::Rgb(207, 207, 207));
    LayoutButtonImages();
    ApplyKeyLayout(synth::NaturalKeyLayout());
    const synth::KeyboardLayout natural = synth::NaturalKeyLayout();
    Picture1->SetWidth(ui::TwipsToPixels(natural[synth::kKeyCount - 1].key.right()));
    Picture5->SetWidth(Picture1->Width() + 20);
    update();  // the separator is painted with the window
    ListMidiDevices();
    PlaceForm(this);
    synth::InitChannelTable(s.ChannelTable, Output());
    if (const std::optional<QString> scheme =
            keyscheme::StartupSchemePath(settings::GetSetting("keyfile", keyscheme::kKeyFileDefault)))
        OpenKeyScheme(*scheme);
    UpdateControls();

    imgTitleMaxRestore->SetPicture(imgTitleMaximize->Picture());
    SynthStopwatch = NewStopWatch();

    // Too narrow or too low to show its keyboard, the window opens where it
    // can be used, and that place is stored.
    RestoreSizedPlace(*this, SizedWindow::Synthesizer);
    StoreFlag(s.Run.ShowPlayPosition, settings::GetSetting("Playing position", "True"));

    SynthVolume = synth::VolumeFromSetting(settings::GetSetting("Volume", "127"));
    ShowSynthVolume();
    synth::SendChecked(Output(), 0xB0 + s.SynthChannel, 7, SynthVolume);
    shell::LayoutSkinEdges(*this, 1);

    if (s.Run.CurrentInstrumentName.isEmpty()) {
        s.Run.CurrentInstrument = instruments::ProgramFromSetting(settings::GetSetting("Intrumentval", "24"));
        s.Run.CurrentInstrumentName = settings::GetSetting("Inst Name", "Nylon Guitar");
        synth::SendChecked(Output(), 0xC0 + s.SynthChannel, s.Run.CurrentInstrument);
        LblInstrument->SetCaption(s.Run.CurrentInstrumentName);
    }
    Text14->SetText(QString::number(static_cast<int>(natural[synth::kKeyCount - 1].key.right())));
    ResetColors();
}

void FrmSynth::ListMidiDevices() {
    Combo1->Clear();
    Combo1->AddItem(QStringLiteral("MIDI Mapper"));
    Combo1->SetText(QStringLiteral("MIDI Mapper"));
    for (int32_t d = 0; d < Shared().MidiOutCount; ++d) {
        std::string name;
        if (winmm::midiOutGetDevCapsA(d, name) == winmm::MMSYSERR_NOERROR)
            Combo1->AddItem(QString::fromLocal8Bit(name.c_str()));
    }
    SynthDeviceId = synth::DeviceIdFromSetting(settings::GetSetting("Devices", "-1"));
}

void FrmSynth::Combo1_Click() {
    SharedState& s = Shared();
    const int row = Combo1->ListIndex();
    if (row < 0) return;
    SynthDeviceId = row - 1;
    settings::SaveSetting("Devices", QString::number(SynthDeviceId));
    synth::OpenChosenDevice(sharedSlot(OpenResult), SynthDeviceId);
    if (!s.Run.CurrentInstrumentName.isEmpty()) ApplyChosenInstrument();
    Command5->SetFocus();
}

void FrmSynth::ApplyChosenInstrument() {
    SharedState& s = Shared();
    synth::SendChecked(Output(), 0xC0 + s.SynthChannel, s.Run.CurrentInstrument);
    if (ChannelRecord* r = s.ChannelTable.find(s.SynthChannel)) {
        r->Program = s.Run.CurrentInstrument;
        r->Name = s.Run.CurrentInstrumentName;
    }
    LblInstrument->SetCaption(s.Run.CurrentInstrumentName);
    settings::SaveSetting("Intrumentval", QString::number(s.Run.CurrentInstrument));
    settings::SaveSetting("Inst Name", s.Run.CurrentInstrumentName);
}

void FrmSynth::LblInstrument_DblClick() {
    SharedState& s = Shared();
    FrmInst& chooser = frmInst();
    chooser.BeginChoice();
    chooser.Show(ui::kModal, this);
    if (!s.Run.CurrentInstrumentName.isEmpty()) ApplyChosenInstrument();
}

void FrmSynth::Command5_Click() {
    LblInstrument_DblClick();
    UpdateControls();
}

void FrmSynth::Cmd2_Click(int Index) {
    switch (Index) {
        case 1:
            CmdEdit_Click();
            break;
        case 2:
            synth::ResetOutput(Output());
            break;
        case 3:
            datafolder::MakeProgramFolderCurrent();
            ShowHelp(datafolder::ProgramFolder() + QStringLiteral("/zembrio.chm"));
            break;
        case 4:
            Unload(ui::kUnloadFromMenu);
            break;
        case 5: record().ShowFor(*this); break;
        case 6:
            form1().Show(ui::kModeless, nullptr);
            // A recorder left up goes on with the main window, which it now
            // serves: the synthesizer it served is put away.
            if (ui::IsLoaded<Record>()) record().ServeWindow(form1());
            Hide();
            break;
        default:
            break;
    }
}

void FrmSynth::CmdEdit_Click() {
    if (Picture2->Visible()) {
        Picture2->SetVisible(false);
        SetHeight(Height() - kPanelTwips);
    } else {
        SetHeight(Height() + kPanelTwips);
        Picture2->SetVisible(true);
    }
    shell::LayoutSkinEdges(*this, 1);
    Form_Resize();
}

void FrmSynth::Form_Unload(int& /*Cancel*/) {
    // A compose or replay loop running underneath ends with the window.
    closing_ = true;
    cMetronome1.StopMetronome();
    Hide();
    synth::ResetOutput(Output());
    CloseMidiOut();
    SaveSizedPlace(*this, SizedWindow::Synthesizer);
    // The scheme's full path, so a scheme opened from another folder is found
    // at the next start.
    settings::SaveSetting("keyfile", keyscheme::KeyFileSettingValue(KeySchemePath, datafolder::ProgramFolder()));
    for (ui::Form* f : ui::LoadedForms())
        if (f != this) f->Unload(ui::kUnloadAppClosing);
    // Closing the synthesizer always ends the program, also when the main
    // window was already gone and its unload did not end it.
    EndProgram();
}

}  // namespace zl
