#pragma once
// Text on a disabled control stays readable: the platform's greyed text is
// nearly the colour of a grey face, so the kit gives disabled text a grey
// chosen against the background it is drawn on, with a contrast of at least
// 4.5:1 (relative luminance as used for screen text).
#include <QColor>
#include <QPalette>

class QWidget;

namespace zl::ui {

inline constexpr double kReadableContrast = 4.5;

// (lighter + 0.05) / (darker + 0.05) of the two colours' relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

// The grey nearest the middle that keeps the readable contrast on
// `background`: darker than it on a light background, lighter on a dark one.
QColor ReadableDisabledText(const QColor& background);

// Gives the palette's disabled text, window text and button text a readable
// grey against the disabled base, window and button colours.
void MakeDisabledTextReadable(QPalette& palette);
// The same for a widget's own palette; a palette already readable is left
// alone (no palette change is raised).
void MakeDisabledTextReadable(QWidget* widget);

}  // namespace zl::ui
