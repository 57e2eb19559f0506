#pragma once
// The instrument chooser `FrmInst`: the 128 General MIDI programs and the 47
// percussion sounds, and the one place where the user picks a sound by name.
// Callers show it modally and read the shared variables it wrote once it is
// hidden or closed:
//
//   OK / double-click on a program   CurrentInstrument + CurrentInstrumentName
//                                    and "Intrumentval" (or, while
//                                    ChooseForNote is set, only ChosenProgram
//                                    and ChosenProgramName), then hides
//   double-click on a percussion row CurrentDrumSound (128 + row) +
//                                    CurrentDrumName and "Intrumentval2",
//                                    then hides
//   Cancel                           empties CurrentInstrumentName, unloads
//
// The lists are also the program's table of instrument names: row i of
// LstInstruments names program i, row j of LstInstruments2 names percussion
// key 35 + j (see ProgramListName / PercussionListName).
#include "platform/ui/controls.h"

namespace zl {

class FrmInst : public ui::Form {
public:
    FrmInst();

    ui::Label* lblTitle = nullptr;
    ui::Label* Label1 = nullptr;  // "Melody Instruments"
    ui::Label* Label2 = nullptr;  // "Percussion Instruments"
    ui::ListBox* LstInstruments = nullptr;
    ui::ListBox* LstInstruments2 = nullptr;
    ui::CommandButton* CmdOk = nullptr;
    ui::CommandButton* CmdCancel = nullptr;

    void Design() override;
    void Form_Load() override;
    void CmdOk_Click();
    void LstInstruments_DblClick();
    void CmdCancel_Click();
    void LstInstruments2_DblClick();

    // How the chooser's last showing ended, so a caller can tell a choice
    // from a window closed without one. BeginChoice() resets it before the
    // caller shows the window.
    enum class Outcome { None, Melodic, Percussion, Cancelled };
    void BeginChoice() { outcome_ = Outcome::None; }
    Outcome LastOutcome() const { return outcome_; }

private:
    void SelectStartRows();
    Outcome outcome_ = Outcome::None;
};

// The one chooser, loaded (hidden) on first touch.
FrmInst& frmInst();

// Row `program` of the melodic list and row `row` of the percussion list
// (loading the chooser hidden when needed); empty out of range.
QString ProgramListName(int program);
QString PercussionListName(int row);

}  // namespace zl
