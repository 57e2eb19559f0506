#pragma once
// Popup menus: a window declares its menus as trees of MenuItem (a name, a
// caption, "-" for a dividing line, a check mark, a submenu) and connects a
// named handler to each entry's Click:
//
//     mnupopup2.Add("mnuPlay", "Play")->Click = [this] { mnuPlay_Click(); };
//     ui::PopupMenu(mnupopup2);   // at the pointer; returns when it closed
//
// PopupMenu is modal: it returns when an entry was chosen or the menu was
// dismissed, and a chosen entry's Click has run completely by then (after
// the menu closed, so the handler may open dialogs or menus of its own).
//
// Like the message boxes and file dialogs, popups go through one small
// interface so tests can answer them without blocking: a hook sees what the
// menu shows (PopupRequest) and names the entry chosen. The menu on screen
// (a QMenu) is installed by the program at start-up; without it, and while
// the program is going down, every popup is dismissed, since nobody could
// answer it.
#include <QPoint>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/control.h"

namespace zl::ui {

class MenuItem {
public:
    MenuItem(const QString& name, const QString& caption) : name_(name), caption_(caption) {}
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const QString& Name() const { return name_; }
    const QString& Caption() const { return caption_; }
    bool IsSeparator() const { return caption_ == QLatin1String("-"); }
    bool Checked() const { return checked_; }
    void SetChecked(bool on) { checked_ = on; }

    // Appends an entry (a submenu once it has entries of its own).
    MenuItem* Add(const QString& name, const QString& caption);
    const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }
    // This item or one below it with that name (compared without regard to
    // case); nullptr when there is none.
    MenuItem* Find(const QString& name);

    EventHook Click;

private:
    QString name_;
    QString caption_;
    bool checked_ = false;
    std::vector<std::unique_ptr<MenuItem>> items_;
};

// What a popup shows, entry by entry.
struct PopupEntry {
    QString name;
    QString caption;
    bool separator = false;
    bool checked = false;
    std::vector<PopupEntry> submenu;
};

struct PopupRequest {
    QString menu;  // the menu's name
    QPoint at;     // screen pixels
    std::vector<PopupEntry> entries;
};

// The entries of `menu` as they show now.
PopupRequest DescribePopup(const MenuItem& menu, QPoint at);

// Pops up the entries of `menu` at `at` (screen pixels; the pointer's
// position when not given) and waits. Returns the chosen entry after its
// Click has run, or nullptr when the menu was dismissed. Only an entry that
// runs a command can be chosen: a name that is a separator, a submenu or no
// entry of this menu counts as dismissing it.
MenuItem* PopupMenu(MenuItem& menu, std::optional<QPoint> at = std::nullopt);

// The menu on the screen: a QMenu at the request's position; returns the
// chosen entry's name, empty when dismissed.
QString RunPopupMenu(const PopupRequest& request);
// Makes every popup without a test hook use RunPopupMenu.
void InstallPopupMenuPresenter();

// Test seam: while a hook is set, every popup goes to it instead of the
// screen; it returns the chosen entry's name, empty to dismiss the menu.
// Pass nullptr to restore the screen.
using PopupMenuHook = std::function<QString(const PopupRequest&)>;
void SetPopupMenuHook(PopupMenuHook hook);

// A hook for the lifetime of a test: records every popup and answers from a
// script; with the script used up every menu is dismissed. `during` runs
// while the menu is "up".
class ScopedPopupMenuScript {
public:
    ScopedPopupMenuScript();
    ~ScopedPopupMenuScript();
    ScopedPopupMenuScript(const ScopedPopupMenuScript&) = delete;
    ScopedPopupMenuScript& operator=(const ScopedPopupMenuScript&) = delete;

    void choose(const QString& entry) { answers_.push_back(entry); }
    void dismiss() { answers_.push_back(QString()); }
    const std::vector<PopupRequest>& requests() const { return requests_; }
    std::function<void(const PopupRequest&)> during;

private:
    std::vector<PopupRequest> requests_;
    std::deque<QString> answers_;
};

}  // namespace zl::ui
