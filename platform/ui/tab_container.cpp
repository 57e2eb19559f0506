/*
 * Keeps captions, enabled states and the current index in a QTabBar, with one plain QWidget page
 * per tab; Arrange places the bar, the pages and, with several rows, a TabRowStrip that draws
 * every tab itself from the bar's state. RowSpans splits the tabs into rows, RowTabRects turns the
 * spans into rectangles for the current width, and both painting and hit testing use those
 * rectangles. SetTab is the one path that changes the current tab; quiet_ stops the bar's
 * currentChanged from re-entering it while code moves the bar.
 */
#include "platform/ui/tab_container.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <algorithm>

namespace zl::ui {

namespace {
// A caption as the tab shows it: trailing blanks take no room.
QString shownCaption(const QString& caption) {
    // Only trailing white space is cut, so "Ab  " shows as "Ab" while leading blanks stay.
    qsizetype end = caption.size();
    while (end > 0 && caption[end - 1].isSpace()) --end;
    return caption.left(end);
}
}  // namespace

// The tabs drawn in rows, in the style's own tab look; a press on an enabled
// tab makes it current.
class TabRowStrip : public QWidget {
public:
    explicit TabRowStrip(TabContainer* owner) : QWidget(owner), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const std::vector<QRect> rects = owner_->RowTabRects();
        const auto spans = owner_->RowSpans();
        QStyleOptionTabBarBase base;
        base.initFrom(this);
        base.shape = QTabBar::RoundedNorth;
        // The one-pixel base line along the strip's bottom edge, under all rows.
        base.rect = QRect(0, height() - 1, width(), 1);
        style()->drawPrimitive(QStyle::PE_FrameTabBarBase, &base, &p, this);
        for (int tab = 0; tab < owner_->Tabs(); ++tab) {
            QStyleOptionTab opt;
            opt.initFrom(this);
            opt.shape = QTabBar::RoundedNorth;
            opt.rect = rects[static_cast<size_t>(tab)];
            opt.text = shownCaption(owner_->bar_->tabText(tab));
            // The position tells the style how to join a tab to its row neighbours; a row holding
            // a single tab is OnlyOneTab.
            for (const auto& [first, last] : spans)
                if (tab >= first && tab < last)
                    opt.position = last - first == 1 ? QStyleOptionTab::OnlyOneTab
                                   : tab == first    ? QStyleOptionTab::Beginning
                                   : tab == last - 1 ? QStyleOptionTab::End
                                                     : QStyleOptionTab::Middle;
            if (owner_->bar_->isTabEnabled(tab)) {
                opt.state |= QStyle::State_Enabled;
            } else {
                opt.state &= ~QStyle::State_Enabled;
                // A disabled tab also switches its palette to the disabled colour group, so its
                // caption draws greyed.
                opt.palette.setCurrentColorGroup(QPalette::Disabled);
            }
            if (tab == owner_->current_) opt.state |= QStyle::State_Selected;
            // Each tab stays inside its own place: the current tab's raised
            // look must not cover the row below it.
            p.save();
            p.setClipRect(opt.rect);
            style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
            p.restore();
        }
    }
    // Only a left press on an enabled tab selects it; a press on a disabled tab or outside every
    // tab does nothing.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const std::vector<QRect> rects = owner_->RowTabRects();
        for (int tab = 0; tab < owner_->Tabs(); ++tab)
            if (rects[static_cast<size_t>(tab)].contains(e->position().toPoint()) && owner_->TabEnabled(tab)) {
                owner_->SetTab(tab);
                return;
            }
    }

private:
    TabContainer* owner_;
};

TabContainer::TabContainer(QWidget* parent, int tabs) : QWidget(parent), Control(this) {
    bar_ = new QTabBar(this);
    bar_->setExpanding(false);
    bar_->setDrawBase(true);
    RelayInput(this, false);
    RelayInput(bar_, false);
    // A user click arrives here and goes through SetTab so Click fires; changes made by SetTab and
    // SetTabs are muted by quiet_, and an index of -1 is ignored.
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        if (!quiet_ && index >= 0) SetTab(index);
    });
    // The container always has at least one tab.
    SetTabs(std::max(1, tabs));
}

void TabContainer::SetTabs(int count) {
    if (count < 1) return;
    quiet_ = true;
    while (Tabs() < count) {
        const int i = Tabs();
        auto* page = new QWidget(this);
        pages_.push_back(page);
        // New tabs are captioned from zero: the first tab of a new container is "Tab 0".
        bar_->addTab(QStringLiteral("Tab %1").arg(i));
    }
    while (Tabs() > count) {
        // Pages keep their controls alive; a removed tab's page only hides.
        pages_.back()->hide();
        pages_.pop_back();
        bar_->removeTab(bar_->count() - 1);
    }
    // Shrinking below the current tab makes the new last tab current; no Click is raised for it.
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
    // Click runs after Arrange, so a handler already sees the new page showing, and it runs only
    // when the tab actually changed.
    if (tab != previous && Click) Click(previous);
    return true;
}

