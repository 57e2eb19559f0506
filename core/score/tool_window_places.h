#pragma once
// Where the Recording toolbar and the tutorial open when no place is stored.
// Each keeps its own rule where it can; where the rule would put it over a
// toolbar already placed (the Recording toolbar's rule gives the Setup
// toolbar's own place, the tutorial's centre lies over the Editing toolbar),
// it takes the nearest free place that lies wholly on the screen, so no
// window opens over another's title strip or buttons. All values in twips.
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

// The first of `candidates` that lies wholly on the screen and overlaps none
// of `taken`; the first candidate when none does (a screen too small for
// them all keeps the rule's own place).
WindowBox FirstFreePlace(const std::vector<WindowBox>& candidates, const std::vector<WindowBox>& taken,
                         double screenWidth, double screenHeight);

// `rule` is the window's own place; `toolbars` the places of the windows
// placed before it. The Recording toolbar moves sideways first (its top
// stays its rule's), the tutorial up first (it stays centred across).
WindowBox RecordingToolbarPlace(const WindowBox& rule, const std::vector<WindowBox>& toolbars, double screenWidth,
                                double screenHeight);
WindowBox TutorialPlace(const WindowBox& rule, const std::vector<WindowBox>& toolbars, double screenWidth,
                        double screenHeight);

}  // namespace zl::toolplaces
