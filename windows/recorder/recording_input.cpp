/*
 * Lists the program's own output and then each system audio input, keeping each row's input id in
 * RowIds so a row index maps straight to the value saved under the "Recording input" key.
 * Form_Load fills the list and RowIds in step and selects the stored id's row. OK, or a double
 * click on the list, saves the selected row's id and closes; Cancel and the title's close image
 * only close. The mixer button is enabled only when FindMixer returns a path, and StartProgram
 * launches that path.
 */
#include "windows/recorder/recording_input.h"

#include <QProcess>
#include <QStandardPaths>

#include "core/base/message_box.h"
#include "platform/audio/audio_inputs.h"
#include "platform/files/settings_store.h"
#include "windows/shell/window_frame.h"

namespace zl {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 210;
constexpr int kTitleHeight = 20;

}  // namespace

FrmRecordingInput::FrmRecordingInput() : Form("frmRecordingInput") {
    lblTitle = Add<ui::Label>("lblTitle");
    lblTitle->MouseDown = ui::Bind(this, &FrmRecordingInput::lblTitle_MouseDown);
    imgTitleClose = Add<ui::Image>("imgTitleClose");
    imgTitleClose->Click = ui::Bind(this, &FrmRecordingInput::imgTitleClose_Click);
    imgTitleClose->MouseDown = [this](int, int, float, float) { shell::TitleImageDown(*imgTitleClose); };
    imgTitleClose->MouseUp = [this](int, int, float, float) { shell::TitleImageUp(*imgTitleClose); };
    Label1 = Add<ui::Label>("Label1");
    List1 = Add<ui::ListBox>("List1");
    List1->DblClick = ui::Bind(this, &FrmRecordingInput::CmdOK_Click);
    CmdOK = Add<ui::CommandButton>("CmdOK");
    CmdOK->Click = ui::Bind(this, &FrmRecordingInput::CmdOK_Click);
    CmdCancel = Add<ui::CommandButton>("CmdCancel");
    CmdCancel->Click = ui::Bind(this, &FrmRecordingInput::CmdCancel_Click);
    CmdMixer = Add<ui::CommandButton>("CmdMixer");
    CmdMixer->Click = ui::Bind(this, &FrmRecordingInput::CmdMixer_Click);
    StartProgram = [](const QString& program) { return QProcess::startDetached(program, {}); };
    FindMixer = [] { return QStandardPaths::findExecutable(kMixerProgram); };
}

void FrmRecordingInput::Design() {
    SetCaption("Recording Input");
    SetBackColor(ui::Rgb(207, 207, 207));
    // Sizes are in pixels, and the buttons line up from the right edge: OK at 300 - 168 = 132 ends
    // at 208, and Cancel at 216 ends at 292, leaving an 8-pixel margin like the left one.
    MovePx(0, 0, kWidth, kHeight);
    shell::DesignTitleStrip(*lblTitle, *imgTitleClose, "Recording Input", kWidth, kTitleHeight);
    Label1->Move(8, kTitleHeight + 6, kWidth - 16, 16);
    Label1->SetBackStyle(0);
    Label1->SetCaption("Record from:");
    List1->Move(8, kTitleHeight + 24, kWidth - 16, 110);
    while (List1->ListCount() > 0) List1->RemoveItem(0);
    CmdMixer->Move(8, kHeight - 34, 110, 26);
    CmdMixer->SetCaption("System Mixer...");
    CmdMixer->SetToolTipText("Show system sound mixer");
    CmdOK->Move(kWidth - 168, kHeight - 34, 76, 26);
    CmdOK->SetCaption("OK");
    CmdCancel->Move(kWidth - 84, kHeight - 34, 76, 26);
    CmdCancel->SetCaption("Cancel");
}

void FrmRecordingInput::Form_Load() {
    Move(ui::ScreenWidthTwips() / 2 - Width() / 2, ui::ScreenHeightTwips() / 2 - Height() / 2);
    RowIds.clear();
    List1->AddItem("Program output (what you hear)");
    // Row 0's empty id matches the setting's empty default, so a fresh install selects the
    // program's output.
    RowIds.push_back(QString());
    for (const audio::AudioInput& in : audio::SystemAudioInputs()) {
        List1->AddItem(in.description);
        RowIds.push_back(in.id);
    }
    const QString stored = settings::GetSetting(kRecordingInputKey, QString());
    int row = 0;
    // A stored id that matches no row leaves row 0 selected.
    for (size_t i = 0; i < RowIds.size(); ++i)
        if (RowIds[i] == stored) row = static_cast<int>(i);
    List1->SetListIndex(row);
    CmdMixer->SetEnabled(!FindMixer().isEmpty());
}

void FrmRecordingInput::CmdOK_Click() {
    const int row = List1->ListIndex();
    // With no row selected (index -1) nothing is saved, but the window still closes.
    if (row >= 0 && row < static_cast<int>(RowIds.size()))
        settings::SaveSetting(kRecordingInputKey, RowIds[static_cast<size_t>(row)]);
    Unload();
}

void FrmRecordingInput::CmdCancel_Click() { Unload(); }

void FrmRecordingInput::CmdMixer_Click() {
    const QString program = FindMixer();
    // The same error appears whether the mixer is missing or fails to start.
    if (program.isEmpty() || !StartProgram(program))
        ui::MessageBox("Unable to load pavucontrol", ui::kMbExclamation, "Zembrio Lumo - Error", this);
}

void FrmRecordingInput::imgTitleClose_Click() { Unload(); }
void FrmRecordingInput::lblTitle_MouseDown(int, int, float, float) { shell::DragWindow(*this); }

FrmRecordingInput& frmRecordingInput() { return ui::Touch<FrmRecordingInput>(); }

}  // namespace zl
