/*
 * Implements the instrument chooser. Form_Load fills two lists from the General MIDI name tables
 * and then picks the starting rows from shared state. Each way out that closes the window records
 * an outcome and writes shared state first. OK and a double-click on a melodic row both go through
 * CmdOk_Click, a double-click on a percussion row stores the drum sound itself, and Cancel clears
 * the current name and unloads. ProgramListName and PercussionListName reuse the loaded lists as
 * the program's name table.
 */
#include "windows/tools/frminst.h"

#include "platform/files/settings_store.h"
#include "core/playback/gm_names.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"
#include "core/base/message_box.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

// The main window shows the choice only when it exists already.
void setMainInstrumentText(const QString& text) {
    if (Form1* main = ui::Peek<Form1>()) main->ShowInstrumentName(text);
}

}  // namespace

FrmInst::FrmInst() : Form("FrmInst") {
    lblTitle = Add<ui::Label>("lblTitle");
    // The blue title label acts as the window's title bar: a press on it with any button drags the
    // window.
    lblTitle->MouseDown = [this](int, int, float, float) { shell::DragWindow(*this); };
    Label1 = Add<ui::Label>("Label1");
    Label2 = Add<ui::Label>("Label2");
    LstInstruments = Add<ui::ListBox>("LstInstruments");
    LstInstruments->DblClick = ui::Bind(this, &FrmInst::LstInstruments_DblClick);
    LstInstruments2 = Add<ui::ListBox>("LstInstruments2");
    LstInstruments2->DblClick = ui::Bind(this, &FrmInst::LstInstruments2_DblClick);
    CmdOk = Add<ui::CommandButton>("CmdOk");
    CmdOk->Click = ui::Bind(this, &FrmInst::CmdOk_Click);
    CmdCancel = Add<ui::CommandButton>("CmdCancel");
    CmdCancel->Click = ui::Bind(this, &FrmInst::CmdCancel_Click);
}

void FrmInst::Design() {
    SetCaption("Instruments");
    SetBackColor(ui::Rgb(224, 224, 224));
    MovePx(0, 0, 420, 330);
    lblTitle->Move(0, 0, 420, 22);
    lblTitle->SetCaption("  Instruments");
    lblTitle->SetFontBold(true);
    lblTitle->SetBackColor(ui::Rgb(92, 136, 214));
    lblTitle->SetForeColor(ui::Rgb(255, 255, 255));
    Label1->Move(10, 30, 200, 16);
    Label1->SetCaption("Melody Instruments");
    Label1->SetBackStyle(0);
    Label2->Move(220, 30, 190, 16);
    Label2->SetCaption("Percussion Instruments");
    Label2->SetBackStyle(0);
    LstInstruments->Move(10, 48, 200, 236);
    LstInstruments->Clear();
    LstInstruments2->Move(220, 48, 190, 236);
    LstInstruments2->Clear();
    CmdOk->Move(240, 294, 80, 26);
    CmdOk->SetCaption("&Ok");
    CmdCancel->Move(330, 294, 80, 26);
    CmdCancel->SetCaption("&Cancel");
}

void FrmInst::Form_Load() {
    // Centres the window: half the screen minus half the window, in twips; a 15360-twip screen and
    // a 6300-twip window give a left edge of 4530.
    Move(ui::ScreenWidthTwips() / 2 - Width() / 2, ui::ScreenHeightTwips() / 2 - Height() / 2);
    // Names go in program order, so row i is program i and a row index can be stored as the
    // program number; percussion row j is sound kFirstPercussionSound + j.
    for (int i = 0; i < kGmProgramCount; ++i) LstInstruments->AddItem(GmProgramName(i));
    for (int j = 0; j < kGmPercussionCount; ++j) LstInstruments2->AddItem(GmPercussionName(j));
    // Runs after both lists are filled, because before that there is no row to select.
    SelectStartRows();
}

