#pragma once
// Colours as the windows name them. Handlers compare colours as 32-bit
// numbers (red + green x 256 + blue x 65536, black is 0), so both forms are
// offered; the controls themselves take QColor.
#include <QColor>
#include <cmath>
#include <cstdint>

namespace zl::ui {

inline QColor Rgb(int r, int g, int b) { return QColor(r & 255, g & 255, b & 255); }

inline int32_t ToVbColor(const QColor& c) {
    return static_cast<int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

inline QColor FromVbColor(int32_t v) {
    return QColor(v & 255, (v >> 8) & 255, (v >> 16) & 255);
}

// How bright a colour looks: its relative luminance, 0 (black) to 1 (white),
// from the linear light of each component weighted by the eye's sensitivity.
inline double RelativeLuminance(const QColor& c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// Black or white, whichever stands out more on `back` (the greater luminance
// contrast), for text written on a coloured label.
inline QColor ReadableTextOn(const QColor& back) {
    const double l = RelativeLuminance(back);
    const double onBlack = (l + 0.05) / 0.05;
    const double onWhite = 1.05 / (l + 0.05);
    return onBlack >= onWhite ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

// The system colours the windows ask for by role.
inline QColor ButtonFaceColor() { return QColor(240, 240, 240); }
inline QColor WindowColor() { return QColor(255, 255, 255); }

}  // namespace zl::ui
