#pragma once
// The program's five popup menus as data: each menu's entries in the order
// they are shown, with their names (the menu window connects one handler to
// each name) and captions, and the rule by which the right-click mode menu
// carries its check mark.
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace zl::menus {

// The caption that makes an entry a plain dividing line.
inline constexpr const char* kSeparator = "-";

struct Entry {
    QString name;
    QString caption;
    std::vector<Entry> submenu;  // empty for an entry that runs a command
    bool IsSeparator() const { return caption == QLatin1String(kSeparator); }
};

struct Menu {
    QString name;
    QString caption;  // never shown: only the entries pop up
    std::vector<Entry> entries;
};

// The menus by name.
inline constexpr const char* kEditMenu = "mnupopup";
inline constexpr const char* kMainMenu = "mnupopup2";
inline constexpr const char* kHelpMenu = "mnupopup3";
inline constexpr const char* kSetupMenu = "mnupopup4";
inline constexpr const char* kRightClickMenu = "mnupopup5";

// The five menus: edit, main, help, setup, right-click mode.
const std::vector<Menu>& PopupMenus();

// The right-click mode menu's three entries, in order: erase, menu, chord
// marks; mode i is entry i.
inline constexpr std::array<const char*, 3> kRightClickEntries = {"mnuerase", "mnuMenu", "mnuPoli"};

// The check marks of those three entries for a right-click mode: only the
// mode's own entry is checked. Empty for any other mode: the marks stay as
// they were.
std::optional<std::array<bool, 3>> RightClickModeMarks(int mode);

}  // namespace zl::menus
