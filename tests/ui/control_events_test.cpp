// Writes from code run the same handlers a user's change runs, mouse events
// arrive with the handlers' button numbers, and control arrays skip gaps.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTabBar>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "ui/ui_test_util.h"

namespace zl::ui {
namespace {

using namespace zl::ui::testing;

// A code write of Value raises Click only when the value changes; 7 is outside the box's states
// and is refused without a call.
TEST(CheckBox, ValueWrittenByCodeRunsClickOnlyWhenItChanges) {
    QWidget host;
    CheckBox box(&host);
    std::vector<int> seen;
    box.Click = [&] { seen.push_back(box.Value()); };
    box.SetValue(1);
    box.SetValue(1);  // no change, no click
    box.SetValue(2);
    box.SetValue(0);
    box.SetValue(7);  // out of range: refused
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    // A user's click toggles and runs the same handler.
    box.click();
    box.click();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 0}));
}

TEST(OptionButton, SettingTrueRunsClickAndClearsTheOthersOfItsContainer) {
    QWidget host;
    ControlArray<OptionButton> FunctionBut;
    // All three buttons share one host, which makes them one group: setting one clears the others.
    for (int i = 0; i < 3; ++i) FunctionBut.Add(i, new OptionButton(&host));
    std::vector<int> clicks;
    // Each handler copies its own index, so the log shows which member raised the click.
    FunctionBut.ForEach([&](int i, OptionButton& b) { b.Click = [&clicks, i] { clicks.push_back(i); }; });
    // The first true raises Click; a second write of true changes nothing and raises nothing;
    // setting member 2 clears member 1.
    FunctionBut(1)->SetValue(true);
    FunctionBut(1)->SetValue(true);  // already set: nothing
    FunctionBut(2)->SetValue(true);
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
    EXPECT_FALSE(FunctionBut(1)->Value());
    EXPECT_TRUE(FunctionBut(2)->Value());
    FunctionBut(2)->SetValue(false);  // clearing from code is allowed, no click
    EXPECT_FALSE(FunctionBut(2)->Value());
    EXPECT_EQ(clicks.size(), 2u);
}

TEST(ListControls, ListIndexWrittenByCodeRunsClickEveryTime) {
    QWidget host;
    ListBox list(&host);
    ComboBox combo(&host);
    int listClicks = 0, comboClicks = 0;
    list.Click = [&] { ++listClicks; };
    combo.Click = [&] { ++comboClicks; };
    // "Minor " keeps its trailing space; Text later returns it as stored.
    for (const char* name : {"Single Note", "Major", "Minor "}) {
        list.AddItem(QString::fromLatin1(name));
        combo.AddItem(QString::fromLatin1(name));
    }
    // A fresh list has no selection, reported as -1.
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(listClicks + comboClicks, 0);  // adding rows raises nothing

    EXPECT_TRUE(combo.SetListIndex(0));
    // Unlike a check box, a list index written again raises Click again, so comboClicks reaches 2.
    EXPECT_TRUE(combo.SetListIndex(0));  // again: the handler runs again
    EXPECT_EQ(comboClicks, 2);
    EXPECT_EQ(combo.Text(), QStringLiteral("Single Note"));

    EXPECT_TRUE(list.SetListIndex(2));
    EXPECT_EQ(listClicks, 1);
    EXPECT_EQ(list.Text(), QStringLiteral("Minor "));
    // With 3 rows the valid indices are 0..2; 3 is refused, raises nothing and leaves the
    // selection at 2.
    EXPECT_FALSE(list.SetListIndex(3));  // out of range: refused, no click
    EXPECT_EQ(listClicks, 1);
    EXPECT_EQ(list.ListIndex(), 2);

    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(1), QStringLiteral("Major"));
    // Reading a row past the end gives an empty string rather than failing.
    EXPECT_EQ(list.List(9), QString());
    // Removing row 0 moves every later row up by one.
    EXPECT_TRUE(list.RemoveItem(0));
    EXPECT_EQ(list.List(0), QStringLiteral("Major"));
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(listClicks, 1);  // removing and clearing raise nothing
}

