#pragma once
// The pictures of the main window's command bar and option buttons, drawn in
// code when first asked for (small, flat, readable at 20 x 20 pixels).
#include <QPixmap>

namespace zl::commandbar {

inline constexpr int kIconSize = 20;

// Command icon `index` 0..15 (0 is the bar's emblem without a button); a
// null picture for any other index.
QPixmap CommandIcon(int index);
// The picture button 4 shows for right-click mode 0 (erase), 1 (menu) or
// 2 (chord marks); null for any other mode.
QPixmap RightClickModeIcon(int mode);
// The edit-mode options: 0 enter notes, 1 insertion position, 2 select.
QPixmap EditModeIcon(int mode);
// The percussion grid switch and the instrument chooser button.
QPixmap PercussionSwitchIcon();
QPixmap InstrumentIcon();

}  // namespace zl::commandbar
