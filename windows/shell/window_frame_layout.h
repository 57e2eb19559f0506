#pragma once
// Where a framed window's border pieces (`Winedge` 0-7) and resize handles
// (`Resizer` 0-7) go for a window W x H pixels, how a drag on a handle changes
// the window's rectangle, and which rounding each window gets. Pure values:
// window_frame.cpp applies them to the controls.
//
// Handle roles: 0 left, 1 right, 2 top, 3 bottom, 4 bottom-right,
// 5 bottom-left, 6 top-right, 7 top-left. Border piece roles: 0 top-left,
// 1 top, 2 top-right, 3 left, 4 bottom-left, 5 bottom, 6 bottom-right,
// 7 right.
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

namespace zl::shell {

// One control's placement: its top and left, and the one size the layout
// sets (the other keeps its designed value).
struct EdgePlacement {
    int index = 0;
    int top = 0;
    int left = 0;
    std::optional<int> width;
    std::optional<int> height;
    bool operator==(const EdgePlacement&) const = default;
};

// In the order the layouts place them (which matters when one fails).
using EdgePlan = std::array<EdgePlacement, 8>;

// Handles of a tool window (they resize nothing; they only keep a press on
// the edge from dragging the window).
EdgePlan ToolWindowHandlePlan(int W, int H);
// Handles of a main window (both main-window layouts).
EdgePlan SkinHandlePlan(int W, int H);
// Border pieces placed by their own size: `sizes[i]` is piece i's current
// width and height.
EdgePlan SkinEdgePlan(int W, int H, const std::array<QSize, 8>& sizes);
// Border pieces with the right ones 20 pixels from the right edge and the
// bottom ones 30 pixels above the bottom edge, whatever their size.
EdgePlan SkinEdgeFixedPlan(int W, int H);

// The rounding ellipse of a window, by window name: 35 for the start-up
// window, 25 for the main window and the synthesizer, 8 for any other.
int RegionEllipseFor(const QString& windowName);

// A window rectangle in twips.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// The rectangle after the pointer travelled from `start` to `end` (screen
// pixels) over handle `index`; empty for an index outside 0..7.
std::optional<TwipsRect> ResizedRect(const TwipsRect& r, QPoint start, QPoint end, int index);

// Smallest window a handle resize leaves: 57 x 90 pixels.
inline constexpr int kMinResizeWidthPx = 57;
inline constexpr int kMinResizeHeightPx = 90;

// "XPInterface" as stored: the modern look unless it reads as false; a text
// that is not a truth value falls back to the default (true).
bool XPInterfaceFromText(const QString& text);

}  // namespace zl::shell
