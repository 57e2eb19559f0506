/*
 * Builds the hidden popup-menu window. The constructor creates five invisible buttons bound to the
 * procedures that pop up the menus. BuildMenus then fills the five top-level menus from the
 * popup-menu tables and binds each named entry to its handler through kHandlers. Most handlers
 * forward to a command method of the main window, open a tool window, or write shared state or a
 * setting. The check marks are refreshed from state at load and around the pop-ups, so they follow
 * the live state rather than the last click.
 */
#include "windows/tools/frmmenu.h"

#include <utility>

#include "core/score/popup_menu_tables.h"
#include "core/score/shared_state.h"
#include "platform/files/settings_store.h"
#include "windows/main/form1.h"
#include "windows/shell/file_dialog_toolbars.h"
#include "windows/shell/help/help_window.h"
#include "windows/shell/window_frame.h"
#include "windows/recorder/record.h"
#include "windows/tutorial/wiz.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

using Handler = void (Frmmenu::*)();

// The handler of every entry that runs a command.
const std::pair<const char*, Handler> kHandlers[] = {
    {"mnuClearall", &Frmmenu::mnuClearall_Click},
    {"mnuFile", &Frmmenu::mnuFile_Click},
    {"mnuSave", &Frmmenu::mnuSave_Click},
    {"mnuRewind", &Frmmenu::mnuRewind_Click},
    {"mnuPlay", &Frmmenu::mnuPlay_Click},
    {"mnuStopPlaying", &Frmmenu::mnuStopPlaying_Click},
    {"mnuStopall", &Frmmenu::mnuStopall_Click},
    {"mnuSetup", &Frmmenu::mnuSetup_Click},
    {"mnuEdittool", &Frmmenu::mnuEdittool_Click},
    {"mnuRecordtool", &Frmmenu::mnuRecordtool_Click},
    {"mnu3D", &Frmmenu::mnu3D_Click},
    {"mnuXP", &Frmmenu::mnuXP_Click},
    {"mnuTutorial", &Frmmenu::mnuTutorial_Click},
    {"mnuHelp", &Frmmenu::mnuHelp_Click},
    {"mnuExit", &Frmmenu::mnuExit_Click},
    {"mnuNew", &Frmmenu::mnuNew_Click},
    {"mnuCut", &Frmmenu::mnuCut_Click},
    {"mnuCopy", &Frmmenu::mnuCopy_Click},
    {"mnuPasteInsert", &Frmmenu::mnuPasteInsert_Click},
    {"mnuPasteoverwrite", &Frmmenu::mnuPasteoverwrite_Click},
    {"mnuOpen", &Frmmenu::mnuOpen_Click},
    {"mnuSaveAs2", &Frmmenu::mnuSaveAs2_Click},
    {"mnuSave2", &Frmmenu::mnuSave2_Click},
    {"mnuCancel", &Frmmenu::mnuCancel_Click},
    {"mnuHelpfile", &Frmmenu::mnuHelpfile_Click},
    {"mnuSetupToolBar", &Frmmenu::mnuSetupToolBar_Click},
    {"mnuPercussion", &Frmmenu::mnuPercussion_Click},
    {"mnuerase", &Frmmenu::mnuerase_Click},
    {"mnuMenu", &Frmmenu::mnuMenu_Click},
    {"mnuPoli", &Frmmenu::mnuPoli_Click},
};

// Each entry is added under parent and its own submenu is added under the new item, so the menu
// tree follows the table's nesting; an entry with an empty submenu ends the recursion.
void addEntries(ui::MenuItem& parent, const std::vector<menus::Entry>& entries) {
    for (const menus::Entry& e : entries) addEntries(*parent.Add(e.name, e.caption), e.submenu);
}

// Unchecks the item and every descendant, depth first, so Design starts all menus unmarked;
// Form_Load then sets the frame-style pair.
void clearMarks(ui::MenuItem& item) {
    item.SetChecked(false);
    for (const auto& child : item.Items()) clearMarks(*child);
}

}  // namespace

Frmmenu::Frmmenu() : Form("Frmmenu") {
    // The two arrays pair by index: buttons[i] gets the name Command<i+1> and procedures[i] as its
    // Click.
    ui::CommandButton** buttons[] = {&Command1, &Command2, &Command3, &Command4, &Command5};
    const Handler procedures[] = {&Frmmenu::Command1_Click, &Frmmenu::Command2_Click, &Frmmenu::Command3_Click,
                                  &Frmmenu::Command4_Click, &Frmmenu::Command5_Click};
    for (int i = 0; i < 5; ++i) {
        *buttons[i] = Add<ui::CommandButton>(QStringLiteral("Command%1").arg(i + 1));
        (*buttons[i])->Click = ui::Bind(this, procedures[i]);
    }
    // Runs in the constructor, so Item() and the entry pointers are ready before Form_Load uses
    // mnuXP and mnu3D.
    BuildMenus();
}

