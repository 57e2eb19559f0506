// Moving a list's selection silently: for a list that only shows a choice
// made elsewhere, so its handler must not run and undo that choice.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/controls.h"

namespace zl::ui {
namespace {

template <typename List>
void fill(List& list) {
    for (const char* name : {"Single Note", "Major", "Minor "}) list.AddItem(QString::fromLatin1(name));
}

TEST(ListSilentSelect, MovesTheSelectionWithoutAnyHandlerAndRefusesBadRows) {
    QWidget host;
    ListBox list(&host);
    ComboBox dropDown(&host, 2);
    ComboBox editable(&host, 0);
    fill(list);
    fill(dropDown);
    fill(editable);
    int events = 0;
    for (Control* c : std::initializer_list<Control*>{&list, &dropDown, &editable})
        c->Click = [&] { ++events; };
    editable.Change = [&] { ++events; };

    EXPECT_TRUE(list.SetListIndexSilently(2));
    EXPECT_TRUE(dropDown.SetListIndexSilently(1));
    EXPECT_TRUE(editable.SetListIndexSilently(1));
    EXPECT_EQ(list.Text(), QStringLiteral("Minor "));
    EXPECT_EQ(dropDown.Text(), QStringLiteral("Major"));
    EXPECT_EQ(editable.Text(), QStringLiteral("Major"));

    // A row outside the list is refused and the selection stays.
    EXPECT_FALSE(list.SetListIndexSilently(3));
    EXPECT_FALSE(dropDown.SetListIndexSilently(-2));
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(dropDown.ListIndex(), 1);

    EXPECT_TRUE(list.SetListIndexSilently(-1));  // no row selected
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(events, 0);
}

TEST(ListSilentSelect, TheListStillReportsLaterChoices) {
    QWidget host;
    ListBox list(&host);
    ComboBox editable(&host, 0);
    fill(list);
    fill(editable);
    int listClicks = 0, comboClicks = 0, comboChanges = 0;
    list.Click = [&] { ++listClicks; };
    editable.Click = [&] { ++comboClicks; };
    editable.Change = [&] { ++comboChanges; };

    list.SetListIndexSilently(1);
    list.setCurrentRow(0);  // the user picks another row
    EXPECT_EQ(listClicks, 1);
    list.SetListIndex(0);
    EXPECT_EQ(listClicks, 2);

    // The edit part already shows the silently chosen row: choosing that row
    // from code runs Click but is no change of the text; another row is.
    editable.SetListIndexSilently(1);
    editable.SetListIndex(1);
    EXPECT_EQ(comboClicks, 1);
    EXPECT_EQ(comboChanges, 0);
    editable.SetListIndex(2);
    EXPECT_EQ(comboClicks, 2);
    EXPECT_EQ(comboChanges, 1);
}

}  // namespace
}  // namespace zl::ui
