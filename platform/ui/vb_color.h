#pragma once
// Colours as the windows name them. Handlers compare colours as 32-bit
// numbers (red + green x 256 + blue x 65536, black is 0), so both forms are
// offered; the controls themselves take QColor.
#include <QColor>
#include <cstdint>

namespace zl::ui {

inline QColor Rgb(int r, int g, int b) { return QColor(r & 255, g & 255, b & 255); }

inline int32_t ToVbColor(const QColor& c) {
    return static_cast<int32_t>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

inline QColor FromVbColor(int32_t v) {
    return QColor(v & 255, (v >> 8) & 255, (v >> 16) & 255);
}

// The system colours the windows ask for by role.
inline QColor ButtonFaceColor() { return QColor(240, 240, 240); }
inline QColor WindowColor() { return QColor(255, 255, 255); }

}  // namespace zl::ui