void FrmInst::SelectStartRows() {
    const SharedState& s = Shared();
    // First the row named like the current instrument, then the row of its
    // number; a number outside a list keeps that list's earlier selection
    // (for the percussion list, none).
    if (!s.Run.CurrentInstrumentName.isEmpty())
        for (int i = 0; i < LstInstruments->ListCount(); ++i)
            if (LstInstruments->List(i) == s.Run.CurrentInstrumentName) {
                // Only the first matching name is taken; the number test below runs afterwards and
                // overrides it.
                LstInstruments->SetListIndex(i);
                break;
            }
    // For example, a name found at row 40 and CurrentInstrument 0 leave row 0 selected.
    if (s.Run.CurrentInstrument >= 0 && s.Run.CurrentInstrument < LstInstruments->ListCount())
        LstInstruments->SetListIndex(s.Run.CurrentInstrument);
    // A drum sound below kFirstPercussionSound gives a negative row, so the percussion list's
    // selection is left unchanged.
    const int drumRow = s.Run.CurrentDrumSound - kFirstPercussionSound;
    if (drumRow >= 0 && drumRow < LstInstruments2->ListCount()) LstInstruments2->SetListIndex(drumRow);
}

void FrmInst::CmdOk_Click() {
    SharedState& s = Shared();
    const QString name = LstInstruments->Text();
    const int row = LstInstruments->ListIndex();
    // With no row selected, Text is empty and ListIndex is -1; the window stays open and outcome_
    // keeps its value.
    if (name.isEmpty() || row < 0) {
        ui::MessageBox("Make a selection", ui::kMbOkOnly, QString(), this);
        return;
    }
    if (s.ChooseForNote != 0) {
        // One note's instrument: the caller applies it; the current
        // instrument and its setting stay as they are.
        s.ChosenProgramName = name;
        s.ChosenProgram = static_cast<int16_t>(row);
        // The main window still shows the name, even though only the Chosen fields changed.
        setMainInstrumentText(name);
    } else {
        s.Run.CurrentInstrumentName = name;
        s.Run.CurrentInstrument = static_cast<int16_t>(row);
        // Only the row number is saved, not the name.
        settings::SaveSetting("Intrumentval", QString::number(s.Run.CurrentInstrument));
        // The Setup toolbar's label is updated only if that window exists; the chooser never
        // creates it.
        if (Form3* setup = form3IfCreated()) setup->ShowMelodicInstrument(name);
    }
    // Set before Hide, so a caller reading LastOutcome after the modal Show returns sees Melodic.
    // Hide keeps the lists and the selection for the next showing.
    outcome_ = Outcome::Melodic;
    Hide();
}

void FrmInst::LstInstruments_DblClick() { CmdOk_Click(); }

void FrmInst::LstInstruments2_DblClick() {
    SharedState& s = Shared();
    const int row = LstInstruments2->ListIndex();
    // A double-click with no row selected returns without closing, and outcome_ stays None.
    if (row < 0) return;
    s.Run.CurrentDrumName = LstInstruments2->List(row);
    // Row 0 stores kFirstPercussionSound, row 1 the next sound, and so on.
    s.Run.CurrentDrumSound = static_cast<int16_t>(kFirstPercussionSound + row);
    settings::SaveSetting("Intrumentval2", QString::number(s.Run.CurrentDrumSound));
    if (Form3* setup = form3IfCreated()) setup->ShowPercussionInstrument(s.Run.CurrentDrumName);
    setMainInstrumentText(s.Run.CurrentDrumName);
    outcome_ = Outcome::Percussion;
    Hide();
}

void FrmInst::CmdCancel_Click() {
    // Callers that test only the name treat Cancel as no choice; CurrentInstrument keeps its
    // number.
    Shared().Run.CurrentInstrumentName.clear();
    outcome_ = Outcome::Cancelled;
    // Unload rather than Hide, so the next frmInst() loads the window again and Form_Load refills
    // the lists and start rows.
    Unload(ui::kUnloadFromMenu);
}

FrmInst& frmInst() { return ui::Touch<FrmInst>(); }

// The program number is used directly as a row index, which holds because Form_Load adds the names
// in program order.
QString ProgramListName(int program) { return frmInst().LstInstruments->List(program); }
QString PercussionListName(int row) { return frmInst().LstInstruments2->List(row); }

}  // namespace zl
