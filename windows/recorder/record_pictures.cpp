/*
 * Draws the Recording toolbar's pictures in code, each on a fresh transparent square pixmap with
 * antialiasing. RecordDot paints a red disc with a white rim. MediaButton picks a face by index
 * and scales every coordinate by the size, so each shape keeps its proportions at any size.
 */
#include "windows/recorder/record_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace zl::recorder_pictures {

QPixmap RecordDot(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(214, 40, 40));
    // The 2-pixel inset keeps the 1.5-wide white pen inside the pixmap; for size 16 the disc spans
    // 2 to 14.
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    return pm;
}

QPixmap MediaButton(int index, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Every point is a fraction of s: at size 20, the tip of the play triangle at 0.82*s lands at
    // x 16.4.
    const double s = size;
    const QColor ink(40, 60, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    switch (index) {
        case 0: {  // a folder
            QPainterPath folder;
            folder.moveTo(0.12 * s, 0.30 * s);
            folder.lineTo(0.40 * s, 0.30 * s);
            folder.lineTo(0.48 * s, 0.38 * s);
            folder.lineTo(0.88 * s, 0.38 * s);
            folder.lineTo(0.88 * s, 0.80 * s);
            folder.lineTo(0.12 * s, 0.80 * s);
            folder.closeSubpath();
            p.setBrush(QColor(226, 178, 60));
            // Only the folder gets an ink outline; the other faces are filled with no pen.
            p.setPen(QPen(ink, 1));
            p.drawPath(folder);
            break;
        }
        case 1:  // play
            p.setBrush(QColor(40, 140, 60));
            p.drawPolygon(QPolygonF({QPointF(0.28 * s, 0.18 * s), QPointF(0.82 * s, 0.5 * s), QPointF(0.28 * s, 0.82 * s)}));
            break;
        case 2:  // pause
            p.drawRect(QRectF(0.26 * s, 0.2 * s, 0.16 * s, 0.6 * s));
            p.drawRect(QRectF(0.58 * s, 0.2 * s, 0.16 * s, 0.6 * s));
            break;
        case 3:  // stop
            p.setBrush(QColor(190, 40, 40));
            p.drawRect(QRectF(0.24 * s, 0.24 * s, 0.52 * s, 0.52 * s));
            break;
        // Any index outside 0 to 3, including negative ones, draws this face.
        default: {  // save as: a disk
            p.drawRoundedRect(QRectF(0.16 * s, 0.16 * s, 0.68 * s, 0.68 * s), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(0.3 * s, 0.16 * s, 0.4 * s, 0.24 * s));
            p.drawRect(QRectF(0.26 * s, 0.56 * s, 0.48 * s, 0.28 * s));
            break;
        }
    }
    return pm;
}

}  // namespace zl::recorder_pictures
