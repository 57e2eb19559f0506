#pragma once
// The pictures of the Editing toolbar's buttons. The file and transport
// commands it shares with the main window's command bar show the same
// pictures; the rest are drawn here in the same flat style, 20 x 20 pixels.
#include <QPixmap>

namespace zl::editbar {

// The design picture of button `index` 1..17 (12 to 17 in their active
// look); null for any other index.
QPixmap ButtonIcon(int index);
// Buttons 12 to 17 while they cannot be used: the same pictures, greyed.
QPixmap InactiveIcon(int index);
// Button 9 with the play position followed or not, button 10 with looping
// on or off.
QPixmap PlayPositionIcon(bool on);
QPixmap LoopIcon(bool on);
// Button 11 in the drawing and in the selecting state.
QPixmap DrawModeIcon(bool drawing);
// The one-track box's picture.
QPixmap OneTrackIcon();

}  // namespace zl::editbar
