#pragma once
// Centres a window across the primary screen and a third of the way down, as
// the tool windows are placed when they first open.
class QWidget;

namespace zl {

// Moves the window there on the primary screen (15 twips per pixel), keeping
// its size. A null window is skipped.
void PlaceForm(QWidget* window);

}  // namespace zl
