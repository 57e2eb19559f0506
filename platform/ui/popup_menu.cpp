/*
 * Builds popup menus from a MenuItem tree and shows them through a replaceable function. PopupMenu
 * turns the tree into a PopupRequest of plain entries and passes it to the hook if one is set,
 * otherwise to the installed presenter; the returned name is mapped back to a MenuItem whose Click
 * is fired. RunPopupMenu is the QMenu presenter, answering with the chosen action's object name.
 * ScopedPopupMenuScript sets the hook for its lifetime, recording requests and answering from a
 * queue.
 */
#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <utility>

#include "platform/system/clock.h"

namespace zl::ui {
namespace {

// Function-local statics are built on first use, whatever the order of static initialisation.
PopupMenuHook& hook() {
    static PopupMenuHook h;
    return h;
}

PopupMenuHook& presenter() {
    static PopupMenuHook p;
    return p;
}

std::vector<PopupEntry> describe(const MenuItem& menu) {
    std::vector<PopupEntry> out;
    for (const auto& item : menu.Items())
        out.push_back({item->Name(), item->Caption(), item->IsSeparator(), item->Checked(), describe(*item)});
    return out;
}

void fill(QMenu& menu, const std::vector<PopupEntry>& entries) {
    for (const PopupEntry& e : entries) {
        if (e.separator) {
            menu.addSeparator();
        } else if (!e.submenu.empty()) {
            QMenu* sub = menu.addMenu(e.caption);
            fill(*sub, e.submenu);
        } else {
            QAction* a = menu.addAction(e.caption);
            a->setObjectName(e.name);
            // Only a set mark shows; an entry without one looks like any other.
            a->setCheckable(e.checked);
            a->setChecked(e.checked);
        }
    }
}

}  // namespace

MenuItem* MenuItem::Add(const QString& name, const QString& caption) {
    items_.push_back(std::make_unique<MenuItem>(name, caption));
    return items_.back().get();
}

MenuItem* MenuItem::Find(const QString& name) {
    if (name_.compare(name, Qt::CaseInsensitive) == 0) return this;
    for (const auto& item : items_)
        if (MenuItem* found = item->Find(name)) return found;
    return nullptr;
}

PopupRequest DescribePopup(const MenuItem& menu, QPoint at) { return {menu.Name(), at, describe(menu)}; }

MenuItem* PopupMenu(MenuItem& menu, std::optional<QPoint> at) {
    const PopupRequest request = DescribePopup(menu, at.value_or(QCursor::pos()));
    QString chosen;
    if (hook())
        chosen = hook()(request);
    else if (presenter() && !clock::Quitting())
        chosen = presenter()(request);
    if (chosen.isEmpty()) return nullptr;
    MenuItem* item = nullptr;
    // The search starts at the children, so the root's own name never matches; with duplicate
    // names (compared ignoring case) the first in depth-first order wins.
    for (const auto& entry : menu.Items())
        if ((item = entry->Find(chosen))) break;
    // Separators and submenu headers fire nothing.
    if (!item || item->IsSeparator() || !item->Items().empty()) return nullptr;
    Control::Fire(item->Click);
    return item;
}

QString RunPopupMenu(const PopupRequest& request) {
    QMenu menu;
    fill(menu, request.entries);
    const QAction* chosen = menu.exec(request.at);
    // A dismissed menu answers with an empty name, as does an action whose name is empty.
    return chosen ? chosen->objectName() : QString();
}

void InstallPopupMenuPresenter() { presenter() = RunPopupMenu; }

void SetPopupMenuHook(PopupMenuHook h) { hook() = std::move(h); }

ScopedPopupMenuScript::ScopedPopupMenuScript() {
    SetPopupMenuHook([this](const PopupRequest& r) {
        requests_.push_back(r);
        if (during) during(r);
        // Once the answers run out, each further popup is treated as dismissed.
        if (answers_.empty()) return QString();
        QString a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

// Clearing the hook sends later popups to the presenter again.
ScopedPopupMenuScript::~ScopedPopupMenuScript() { SetPopupMenuHook(nullptr); }

}  // namespace zl::ui