TEST(ListControls, SortedListsInsertInOrderAndReportTheNewIndex) {
    QWidget host;
    ListBox list(&host);
    list.SetSorted(true);
    list.AddItem(QStringLiteral("b"));
    list.AddItem(QStringLiteral("A"));
    list.AddItem(QStringLiteral("c"));
    EXPECT_EQ(list.List(0), QStringLiteral("A"));
    EXPECT_EQ(list.List(2), QStringLiteral("c"));
    // "bb" sorts between "b" and "c", so it lands at index 2; NewIndex reports where the last
    // added item went.
    list.AddItem(QStringLiteral("bb"));
    EXPECT_EQ(list.NewIndex(), 2);
    EXPECT_TRUE(list.SetItemData(2, 77));
    EXPECT_EQ(list.ItemData(2), 77);
}

TEST(ComboBox, EditableTextWrittenByCodeRunsChange) {
    QWidget host;
    // Style 0 is the editable box whose text is typed; style 2 below is a drop-down list.
    ComboBox combo(&host, 0);
    std::vector<QString> changes;
    combo.Change = [&] { changes.push_back(combo.Text()); };
    combo.AddItem(QStringLiteral("one"));
    combo.SetText(QStringLiteral("typed"));
    // Writing the same text again raises no second Change.
    combo.SetText(QStringLiteral("typed"));
    EXPECT_EQ(changes, (std::vector<QString>{QStringLiteral("typed")}));
    // A drop-down list selects by text.
    ComboBox list(&host, 2);
    list.AddItem(QStringLiteral("x"));
    list.AddItem(QStringLiteral("y"));
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    // On a drop-down list, text selects the matching row and raises Click; "z" matches no row, so
    // it is refused and the index stays 1.
    EXPECT_TRUE(list.SetText(QStringLiteral("y")));
    EXPECT_FALSE(list.SetText(QStringLiteral("z")));
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST(TextBox, TextWrittenByCodeRunsChangeWhenItDiffers) {
    QWidget host;
    TextBox Text4(&host), Text5(&host);
    Text4.SetText(QStringLiteral("28"));
    Text5.SetText(QStringLiteral("28"));
    // The handler of one box writes the other, as toolbars keep two values
    // in step; the chain ends because an equal text raises nothing.
    int changes4 = 0, changes5 = 0;
    // Worked: Text4 becomes "12"; since 12 < 28 the handler writes "12" into Text5, which raises
    // its Change once; the chain stops there.
    Text4.Change = [&] {
        ++changes4;
        if (Text4.Text().toInt() < Text5.Text().toInt()) Text5.SetText(Text4.Text());
    };
    Text5.Change = [&] { ++changes5; };
    Text4.SetText(QStringLiteral("12"));
    EXPECT_EQ(Text5.Text(), QStringLiteral("12"));
    EXPECT_EQ(changes4, 1);
    EXPECT_EQ(changes5, 1);
    // An equal text raises nothing, so the count stays 1.
    Text4.SetText(QStringLiteral("12"));
    EXPECT_EQ(changes4, 1);
    // Multi-line boxes behave the same and keep their text when switched.
    Text5.SetMultiLine(true);
    EXPECT_EQ(Text5.Text(), QStringLiteral("12"));
    // Appending counts as a text change and raises Change.
    Text5.AppendText(QStringLiteral("\r\nmore"));
    EXPECT_EQ(changes5, 2);
    EXPECT_TRUE(Text5.Text().endsWith(QStringLiteral("more")));
}

TEST(Label, CaptionWrittenByCodeRunsChangeWhenItDiffers) {
    QWidget host;
    Label TempoLabel(&host);
    int tempo = 0;
    TempoLabel.Change = [&] { tempo = TempoLabel.Caption().toInt(); };
    TempoLabel.SetCaption(QStringLiteral("120"));
    EXPECT_EQ(tempo, 120);
    // Reset to 5 so that a second, unwanted Change call would show as 120 again.
    tempo = 5;
    TempoLabel.SetCaption(QStringLiteral("120"));
    EXPECT_EQ(tempo, 5);
}

TEST(ScrollBar, ValueWrittenByCodeRunsChangeAndRangesPullItIn) {
    QWidget host;
    HScrollBar bar(&host);
    std::vector<int> changes;
    bar.Change = [&] { changes.push_back(bar.Value()); };
    // Raising Min above the current value pulls the value up to 38 and raises Change.
    bar.SetMin(38);
    EXPECT_EQ(changes, (std::vector<int>{38}));  // the value was pulled up to Min
    bar.SetMax(900);
    EXPECT_TRUE(bar.SetValue(100));
    // An equal value is accepted (true) but raises no Change.
    EXPECT_TRUE(bar.SetValue(100));  // same value: no change
    EXPECT_FALSE(bar.SetValue(901));  // outside: refused
    EXPECT_EQ(bar.Value(), 100);
    // Lowering Max below the value pulls it down to 50 with a Change.
    bar.SetMax(50);
    EXPECT_EQ(bar.Value(), 50);
    EXPECT_EQ(changes, (std::vector<int>{38, 100, 50}));
    // An arrow click as the user makes it goes through the same handler.
    bar.SetSmallChange(1);
    // The user's left arrow steps by SmallChange: 50 becomes 49.
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(bar.Value(), 49);
    EXPECT_EQ(changes.back(), 49);
}

TEST(ScrollBar, MinAboveMaxCountsTheOtherWaySoTheUpArrowAdds) {
    QWidget host;
    VScrollBar spinner(&host);
    // Min 99 above Max 0 reverses the direction: the up arrow adds one instead of taking one away.
    spinner.SetMin(99);
    spinner.SetMax(0);
    spinner.SetValue(60);
    int changes = 0;
    spinner.Change = [&] { ++changes; };
    spinner.triggerAction(QAbstractSlider::SliderSingleStepSub);  // the up arrow
    // 60 plus one; then two down arrows give 61 - 2 = 59, three changes in all.
    EXPECT_EQ(spinner.Value(), 61);
    spinner.triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the down arrow
    spinner.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(spinner.Value(), 59);
    EXPECT_EQ(changes, 3);
    // The valid range is still 0..99 either way round: 100 is refused and 0 accepted.
    EXPECT_FALSE(spinner.SetValue(100));
    EXPECT_TRUE(spinner.SetValue(0));
}

TEST(TabContainer, ChangingTheTabRunsClickWithThePreviousTab) {
    QWidget host;
    // Four tabs, numbered 0..3; tab 0 is current at the start.
    TabContainer tabs(&host, 4);
    tabs.resize(300, 200);
    std::vector<int> previous;
    tabs.Click = [&](int prev) { previous.push_back(prev); };
    EXPECT_TRUE(tabs.SetTab(2));
    // Choosing the current tab again succeeds without a click; 4 is out of range and refused.
    EXPECT_TRUE(tabs.SetTab(2));
    EXPECT_FALSE(tabs.SetTab(4));
    EXPECT_TRUE(tabs.SetTab(0));
    // Click receives the tab being left: 0 when going to 2, 2 when going back to 0.
    EXPECT_EQ(previous, (std::vector<int>{0, 2}));
    host.show();
    // Once shown, only the current tab's page is visible.
    EXPECT_TRUE(tabs.Page(0)->isVisible());
    EXPECT_FALSE(tabs.Page(2)->isVisible());
}

// Opted into rows, the tabs fill them in order and each shows its caption
// whole at the strip's narrowest width; a press opens an enabled tab only.
// Without the opt-in the one scrolling row stays.
TEST(TabContainer, InRowsEveryCaptionShowsWholeAndAPressOpensItsTab) {
    QWidget host;
    TabContainer tabs(&host, 5);
    const QStringList captions{"Composition", "Polyphonics", "Percussion  ", "Editing     ", "Quick Compose"};
    for (int t = 0; t < 5; ++t) tabs.SetTabCaption(t, captions[t]);
    // Before rows are opted into, the strip is one tab high.
    EXPECT_EQ(tabs.StripHeight(), tabs.TabHeight());
    tabs.SetTabRows(2);
    EXPECT_EQ(tabs.TabCaption(2), "Percussion  ");
    EXPECT_EQ(tabs.StripHeight(), 2 * tabs.TabHeight());
    tabs.resize(tabs.StripWidthNeeded(), 200);
    host.show();
    const QFontMetrics metrics(tabs.font());
    // Five tabs in two rows: the first row takes three, the second two.
    const int rowOf[] = {0, 0, 0, 1, 1};  // the first row takes the odd tab
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(t);
        const QRect r = tabs.TabRect(t);
        EXPECT_EQ(r.top(), rowOf[t] * tabs.TabHeight());
        EXPECT_EQ(r.height(), tabs.TabHeight());
        // Each tab is at least as wide as its caption without the padding spaces.
        EXPECT_GE(r.width(), metrics.horizontalAdvance(captions[t].trimmed()));
        EXPECT_TRUE(tabs.rect().contains(r));
        // Neighbours in one row touch, with no gap and no overlap.
        if (t > 0 && rowOf[t] == rowOf[t - 1]) EXPECT_EQ(r.left(), tabs.TabRect(t - 1).right() + 1);
    }
    EXPECT_EQ(tabs.TabRect(2).right(), tabs.width() - 1);  // a row spans the strip
    // Tab 5 does not exist, so its rectangle is empty.
    EXPECT_TRUE(tabs.TabRect(5).isEmpty());

    std::vector<int> previous;
    tabs.Click = [&](int prev) { previous.push_back(prev); };
    auto press = [&](int t) {
        // The widget under the tab's centre receives the press, in that widget's own coordinates.
        QWidget* strip = tabs.childAt(tabs.TabRect(t).center());
        ASSERT_NE(strip, nullptr);
        Press(strip, strip->mapFrom(&tabs, tabs.TabRect(t).center()));
    };
    press(4);
    tabs.SetTabEnabled(1, false);
    // A press on a disabled tab changes nothing and raises no click.
    press(1);
    EXPECT_EQ(tabs.Tab(), 4);
    EXPECT_EQ(previous, (std::vector<int>{0}));
    EXPECT_TRUE(tabs.Page(4)->isVisible());

    tabs.SetTabRows(1);
    EXPECT_EQ(tabs.StripHeight(), tabs.TabHeight());
    // Back to one row, the strip is a QTabBar again.
    EXPECT_NE(qobject_cast<QTabBar*>(tabs.childAt(tabs.TabRect(0).center())), nullptr);
}

