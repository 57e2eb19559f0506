#pragma once
// A tabbed container: a row of tabs across the top and one page per tab.
// Controls are placed on a page (Page(i) is their container) in coordinates
// of the whole container, the tab row included; only the current tab's page
// shows. Changing the current tab, by a click on a tab or from code, raises
// Click with the tab that was current before.
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ui/control.h"

class QTabBar;

namespace zl::ui {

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

    // Click(PreviousTab).
    std::function<void(int PreviousTab)> Click;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Arrange();

    QTabBar* bar_;
    std::vector<QWidget*> pages_;
    int current_ = 0;
    int tabHeight_ = 22;
    bool quiet_ = false;
};

}  // namespace zl::ui