QString TabContainer::TabCaption(int tab) const {
    return tab >= 0 && tab < Tabs() ? bar_->tabText(tab) : QString();
}

void TabContainer::SetTabCaption(int tab, const QString& caption) {
    if (tab >= 0 && tab < Tabs()) bar_->setTabText(tab, caption);
    // The strip draws from the bar's captions and states, so it repaints after any change.
    if (strip_) strip_->update();
}

bool TabContainer::TabEnabled(int tab) const { return tab >= 0 && tab < Tabs() && bar_->isTabEnabled(tab); }

void TabContainer::SetTabEnabled(int tab, bool enabled) {
    if (tab >= 0 && tab < Tabs()) bar_->setTabEnabled(tab, enabled);
    if (strip_) strip_->update();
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

void TabContainer::SetTabRows(int rows) {
    if (rows < 1) return;
    rows_ = rows;
    // The strip is created on first need and kept; going back to one row only hides it in Arrange.
    if (rows_ > 1 && !strip_) {
        strip_ = new TabRowStrip(this);
        RelayInput(strip_, false);
    }
    Arrange();
}

std::vector<std::pair<int, int>> TabContainer::RowSpans() const {
    std::vector<std::pair<int, int>> spans;
    // The first rows take one tab more when the count does not divide.
    const int rows = std::min(rows_, Tabs());
    int first = 0;
    for (int r = 0; r < rows; ++r) {
        const int count = Tabs() / rows + (r < Tabs() % rows ? 1 : 0);
        spans.emplace_back(first, first + count);
        first += count;
    }
    return spans;
}

int TabContainer::StripHeight() const { return tabHeight_ * static_cast<int>(RowSpans().size()); }

int TabContainer::TabWidthNeeded(int tab) const {
    // As the style sizes a tab of the one-row strip: the caption, the style's
    // room around it, and the tab's frame.
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.shape = QTabBar::RoundedNorth;
    opt.text = shownCaption(bar_->tabText(tab));
    const int room = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    const QSize content(fontMetrics().horizontalAdvance(opt.text) + room, tabHeight_);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, content, this).width();
}

int TabContainer::StripWidthNeeded() const {
    // One row is the scrolling bar, so its own size hint gives the width.
    if (rows_ == 1) return bar_->sizeHint().width();
    int widest = 0;
    for (const auto& [first, last] : RowSpans()) {
        int row = 0;
        for (int tab = first; tab < last; ++tab) row += TabWidthNeeded(tab);
        widest = std::max(widest, row);
    }
    return widest;
}

std::vector<QRect> TabContainer::RowTabRects() const {
    std::vector<QRect> rects(static_cast<size_t>(Tabs()));
    int top = 0;
    for (const auto& [first, last] : RowSpans()) {
        // The row's width is shared out by what each caption needs.
        int needed = 0;
        for (int tab = first; tab < last; ++tab) needed += TabWidthNeeded(tab);
        int left = 0;
        for (int tab = first; tab < last; ++tab) {
            // The last tab takes whatever is left, so integer rounding leaves no gap. Example:
            // width 300 with needs of 50 and 100 gives [0,100) and [100,300); max(1, needed) keeps
            // the division defined.
            const int right = tab == last - 1 ? width() : left + width() * TabWidthNeeded(tab) / std::max(1, needed);
            rects[static_cast<size_t>(tab)] = QRect(left, top, right - left, tabHeight_);
            left = right;
        }
        top += tabHeight_;
    }
    return rects;
}

QRect TabContainer::TabRect(int tab) const {
    if (tab < 0 || tab >= Tabs()) return {};
    if (rows_ > 1) return RowTabRects()[static_cast<size_t>(tab)];
    // The single row scrolls: a tab scrolled out of it shows nowhere.
    return bar_->tabRect(tab).intersected(bar_->rect()).translated(bar_->pos());
}

void TabContainer::Arrange() {
    // The bar is always sized for one row but shows only in one-row mode.
    bar_->setGeometry(0, 0, width(), tabHeight_);
    bar_->setVisible(rows_ == 1);
    if (strip_) {
        strip_->setGeometry(0, 0, width(), StripHeight());
        strip_->setVisible(rows_ > 1);
        strip_->update();
    }
    for (int i = 0; i < Tabs(); ++i) {
        QWidget* page = pages_[static_cast<size_t>(i)];
        // Every page covers the whole container, tab area included, which is why controls on a
        // page use container coordinates.
        page->setGeometry(rect());
        page->setVisible(i == current_);
    }
    // Raising the bar and the strip after the pages keeps the tabs drawn above the page that
    // shows.
    bar_->raise();
    if (strip_) strip_->raise();
}

// Any resize reruns the whole layout, so the row rectangles follow the new width.
void TabContainer::resizeEvent(QResizeEvent*) { Arrange(); }

}  // namespace zl::ui
