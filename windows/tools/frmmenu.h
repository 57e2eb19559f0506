#pragma once
// The hidden window that owns the program's five popup menus and the five
// procedures that pop them up at the pointer. It is never shown. A caller
// loads it, calls one procedure (which returns once the menu closed and the
// chosen entry's handler has run) and usually unloads it again.
//
// Besides the commands of their entries, the menus keep three groups of
// check marks that mirror shared state: the frame style ("XPInterface", set
// when the window loads and by its two entries), the Setup toolbar's and the
// percussion grid's visibility (set before the setup menu pops up) and the
// right-click mode (set before and after its menu).
#include "platform/ui/controls.h"

namespace zl {

class Frmmenu : public ui::Form {
public:
    Frmmenu();

    // Never visible; each pops up its menu.
    ui::CommandButton* Command1 = nullptr;
    ui::CommandButton* Command2 = nullptr;
    ui::CommandButton* Command3 = nullptr;
    ui::CommandButton* Command4 = nullptr;
    ui::CommandButton* Command5 = nullptr;

    // The five menus; only their entries pop up.
    ui::MenuItem mnupopup{"mnupopup", "popup"};     // edit
    ui::MenuItem mnupopup2{"mnupopup2", "popup2"};  // main
    ui::MenuItem mnupopup3{"mnupopup3", "popup3"};  // help
    ui::MenuItem mnupopup4{"mnupopup4", "popup4"};  // setup
    ui::MenuItem mnupopup5{"mnupopup5", "popup5"};  // right-click mode
    // The entries that carry check marks.
    ui::MenuItem* mnu3D = nullptr;
    ui::MenuItem* mnuXP = nullptr;
    ui::MenuItem* mnuSetupToolBar = nullptr;
    ui::MenuItem* mnuPercussion = nullptr;
    ui::MenuItem* mnuerase = nullptr;
    ui::MenuItem* mnuMenu = nullptr;
    ui::MenuItem* mnuPoli = nullptr;
    // Any entry by name; nullptr when there is none.
    ui::MenuItem* Item(const QString& name);

    void Design() override;
    void Form_Load() override;

    // ---- the entry procedures
    void Command1_Click();  // the main menu
    void Command2_Click();  // the edit menu
    void Command3_Click();  // the help menu
    void Command4_Click();  // the setup menu, its marks set first
    void Command5_Click();  // the right-click mode menu, marks set before and after

    // ---- main menu
    void mnuClearall_Click();
    void mnuFile_Click();
    void mnuSave_Click();
    void mnuRewind_Click();
    void mnuPlay_Click();
    void mnuStopPlaying_Click();
    void mnuStopall_Click();
    void mnuSetup_Click();
    void mnuEdittool_Click();
    void mnuRecordtool_Click();
    void mnu3D_Click();
    void mnuXP_Click();
    void mnuTutorial_Click();
    void mnuHelp_Click();
    void mnuExit_Click();
    // ---- edit menu
    void mnuNew_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPasteInsert_Click();
    void mnuPasteoverwrite_Click();
    void mnuOpen_Click();
    void mnuSaveAs2_Click();
    void mnuSave2_Click();
    void mnuCancel_Click();
    // ---- help, setup and right-click mode menus
    void mnuHelpfile_Click();
    void mnuSetupToolBar_Click();
    void mnuPercussion_Click();
    void mnuerase_Click();
    void mnuMenu_Click();
    void mnuPoli_Click();

private:
    void BuildMenus();
    void ShowRightClickMarks();
    void ShowHelpOverToolbars();
    void SetRightClickMode(int16_t mode);
};

// The one menu window, loaded (hidden) on first touch.
Frmmenu& frmmenu();

}  // namespace zl
