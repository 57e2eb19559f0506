#pragma once
// Centres a window across the primary screen and a third of the way down, as
// the tool windows are placed when they first open.
class QRect;
class QWidget;

namespace zl {
namespace ui {
class Form;
}

// The height of a window's title bar in pixels: what must show of a window's
// top, on some screen, for the user to reach and drag it.
inline constexpr int kTitleBarPx = 24;

// True when a window at `windowPx` (pixels, desktop coordinates) shows at
// least a title bar's worth of its top (kTitleBarPx high, twice that wide) on
// one of the screens present.
bool TitleBarOnAScreen(const QRect& windowPx);
// The same for a window where it stands now.
bool TitleBarOnAScreen(const ui::Form& window);

// Moves the window there on the primary screen (15 twips per pixel), keeping
// its size. A null window is skipped.
void PlaceForm(QWidget* window);

}  // namespace zl
