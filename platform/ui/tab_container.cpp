#include "platform/ui/tab_container.h"

#include <QResizeEvent>
#include <QTabBar>
#include <algorithm>

namespace zl::ui {

TabContainer::TabContainer(QWidget* parent, int tabs) : QWidget(parent), Control(this) {
    bar_ = new QTabBar(this);
    bar_->setExpanding(false);
    bar_->setDrawBase(true);
    RelayInput(this, false);
    RelayInput(bar_, false);
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        if (!quiet_ && index >= 0) SetTab(index);
    });
    SetTabs(std::max(1, tabs));
}

void TabContainer::SetTabs(int count) {
    if (count < 1) return;
    quiet_ = true;
    while (Tabs() < count) {
        const int i = Tabs();
        auto* page = new QWidget(this);
        pages_.push_back(page);
        bar_->addTab(QStringLiteral("Tab %1").arg(i));
    }
    while (Tabs() > count) {
        // Pages keep their controls alive; a removed tab's page only hides.
        pages_.back()->hide();
        pages_.pop_back();
        bar_->removeTab(bar_->count() - 1);
    }
    if (current_ >= count) current_ = count - 1;
    bar_->setCurrentIndex(current_);
    quiet_ = false;
    Arrange();
}

bool TabContainer::SetTab(int tab) {
    if (tab < 0 || tab >= Tabs()) return false;
    const int previous = current_;
    current_ = tab;
    quiet_ = true;
    bar_->setCurrentIndex(tab);
    quiet_ = false;
    Arrange();
    if (tab != previous && Click) Click(previous);
    return true;
}

QString TabContainer::TabCaption(int tab) const {
    return tab >= 0 && tab < Tabs() ? bar_->tabText(tab) : QString();
}

void TabContainer::SetTabCaption(int tab, const QString& caption) {
    if (tab >= 0 && tab < Tabs()) bar_->setTabText(tab, caption);
}

bool TabContainer::TabEnabled(int tab) const { return tab >= 0 && tab < Tabs() && bar_->isTabEnabled(tab); }

void TabContainer::SetTabEnabled(int tab, bool enabled) {
    if (tab >= 0 && tab < Tabs()) bar_->setTabEnabled(tab, enabled);
}

int TabContainer::TabHeight() const { return tabHeight_; }

void TabContainer::SetTabHeight(int px) {
    if (px < 1) return;
    tabHeight_ = px;
    Arrange();
}

QWidget* TabContainer::Page(int tab) const {
    return tab >= 0 && tab < Tabs() ? pages_[static_cast<size_t>(tab)] : nullptr;
}

void TabContainer::Arrange() {
    bar_->setGeometry(0, 0, width(), tabHeight_);
    for (int i = 0; i < Tabs(); ++i) {
        QWidget* page = pages_[static_cast<size_t>(i)];
        page->setGeometry(rect());
        page->setVisible(i == current_);
    }
    bar_->raise();
}

void TabContainer::resizeEvent(QResizeEvent*) { Arrange(); }

}  // namespace zl::ui