void Frmmenu::BuildMenus() {
    for (const menus::Menu& m : menus::PopupMenus()) {
        // Table menus are matched to the five top items by name; a table menu whose name matches
        // none of them is not added.
        for (ui::MenuItem* top : {&mnupopup, &mnupopup2, &mnupopup3, &mnupopup4, &mnupopup5})
            if (top->Name() == m.name) addEntries(*top, m.entries);
    }
    // A name in kHandlers that the tables do not contain is skipped, and its handler stays
    // unbound.
    for (const auto& [name, handler] : kHandlers)
        if (ui::MenuItem* item = Item(name)) item->Click = ui::Bind(this, handler);
    // Looked up only after the tree is built, because the entries exist only once addEntries has
    // run; a name missing from the tables leaves the pointer null.
    mnu3D = Item("mnu3D");
    mnuXP = Item("mnuXP");
    mnuSetupToolBar = Item("mnuSetupToolBar");
    mnuPercussion = Item("mnuPercussion");
    mnuerase = Item("mnuerase");
    mnuMenu = Item("mnuMenu");
    mnuPoli = Item("mnuPoli");
}

// The five top items are searched in order and the first one whose Find succeeds wins, so a name
// repeated across menus resolves to the earlier menu.
ui::MenuItem* Frmmenu::Item(const QString& name) {
    for (ui::MenuItem* top : {&mnupopup, &mnupopup2, &mnupopup3, &mnupopup4, &mnupopup5})
        if (ui::MenuItem* found = top->Find(name)) return found;
    return nullptr;
}

void Frmmenu::Design() {
    SetCaption("menu");
    // Captions pair with buttons by index; the buttons are hidden because only their Click
    // procedures are used.
    const char* captions[] = {"File", "Edit", "Help", "Setup", "Poli/erase/mnu"};
    ui::CommandButton* buttons[] = {Command1, Command2, Command3, Command4, Command5};
    for (int i = 0; i < 5; ++i) {
        buttons[i]->SetCaption(captions[i]);
        buttons[i]->SetVisible(false);
    }
    for (ui::MenuItem* top : {&mnupopup, &mnupopup2, &mnupopup3, &mnupopup4, &mnupopup5}) clearMarks(*top);
}

void Frmmenu::Form_Load() {
    // Exactly one of the two frame-style entries ends up checked, taken from the stored setting.
    const bool xp = shell::XPInterfaceEnabled();
    mnuXP->SetChecked(xp);
    mnu3D->SetChecked(!xp);
}

// ---- entry procedures

void Frmmenu::Command1_Click() { ui::PopupMenu(mnupopup2); }
void Frmmenu::Command2_Click() { ui::PopupMenu(mnupopup); }
void Frmmenu::Command3_Click() { ui::PopupMenu(mnupopup3); }

void Frmmenu::Command4_Click() {
    // Both marks are read from live state just before the pop-up, so a toolbar closed some other
    // way shows unchecked. Peek reads the toolbar's visibility without creating it.
    mnuPercussion->SetChecked(form1().Beatbox->Visible());
    const Form3* setup = ui::Peek<Form3>();
    mnuSetupToolBar->SetChecked(setup && setup->isVisible());
    ui::PopupMenu(mnupopup4);
}

void Frmmenu::Command5_Click() {
    // Marks the current mode before the menu shows it.
    ShowRightClickMarks();
    ui::PopupMenu(mnupopup5);
    // The marks show a choice made in the menu.
    ShowRightClickMarks();
}

void Frmmenu::ShowRightClickMarks() {
    // A mode with no mark set returns nothing, and the entries keep their previous marks.
    const auto marks = menus::RightClickModeMarks(Shared().Run.RightClickMode);
    if (!marks) return;
    ui::MenuItem* entries[] = {mnuerase, mnuMenu, mnuPoli};
    for (size_t i = 0; i < marks->size(); ++i) entries[i]->SetChecked((*marks)[i]);
}

// ---- main menu

