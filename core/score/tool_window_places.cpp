/*
 * Computes fallback boxes for tool windows. Beside moves a box just past all taken boxes on one
 * side. FirstFreePlace picks the first candidate that lies wholly on screen and overlaps no taken
 * box. The two place functions try the rule box first, then its moved copies in each window's own
 * order of sides.
 */
#include "core/score/tool_window_places.h"

#include <algorithm>

namespace zl::toolplaces {
namespace {

// Edges may meet the screen's, so a box 1000 wide at left 0 fits a screen 1000 wide.
bool onScreen(const WindowBox& b, double screenWidth, double screenHeight) {
    return b.left >= 0 && b.top >= 0 && b.left + b.width <= screenWidth && b.top + b.height <= screenHeight;
}

}  // namespace

WindowBox Beside(const WindowBox& own, const std::vector<WindowBox>& taken, Side side) {
    WindowBox b = own;
    // With nothing taken there is nothing to move past, so the rule box comes back unchanged.
    if (taken.empty()) return b;
    switch (side) {
        case Side::Right: {
            double right = taken.front().left + taken.front().width;
            for (const WindowBox& t : taken) right = std::max(right, t.left + t.width);
            b.left = right + kGap;
            break;
        }
        case Side::Left: {
            double left = taken.front().left;
            for (const WindowBox& t : taken) left = std::min(left, t.left);
            // Example: taken lefts 500 and 2000 with own width 3000 give 500 - 120 - 3000 = -2620,
            // which onScreen then rejects.
            b.left = left - kGap - own.width;
            break;
        }
        case Side::Above: {
            double top = taken.front().top;
            for (const WindowBox& t : taken) top = std::min(top, t.top);
            b.top = top - kGap - own.height;
            break;
        }
    }
    return b;
}

WindowBox FirstFreePlace(const std::vector<WindowBox>& candidates, const std::vector<WindowBox>& taken,
                         double screenWidth, double screenHeight) {
    for (const WindowBox& c : candidates) {
        if (!onScreen(c, screenWidth, screenHeight)) continue;
        if (std::none_of(taken.begin(), taken.end(), [&](const WindowBox& t) { return c.Overlaps(t); })) return c;
    }
    // When no candidate fits, the rule box is used even though it overlaps; an empty list gives a
    // default box.
    return candidates.empty() ? WindowBox{} : candidates.front();
}

WindowBox RecordingToolbarPlace(const WindowBox& rule, const std::vector<WindowBox>& toolbars, double screenWidth,
                                double screenHeight) {
    return FirstFreePlace({rule, Beside(rule, toolbars, Side::Right), Beside(rule, toolbars, Side::Left),
                           Beside(rule, toolbars, Side::Above)},
                          toolbars, screenWidth, screenHeight);
}

WindowBox TutorialPlace(const WindowBox& rule, const std::vector<WindowBox>& toolbars, double screenWidth,
                        double screenHeight) {
    return FirstFreePlace({rule, Beside(rule, toolbars, Side::Above), Beside(rule, toolbars, Side::Left),
                           Beside(rule, toolbars, Side::Right)},
                          toolbars, screenWidth, screenHeight);
}

}  // namespace zl::toolplaces
