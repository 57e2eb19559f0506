/*
 * Pure geometry for the frames, touching no window. Each plan maps an outer size in pixels to one
 * placement per control index: index, top, left, then an optional width and height. ResizedRect
 * turns a handle drag into a new window rectangle in twips.
 */
#include "windows/shell/window_frame_layout.h"

#include "platform/ui/twips.h"
#include "core/base/vb_math.h"

namespace zl::shell {

EdgePlan ToolWindowHandlePlan(int W, int H) {
    // Example with W 300, H 200: the side handles run from y 30 for 140 pixels, top and bottom
    // from x 19 for 261, and the corners sit at x 289 and y 189.
    return {{
        {0, 30, 0, std::nullopt, H - 60},
        {1, 30, W - 5, std::nullopt, H - 60},
        {2, 0, 19, W - 39, std::nullopt},
        {3, H - 5, 19, W - 39, std::nullopt},
        {4, H - 11, W - 11, std::nullopt, std::nullopt},
        {5, H - 11, 0, std::nullopt, std::nullopt},
        {6, 0, W - 11, std::nullopt, std::nullopt},
        {7, 0, 0, std::nullopt, std::nullopt},
    }};
}

EdgePlan SkinHandlePlan(int W, int H) {
    // The right handle starts 30 pixels down, not 20 like the left one, and
    // so reaches into the bottom-right corner handle.
    return {{
        {0, 20, 0, std::nullopt, H - 40},
        {1, 30, W - 10, std::nullopt, H - 40},
        {2, 0, 19, W - 39, std::nullopt},
        {3, H - 10, 19, W - 39, std::nullopt},
        {4, H - 20, W - 20, std::nullopt, std::nullopt},
        {5, H - 20, 0, std::nullopt, std::nullopt},
        {6, 0, W - 20, std::nullopt, std::nullopt},
        {7, 0, 0, std::nullopt, std::nullopt},
    }};
}

EdgePlan SkinEdgePlan(int W, int H, const std::array<QSize, 8>& s) {
    return {{
        {0, 0, 0, std::nullopt, std::nullopt},
        {2, 0, W - s[2].width(), std::nullopt, std::nullopt},
        {1, 0, 15, W - 30, std::nullopt},
        {3, 15, 0, std::nullopt, H - 30},
        {4, H - s[4].height(), 0, std::nullopt, std::nullopt},
        {5, H - s[5].height(), 15, W - 30, std::nullopt},
        {6, H - s[6].height(), W - s[6].width(), std::nullopt, std::nullopt},
        {7, 15, W - s[7].width(), std::nullopt, H - 30},
    }};
}

EdgePlan SkinEdgeFixedPlan(int W, int H) {
    // The same layout, with the corner pieces taken as 20 wide and 30 high instead of measured.
    return {{
        {0, 0, 0, std::nullopt, std::nullopt},
        {2, 0, W - 20, std::nullopt, std::nullopt},
        {1, 0, 15, W - 30, std::nullopt},
        {3, 15, 0, std::nullopt, H - 30},
        {4, H - 30, 0, std::nullopt, std::nullopt},
        {5, H - 30, 15, W - 30, std::nullopt},
        {6, H - 30, W - 20, std::nullopt, std::nullopt},
        {7, 15, W - 20, std::nullopt, H - 30},
    }};
}

int RegionEllipseFor(const QString& windowName) {
    if (windowName == QLatin1String("openerF")) return 35;
    if (windowName == QLatin1String("form1")) return 25;
    if (windowName == QLatin1String("frmsynth")) return 25;
    return 8;
}

std::optional<TwipsRect> ResizedRect(const TwipsRect& r, QPoint start, QPoint end, int index) {
    const double dX = static_cast<double>(end.x() - start.x()) * ui::kTwipsPerPixel;
    const double dY = static_cast<double>(end.y() - start.y()) * ui::kTwipsPerPixel;
    const double L = r.left, T = r.top, W = r.width, H = r.height;
    switch (index) {
        // Each case moves only the dragged edges, with no minimum applied here. For example,
        // handle 0 dragged 10 pixels left makes dX negative, so left falls and width grows by the
        // same amount, keeping the right edge fixed.
        case 0: return TwipsRect{L + dX, T, W - dX, H};
        case 1: return TwipsRect{L, T, W + dX, H};
        case 2: return TwipsRect{L, T + dY, W, H - dY};
        case 3: return TwipsRect{L, T, W, H + dY};
        case 4: return TwipsRect{L, T, W + dX, H + dY};
        case 5: return TwipsRect{L + dX, T, W - dX, H + dY};
        case 6: return TwipsRect{L, T + dY, W + dX, H - dY};
        case 7: return TwipsRect{L + dX, T + dY, W - dX, H - dY};
        default: return std::nullopt;
    }
}

// Text that CBool cannot read as a boolean counts as true.
bool XPInterfaceFromText(const QString& text) { return CBool(text).value_or(true); }

}  // namespace zl::shell
