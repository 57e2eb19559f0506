/*
 * Measures the contrast of two colours from their relative luminance and, where a palette's
 * disabled text falls below the readable ratio against its background, swaps in a grey found by
 * searching outward from the middle of the grey scale; the widget overload edits a copy of the
 * widget's palette.
 */
#include "platform/ui/readable_text.h"

#include <QWidget>
#include <algorithm>

#include "platform/ui/vb_color.h"

namespace zl::ui {
namespace {

double luminance(const QColor& c) { return RelativeLuminance(c.toRgb()); }

struct Pair {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};
constexpr Pair kPairs[] = {
    {QPalette::Text, QPalette::Base},
    {QPalette::WindowText, QPalette::Window},
    {QPalette::ButtonText, QPalette::Button},
};

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // Adding 0.05 to both keeps the ratio finite on black: white against black gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableDisabledText(const QColor& background) {
    // Black reaches 4.5:1 on every background lighter than this luminance,
    // white on every darker one.
    const bool light = luminance(background) > 0.18;
    // Light backgrounds walk from grey 128 down to 0 and dark ones from 127 up to 255, so the
    // first grey that passes is the one nearest the middle.
    for (int step = 0; step <= 128; ++step) {
        const int v = light ? 128 - step : 127 + step;
        const QColor grey(std::min(v, 255), std::min(v, 255), std::min(v, 255));
        if (ContrastRatio(grey, background) >= kReadableContrast) return grey;
    }
    return light ? QColor(Qt::black) : QColor(Qt::white);
}

void MakeDisabledTextReadable(QPalette& palette) {
    for (const Pair& p : kPairs) {
        const QColor back = palette.color(QPalette::Disabled, p.background);
        if (ContrastRatio(palette.color(QPalette::Disabled, p.text), back) >= kReadableContrast) continue;
        palette.setColor(QPalette::Disabled, p.text, ReadableDisabledText(back));
    }
}

void MakeDisabledTextReadable(QWidget* widget) {
    if (!widget) return;
    QPalette pal = widget->palette();
    MakeDisabledTextReadable(pal);
    if (pal != widget->palette()) widget->setPalette(pal);
}

}  // namespace zl::ui
