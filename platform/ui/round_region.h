#pragma once
// The rounded-rectangle outline of a window: the rectangle (0, 0)-(w, h) with
// corners cut by an ellipse `ellipse` pixels wide and high (corner radius
// ellipse / 2). Pixels outside are not part of the window.
#include <QRegion>

namespace zl::ui {

QRegion RoundRectRegion(int width, int height, int ellipse);

}  // namespace zl::ui
