/*
 * Builds the outline by painting a filled rounded rectangle into a one-bit mask and turning its
 * set pixels into a region; empty sizes give an empty region, and no ellipse gives a plain
 * rectangle.
 */
#include "platform/ui/round_region.h"

#include <QBitmap>
#include <QPainter>

namespace zl::ui {

QRegion RoundRectRegion(int width, int height, int ellipse) {
    if (width <= 0 || height <= 0) return QRegion();
    if (ellipse <= 0) return QRegion(0, 0, width, height);
    QBitmap mask(width, height);
    mask.fill(Qt::color0);
    QPainter p(&mask);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    const double r = ellipse / 2.0;
    p.drawRoundedRect(QRectF(0, 0, width, height), r, r);
    p.end();
    return QRegion(mask);
}

}  // namespace zl::ui
