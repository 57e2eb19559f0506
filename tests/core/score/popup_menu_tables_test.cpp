// The popup menus' data: every entry can be told apart by its name, and the
// right-click mode menu's check mark follows the mode.
#include <gtest/gtest.h>

#include <QSet>

#include "core/score/popup_menu_tables.h"

namespace zl::menus {
namespace {

void collect(const std::vector<Entry>& entries, QStringList& names) {
    for (const Entry& e : entries) {
        names << e.name;
        EXPECT_FALSE(e.IsSeparator() && !e.submenu.empty()) << e.name.toStdString();
        collect(e.submenu, names);
    }
}

// The menu window connects its handlers by name: a name used twice would
// send one entry's choice to another's handler.
TEST(PopupMenuTables, EveryEntryHasANameOfItsOwn) {
    QStringList names;
    for (const Menu& m : PopupMenus()) {
        names << m.name;
        collect(m.entries, names);
    }
    QSet<QString> lower;
    for (const QString& n : names) lower.insert(n.toLower());
    EXPECT_EQ(lower.size(), names.size());
    ASSERT_EQ(PopupMenus().size(), 5u);
}

TEST(PopupMenuTables, RightClickMarksShowOnlyTheModesEntry) {
    const struct {
        int mode;
        std::optional<std::array<bool, 3>> marks;
    } cases[] = {{0, std::array<bool, 3>{true, false, false}},
                 {1, std::array<bool, 3>{false, true, false}},
                 {2, std::array<bool, 3>{false, false, true}},
                 {3, std::nullopt},
                 {-1, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(RightClickModeMarks(c.mode), c.marks) << c.mode;
}

}  // namespace
}  // namespace zl::menus
