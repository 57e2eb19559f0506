/*
 * Turns a slider fraction into the text its box shows, rounding fractional values through single
 * precision.
 */
#include "core/synth/take_panel.h"

#include <cmath>

#include "core/base/vb_math.h"

namespace zl::takes {

QString SliderNumberText(double value) {
    const float single = static_cast<float>(value);
    // At f = 0.25, the playing speed is 13 - 3 = 10 and shows "10", and the compression is 2.5 and
    // shows "2.5".
    if (single == std::floor(single)) return QString::number(static_cast<qlonglong>(single));
    return QString::number(static_cast<double>(single), 'g', 7);
}

QString PlayingSpeedText(double f) { return SliderNumberText(13 - 12 * f); }
QString PausesText(double f) { return SliderNumberText(13 - 12 * f); }
QString CompressionText(double f) { return SliderNumberText(6 * f + 1); }
// At f = 0.4, 125 f = 50, and the tempo is 200.
int FileTempoValue(double f) { return 4 * static_cast<int>(VbRound(125 * f)); }
QString FileTempoText(double f) { return QString::number(FileTempoValue(f)); }

}  // namespace zl::takes
