// Popup menus: what a popped-up menu shows, which choices run a handler and
// when, and the menu on the screen answered from inside its own loop.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/popup_menu.h"

namespace zl::ui {
namespace {

// A menu: "Open", a line, "Style" with two entries (one checked), "Quit".
struct Menus {
    MenuItem menu{"mnuTop", "top"};
    QStringList ran;
    Menus() {
        menu.Add("mnuOpen", "Open")->Click = [this] { ran << "open"; };
        menu.Add("mnuLine", "-");
        MenuItem* style = menu.Add("mnuStyle", "Style");
        style->Add("mnuFlat", "Flat")->Click = [this] { ran << "flat"; };
        MenuItem* round = style->Add("mnuRound", "Round");
        round->SetChecked(true);
        round->Click = [this] { ran << "round"; };
        menu.Add("mnuQuit", "Quit");  // no handler connected
    }
};

TEST(PopupMenu, TheRequestShowsEntriesLinesSubmenusAndMarks) {
    Menus m;
    ScopedPopupMenuScript script;
    PopupMenu(m.menu, QPoint(40, 50));
    ASSERT_EQ(script.requests().size(), 1u);
    const PopupRequest& r = script.requests()[0];
    EXPECT_EQ(r.menu, "mnuTop");
    EXPECT_EQ(r.at, QPoint(40, 50));
    ASSERT_EQ(r.entries.size(), 4u);
    EXPECT_EQ(r.entries[0].caption, "Open");
    EXPECT_TRUE(r.entries[1].separator);
    ASSERT_EQ(r.entries[2].submenu.size(), 2u);
    EXPECT_FALSE(r.entries[2].submenu[0].checked);
    EXPECT_TRUE(r.entries[2].submenu[1].checked);
    EXPECT_EQ(r.entries[3].name, "mnuQuit");
}

TEST(PopupMenu, OnlyAnEntryThatRunsACommandCanBeChosen) {
    const struct {
        const char* answer;  // nullptr: dismissed
        const char* chosen;  // the entry PopupMenu returns, nullptr for none
        QStringList ran;
    } cases[] = {
        {"mnuOpen", "mnuOpen", {"open"}},
        {"MNUROUND", "mnuRound", {"round"}},  // names compare without case, submenus too
        {"mnuQuit", "mnuQuit", {}},           // chosen, but nothing is connected
        {"mnuLine", nullptr, {}},             // a dividing line
        {"mnuStyle", nullptr, {}},            // a submenu
        {"mnuTop", nullptr, {}},              // the menu itself
        {"mnuElsewhere", nullptr, {}},
        {nullptr, nullptr, {}},
    };
    for (const auto& c : cases) {
        Menus m;
        ScopedPopupMenuScript script;
        if (c.answer) script.choose(c.answer); else script.dismiss();
        MenuItem* chosen = PopupMenu(m.menu);
        EXPECT_EQ(chosen ? chosen->Name() : QString(), c.chosen ? QString(c.chosen) : QString()) << c.answer;
        EXPECT_EQ(m.ran, c.ran) << c.answer;
    }
}

TEST(PopupMenu, WithNobodyToAnswerEveryMenuIsDismissed) {
    Menus m;
    EXPECT_EQ(PopupMenu(m.menu), nullptr);
    EXPECT_TRUE(m.ran.isEmpty());
}

// The real menu, answered from inside its own loop as a user would: the
// first entry made current and Return pressed.
TEST(PopupMenu, TheMenuOnTheScreenHandsBackTheChosenEntry) {
    Menus m;
    const PopupRequest request = DescribePopup(m.menu, QPoint(10, 10));
    QStringList captions;
    bool roundChecked = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            captions << (a->isSeparator() ? "-" : a->text());
            if (a->menu()) roundChecked = a->menu()->actions().value(1) && a->menu()->actions().value(1)->isChecked();
        }
        menu->setActiveAction(menu->actions().value(0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    EXPECT_EQ(RunPopupMenu(request), "mnuOpen");
    EXPECT_EQ(captions, (QStringList{"Open", "-", "Style", "Quit"}));
    EXPECT_TRUE(roundChecked);
}

}  // namespace
}  // namespace zl::ui
