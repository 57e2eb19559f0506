/*
 * Builds the five popup menus once as nested Entry data and hands them out by reference. The
 * helpers give every plain entry an empty submenu and every separator the kSeparator caption,
 * which is how IsSeparator tells the two apart. The right-click mode marks are derived from the
 * mode number alone.
 */
#include "core/score/popup_menu_tables.h"

namespace zl::menus {
namespace {

// Leaves the submenu empty, which marks the entry as one that runs a command.
Entry item(const char* name, const char* caption) { return {QString::fromLatin1(name), QString::fromLatin1(caption), {}}; }
Entry separator(const char* name) { return item(name, kSeparator); }

// The menus come out in this order from PopupMenus: edit, main, help, setup, right-click. The
// right-click menu's entries must keep the order of kRightClickEntries, because mode i checks
// entry i.
std::vector<Menu> buildMenus() {
    return {
        {kEditMenu,
         "popup",
         {item("mnuNew", "Clear All"), separator("mnuSpc5"), item("mnuCut", "Cut selection"),
          item("mnuCopy", "Copy selection"), item("mnuPasteInsert", "Paste (insert)"),
          item("mnuPasteoverwrite", "Paste (overwrite)"), separator("mnuSpc6"), item("mnuOpen", "Open File"),
          item("mnuSaveAs2", "Save as"), item("mnuSave2", "Save"), separator("mnuspace1"),
          item("mnuCancel", "Cancel")}},
        {kMainMenu,
         "popup2",
         {item("mnuClearall", "Clear All"),
          item("mnuFile", "File"),
          item("mnuSave", "Save"),
          separator("mnuSpc7"),
          item("mnuRewind", "Rewind"),
          item("mnuPlay", "Play"),
          item("mnuStopPlaying", "Stop Playing"),
          item("mnuStopall", "Stop all sound"),
          separator("mnuspc8"),
          item("mnuSetup", "Setup Toolbar"),
          item("mnuEdittool", "Editing Toolbar"),
          item("mnuRecordtool", "Recording Toolbar"),
          separator("mnuspc91"),
          {"mnuInterface", "Interface", {item("mnu3D", "3D stylized"), item("mnuXP", "XP style")}},
          separator("mnuspc9"),
          item("mnuTutorial", "Tutorial"),
          item("mnuHelp", "Help"),
          item("mnuExit", "Exit")}},
        {kHelpMenu, "popup3", {item("mnuHelpfile", "Help")}},
        {kSetupMenu,
         "popup4",
         {item("mnuSetupToolBar", "Setup Toolbar"), item("mnuPercussion", "Percussion Tableau")}},
        {kRightClickMenu,
         "popup5",
         {item("mnuerase", "Erase on Right-click"), item("mnuMenu", "Menu on Right-Click"),
          item("mnuPoli", "Set Polynotes on Right-Click")}},
    };
}

}  // namespace

const std::vector<Menu>& PopupMenus() {
    // Built on the first call and never rebuilt, so the references handed to callers stay valid.
    static const std::vector<Menu> menus = buildMenus();
    return menus;
}

std::optional<std::array<bool, 3>> RightClickModeMarks(int mode) {
    // Mode 1 gives {false, true, false}. A mode out of range gives no marks, and the caller then
    // leaves the menu as it was.
    if (mode < 0 || mode > 2) return std::nullopt;
    std::array<bool, 3> marks{};
    marks[static_cast<size_t>(mode)] = true;
    return marks;
}

}  // namespace zl::menus
