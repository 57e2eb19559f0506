#pragma once
// Window rectangles are kept in twips (the unit of the stored settings), while
// every control and every drawing works in pixels. The screen is taken to
// have 15 twips per pixel in both directions, as the stored positions assume.
#include <cmath>

namespace zl::ui {

inline constexpr int kTwipsPerPixel = 15;

// Nearest whole number, a half going to the even neighbour: the rounding the
// stored positions and the layouts were computed with.
inline double RoundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// Whole pixels for a length in twips (half to even, as the layouts round).
// Values beyond the int range saturate instead of overflowing.
inline int TwipsToPixels(double twips) {
    const double px = RoundHalfEven(twips / kTwipsPerPixel);
    if (!(px > -2147483648.0)) return -2147483647 - 1;
    if (!(px < 2147483647.0)) return 2147483647;
    return static_cast<int>(px);
}

inline double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

// The largest size, and coordinate either way, that the window system holds
// for a window, in pixels (Qt's QWIDGETSIZE_MAX): a window asked for more
// refuses the whole move. Whether a stored place stays within it is asked in
// windows/shell/window_places.h.
inline constexpr int kMaxWindowPx = (1 << 24) - 1;

// Rounds a pixel position given as a fraction (layouts compute "left + (w -
// iw) x 0.5") to the whole pixel a control lands on.
inline int RoundPixel(double px) {
    const double r = RoundHalfEven(px);
    if (!(r > -2147483648.0)) return -2147483647 - 1;
    if (!(r < 2147483647.0)) return 2147483647;
    return static_cast<int>(r);
}

}  // namespace zl::ui