void Frmmenu::mnuClearall_Click() { form1().Cmd2_Click(1); }
void Frmmenu::mnuFile_Click() { form1().Command33_Click(); }
void Frmmenu::mnuSave_Click() { form1().Command34_Click(); }
void Frmmenu::mnuRewind_Click() { form1().RewindBut_Click(); }
void Frmmenu::mnuPlay_Click() { form1().PlayAndStop_Click(0); }
void Frmmenu::mnuStopPlaying_Click() { form1().PlayAndStop_Click(1); }
void Frmmenu::mnuStopall_Click() { form1().Command32_Click(); }
// Modeless, with the main window as owner, so the main window stays usable.
void Frmmenu::mnuSetup_Click() { form3().Show(ui::kModeless, &form1()); }
void Frmmenu::mnuEdittool_Click() { form2().Show(ui::kModeless, &form1()); }
void Frmmenu::mnuRecordtool_Click() { record().ShowFor(form1()); }

// The style applies to windows as they next lay out their frames.
void Frmmenu::mnu3D_Click() {
    // The two entries are kept exclusive: one checked, the other cleared, with the setting stored
    // as the text "True" or "False".
    mnuXP->SetChecked(false);
    mnu3D->SetChecked(true);
    settings::SaveSetting("XPInterface", "False");
}

void Frmmenu::mnuXP_Click() {
    mnuXP->SetChecked(true);
    mnu3D->SetChecked(false);
    settings::SaveSetting("XPInterface", "True");
}

void Frmmenu::mnuTutorial_Click() { wiz().Show(ui::kModeless, &form1()); }

// The tool windows step aside for the help and come back when it closes.
// The Setup toolbar is hidden, never unloaded: loading it again would reset
// the song's tempo, the channels and its own controls.
void Frmmenu::mnuHelp_Click() { ShowHelpOverToolbars(); }

void Frmmenu::mnuExit_Click() { form1().Command3_Click(); }

// ---- edit menu

void Frmmenu::mnuNew_Click() { form1().Cmd2_Click(1); }
void Frmmenu::mnuCut_Click() { form1().CutBut_Click(); }
void Frmmenu::mnuCopy_Click() { form1().copyIt(); }
void Frmmenu::mnuPasteInsert_Click() { form1().PasteIntoBut_Click(); }
void Frmmenu::mnuPasteoverwrite_Click() { form1().PasteBut_Click(); }
void Frmmenu::mnuOpen_Click() { form1().Command33_Click(); }
void Frmmenu::mnuSaveAs2_Click() { form1().Command34_Click(); }
void Frmmenu::mnuSave2_Click() { form1().Command34_Click(); }
// Runs no command; it unloads this menu window.
void Frmmenu::mnuCancel_Click() { Unload(); }

// ---- help, setup and right-click mode menus

void Frmmenu::mnuHelpfile_Click() { ShowHelpOverToolbars(); }

void Frmmenu::ShowHelpOverToolbars() {
    // Order matters: the open toolbars are hidden, then the help is shown, then the help window is
    // told to restore them when it closes.
    HideOpenToolbars();
    form1().Cmdhelp_Click();
    helpWindow().ShowToolbarsWhenClosed();
}

void Frmmenu::mnuSetupToolBar_Click() {
    // The mark is the toggle's state: unchecked shows the toolbar and checked hides it.
    // Command4_Click set the mark from the toolbar's real visibility before the menu opened.
    if (!mnuSetupToolBar->Checked()) {
        mnuSetupToolBar->SetChecked(true);
        form3().Show(ui::kModeless, &form1());
    } else {
        mnuSetupToolBar->SetChecked(false);
        form3().Hide();
    }
}

void Frmmenu::mnuPercussion_Click() {
    ui::PictureBox* grid = form1().Beatbox;
    // Flips the percussion grid and sets the mark to the new state, so a hidden grid becomes shown
    // and checked.
    const bool show = !grid->Visible();
    grid->SetVisible(show);
    mnuPercussion->SetChecked(show);
}

void Frmmenu::SetRightClickMode(int16_t mode) {
    // Stores the mode, then the main window's Check3_Click reacts to it; the three entries below
    // pass 0, 1 and 2, and Command5_Click refreshes the marks once the menu returns.
    Shared().Run.RightClickMode = mode;
    form1().Check3_Click();
}

void Frmmenu::mnuerase_Click() { SetRightClickMode(0); }
void Frmmenu::mnuMenu_Click() { SetRightClickMode(1); }
void Frmmenu::mnuPoli_Click() { SetRightClickMode(2); }

Frmmenu& frmmenu() { return ui::Touch<Frmmenu>(); }

}  // namespace zl
