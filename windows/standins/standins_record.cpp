#include "windows/standins/standins_record.h"

#include <cmath>

#include "core/score/shared_state.h"
#include "core/score/midi_helpers.h"
#include "windows/shell/info/frmlog.h"

namespace zl {
namespace {

// Whole per cent; nothing below half a per cent.
QString percentText(double fraction) {
    // Rounds to the nearest whole per cent: 0.256 gives "26 %", while 0.004 rounds to 0 and leaves
    // only " %".
    const long long whole = std::llround(fraction * 100.0);
    return (whole == 0 ? QString() : QString::number(whole)) + " %";
}

}  // namespace

Record::Record() : StandInForm("Record", "Recording Toolbar") {
    P2 = Add<ui::PictureBox>("P2");
    L2 = Add<ui::Label>("L2", P2);
    Status = Add<ui::Label>("Status");
    Text2 = Add<ui::TextBox>("Text2");
    CmdLog = Add<ui::CommandButton>("CmdLog");
    CmdLog->Click = ui::Bind(this, &Record::CmdLog_Click);
}

void Record::Design() {
    StandInForm::Design();
    P2->Move(10, 60, 200, 12);
    // The bar starts 1 pixel wide, the same width ClearPlayProgress returns it to.
    L2->Move(0, 0, 1, 12);
    L2->SetBackColor(ui::Rgb(0, 0, 160));
    Status->Move(10, 76, 200, 16);
    Status->SetCaption("");
    Text2->SetMultiLine(true);
    Text2->SetText(QString());
    Text2->SetVisible(false);
    CmdLog->Move(104, 64, 70, 24);
    CmdLog->SetCaption("Log");
}

void Record::CmdLog_Click() {
    Note("CmdLog_Click");
    frmLog().Show(ui::kModeless, this);
}

void Record::ShowPlayProgress(double fraction) {
    L2->SetWidth(fraction * P2->Width());
    if (fraction <= 1) Status->SetCaption(percentText(fraction));
}

void Record::ClearPlayProgress() {
    L2->SetWidth(1);
    Status->SetCaption("");
}

void Record::CmdStopRecording_Click() { Note("CmdStopRecording_Click"); }

void Record::Form_Load() {
    Note("Form_Load");
    Shared().ToolWindowFlags.RecordingToolbarOpen = -1;
}

void Record::Form_Unload(int& /*Cancel*/) {
    Note("Form_Unload");
    Shared().ToolWindowFlags.RecordingToolbarOpen = 0;
    CloseMidiOut();
}

Record& record() { return ui::Touch<Record>(); }

}  // namespace zl