TEST(Timer, RaisesItsEventOnlyWhileEnabledWithAnInterval) {
    Timer timMain;
    int ticks = 0;
    timMain.TimerEvent = [&] { ++ticks; };
    // An interval alone starts the ticks, as the timer is enabled by default.
    timMain.SetInterval(5);
    QElapsedTimer t;
    t.start();
    while (ticks < 2 && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(ticks, 2);
    timMain.SetEnabled(false);
    const int stopped = ticks;
    t.restart();
    while (t.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(ticks, stopped);
}

TEST(ControlArray, LoopsSkipMissingMembers) {
    QWidget host;
    ControlArray<CommandButton> Cmd2;
    // Members 4 and 6..14 are gaps.
    for (int i : {1, 2, 3, 5, 15}) Cmd2.Add(i, new CommandButton(&host));
    EXPECT_EQ(Cmd2(4), nullptr);
    EXPECT_EQ(Cmd2(5)->Index(), 5);
    EXPECT_EQ(Cmd2.LBound(), 1);
    EXPECT_EQ(Cmd2.UBound(), 15);
    // Count gives the members present, 5, not UBound - LBound + 1.
    EXPECT_EQ(Cmd2.Count(), 5);
    std::vector<int> visited;
    // ForRange visits only members present, in ascending order; an upper bound past UBound is
    // harmless.
    Cmd2.ForRange(1, 17, [&](int i, CommandButton& b) {
        visited.push_back(i);
        b.SetVisible(false);
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 5, 15}));
    visited.clear();
    Cmd2.ForRange(2, 4, [&](int i, CommandButton&) { visited.push_back(i); });
    EXPECT_EQ(visited, (std::vector<int>{2, 3}));
}

TEST(MouseEvents, HooksGetHandlerButtonNumbersAndTheOriginalOrder) {
    QWidget host;
    host.resize(200, 200);
    Label lbl(&host);
    lbl.Move(10, 10, 50, 20);
    std::vector<std::string> log;
    auto mouse = [&](const char* what) {
        // Each entry records the event name, the button number, the shift state and the
        // whole-pixel position.
        return [&log, what](int b, int s, float x, float y) {
            log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                          std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
        };
    };
    lbl.MouseDown = mouse("down");
    lbl.MouseUp = mouse("up");
    lbl.MouseMove = mouse("move");
    lbl.Click = [&] { log.push_back("click"); };
    lbl.DblClick = [&] { log.push_back("dblclick"); };

    // Right button with Shift reaches the handler as button 2, shift 1.
    Press(&lbl, QPoint(3, 4), Qt::RightButton, Qt::ShiftModifier);
    Release(&lbl, QPoint(3, 4), Qt::RightButton);
    // Left and middle held during a move give the sum 1 + 4 = 5.
    MoveTo(&lbl, QPoint(5, 6), Qt::LeftButton | Qt::MiddleButton);
    // A double click: down, up, click, dblclick, up.
    Press(&lbl, QPoint(1, 1));
    Release(&lbl, QPoint(1, 1));
    // The second press of a double click raises no down: the handler order is down, up, click,
    // dblclick, up.
    DoubleClick(&lbl, QPoint(1, 1));
    Release(&lbl, QPoint(1, 1));
    // Released outside the label: no click.
    Press(&lbl, QPoint(1, 1));
    // The release at (80, 1) lies outside the 50-pixel-wide label: up is raised there but no
    // click.
    Release(&lbl, QPoint(80, 1));
    const std::vector<std::string> expected = {
        "down 2 1 3,4", "up 2 0 3,4", "click",    "move 5 0 5,6", "down 1 0 1,1", "up 1 0 1,1",
        "click",        "dblclick",   "up 1 0 1,1", "down 1 0 1,1", "up 1 0 80,1",
    };
    EXPECT_EQ(log, expected);
}

TEST(MouseEvents, ADisabledControlRaisesNothing) {
    QWidget host;
    PictureBox MusicBox(&host);
    MusicBox.resize(50, 50);
    int downs = 0;
    MusicBox.MouseDown = [&](int, int, float, float) { ++downs; };
    MusicBox.SetEnabled(false);
    // A disabled control raises nothing for a press; after re-enabling the same press counts.
    Press(&MusicBox, QPoint(5, 5));
    EXPECT_EQ(downs, 0);
    EXPECT_FALSE(MusicBox.Enabled());
    MusicBox.SetEnabled(true);
    Press(&MusicBox, QPoint(5, 5));
    EXPECT_EQ(downs, 1);
}

TEST(Control, GeometryIsPixelsAndNegativeSizesAreRefused) {
    QWidget host;
    Image img(&host);
    // Fractions round half to even: 10.5 gives 10 and 11.5 gives 12.
    EXPECT_TRUE(img.Move(10.5, 11.5, 20, 30));  // halves to even
    EXPECT_EQ(img.Left(), 10);
    EXPECT_EQ(img.Top(), 12);
    // A negative width is refused and leaves 20; a height of 0 is allowed.
    EXPECT_FALSE(img.SetWidth(-1));
    EXPECT_EQ(img.Width(), 20);
    EXPECT_TRUE(img.SetHeight(0));
    EXPECT_EQ(img.Height(), 0);
    // Visible and Enabled are the control's own settings, also on a hidden host.
    EXPECT_TRUE(img.Visible());
    img.SetVisible(false);
    EXPECT_FALSE(img.Visible());
    QWidget off;
    off.setEnabled(false);
    Image inner(&off);
    // Enabled is the control's own setting, true even inside a disabled parent, where
    // QWidget::isEnabled would give false.
    EXPECT_TRUE(inner.Enabled());
}

}  // namespace
}  // namespace zl::ui
