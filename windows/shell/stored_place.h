#pragma once
// Where a window opens from the place its settings store. Every window that
// keeps its place (the main window, the tool windows, the synthesizer) comes
// through here, so a value it cannot use is met the same way everywhere: the
// user always finds the window on the screen, whole enough to reach.
#include <initializer_list>

#include "core/score/setup_toolbar.h"

class QString;

namespace zl {
namespace ui {
class Form;
}

// Whether the window system holds every value of a place in twips, each
// taken by its size (a negative size is the window's own affair).
bool WindowSystemHolds(const setupbar::WindowBox& place);

enum class PlaceTaken { Stored, FittedToScreen, FirstStart };

// Puts `window` at `stored`, the place (twips) its settings give by the
// window's own reading rules; `texts` are the stored texts it was read from.
// - A value beyond what the window system holds, in `stored` or among
//   `texts` (a number too large to read at all), or a negative size: the
//   window system would refuse the move and leave the window wherever the
//   toolkit put it, so the window opens at `first`, its first-start place.
// - A size larger than the screen where its title bar shows (a place stored
//   on a larger monitor, since unplugged) is fitted to that screen, and the
//   window moved onto it: a window larger than the screen hides its title
//   buttons and scroll bars, and a huge one costs memory without bound.
// - A place that shows not even a title bar on any screen: `first`.
// Returns which of the three it took.
PlaceTaken RestorePlace(ui::Form& window, const setupbar::WindowBox& stored, std::initializer_list<QString> texts,
                        const setupbar::WindowBox& first);

}  // namespace zl
