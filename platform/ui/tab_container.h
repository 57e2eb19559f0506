#pragma once
// A tabbed container: a row of tabs across the top and one page per tab.
// Controls are placed on a page (Page(i) is their container) in coordinates
// of the whole container, the tab row included; only the current tab's page
// shows. Changing the current tab, by a click on a tab or from code, raises
// Click with the tab that was current before.
//
// By default the tabs stand in one row that scrolls when they do not fit.
// SetTabRows(n) with n > 1 (an opt-in) stands them in n rows instead, so
// every caption shows whole: the tabs fill the rows in order, each row
// TabHeight() high and shared out by the captions' widths.
#include <QRect>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ui/control.h"

class QTabBar;

namespace zl::ui {

class TabRowStrip;

class TabContainer : public QWidget, public Control {
public:
    explicit TabContainer(QWidget* parent = nullptr, int tabs = 1);

    int Tabs() const { return static_cast<int>(pages_.size()); }
    void SetTabs(int count);
    int Tab() const { return current_; }
    // False for a tab number out of range.
    bool SetTab(int tab);
    QString TabCaption(int tab) const;
    void SetTabCaption(int tab, const QString& caption);
    bool TabEnabled(int tab) const;
    void SetTabEnabled(int tab, bool enabled);
    int TabHeight() const;
    void SetTabHeight(int px);
    QWidget* Page(int tab) const;

    int TabRows() const { return rows_; }
    void SetTabRows(int rows);
    // The height of the whole tab strip: TabHeight() for each row in use.
    int StripHeight() const;
    // The narrowest width at which the rows show every caption whole.
    int StripWidthNeeded() const;
    // Where tab `tab` stands, in the container's coordinates; empty out of range.
    QRect TabRect(int tab) const;

    // Click(PreviousTab).
    std::function<void(int PreviousTab)> Click;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class TabRowStrip;
    void Arrange();
    // The rows' tabs: [first, last) of each row.
    std::vector<std::pair<int, int>> RowSpans() const;
    // What a tab needs to show its caption whole.
    int TabWidthNeeded(int tab) const;
    // The rows' tab rectangles for the container's current width.
    std::vector<QRect> RowTabRects() const;

    QTabBar* bar_;             // holds the captions and states; shown in one row
    QWidget* strip_ = nullptr; // draws the tabs when they stand in rows
    int rows_ = 1;
    std::vector<QWidget*> pages_;
    int current_ = 0;
    int tabHeight_ = 22;
    bool quiet_ = false;
};

}  // namespace zl::ui
