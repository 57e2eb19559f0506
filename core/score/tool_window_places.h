#pragma once
// Where the tool windows open when no place is stored. Each keeps its own
// rule where it can; where the rule would put it over a window already
// placed (the Recording toolbar's rule gives the Setup toolbar's own place,
// the tutorial's centre lies over the Editing toolbar) or over the main
// window's command bar, it takes the nearest free place that lies wholly on
// the screen, so no window opens over another's title strip or buttons (on
// a screen too small for that, none over more than a fifth of a strip, and
// none inside another). All values in twips.
#include <vector>

#include "core/score/setup_toolbar.h"

namespace zl::toolplaces {

using setupbar::WindowBox;

// Eight pixels between two windows placed side by side.
inline constexpr double kGap = 120;

enum class Side { Right, Left, Above };

// `own` moved just beside all of `taken`: right of the rightmost or left of
// the leftmost (keeping its top), or above the topmost (keeping its left).
WindowBox Beside(const WindowBox& own, const std::vector<WindowBox>& taken, Side side);

// A window's title strip: the top 24 pixels of its box, by which it is
// dragged and raised.
inline constexpr double kTitleStrip = 360;
// Where windows must overlap that far, each title strip still shows at
// least this share of itself: enough to read the title and drag it.
inline constexpr double kStripShownAtLeast = 0.8;

// Which way a window leaves its rule's place first when that is taken.
enum class Prefer { Up, Sideways, UpThenSideways };

struct ToolWindow {
    WindowBox rule;  // its own place on this screen
    Prefer prefer;
};

// The first-start places of `windows`, in the order they open (a window
// opened later lies over those before it); `reserved` is what none may
// cover (the main window's command bar). Each keeps its rule's place where
// it can and otherwise moves the way it prefers (Up: above the windows
// placed before it; Sideways: right of them, left, then above;
// UpThenSideways: above, left, then right), then to the nearest place in
// line with the screen's edges, the bottom of `reserved`, the others'
// edges and the foot of their title strips, always wholly on the screen and
// clear of `reserved`. Each window sits with those opened before it at one
// of four levels: apart from all; overlapping some only below their title
// strips and inside none (every strip shows, every window can be reached
// and raised); over parts of their strips, yet with each strip showing at
// least kStripShownAtLeast of itself under all the windows opened after it
// and no window inside another (a screen too small for the first two); or
// none of these. Of all
// arrangements the one taken has the best level for the first window, then
// for the second, and so on (of equal ones, the first in that order): on a
// screen with room the windows lie apart, and a window placed earlier
// gives up its rule's place only when that makes room for a later one.
// With no place at all clear of `reserved`, the rules' places.
std::vector<WindowBox> Arrange(const std::vector<ToolWindow>& windows, const WindowBox& reserved,
                               double screenWidth, double screenHeight);

}  // namespace zl::toolplaces
