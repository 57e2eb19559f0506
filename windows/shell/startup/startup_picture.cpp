/*
 * Paints the start-up picture at any size. It draws a vertical gradient from light to deep blue, a
 * two-pixel rim, a five-line stave with eight eighth notes beamed in pairs, and a centred bold
 * title over a smaller subtitle. Each position and font size is a fraction of the picture's width
 * or height, so the layout scales with the size asked for.
 */
#include "windows/shell/startup/startup_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zl::shell {
namespace {

// The frame's blues, so the start-up window looks like the program.
const QColor kDeep(28, 52, 112);
const QColor kLight(92, 136, 214);
const QColor kRim(170, 196, 240);

void drawStave(QPainter& p, const QRectF& area) {
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.2));
    // Five lines make four gaps, so the lines span the area's full height: at 300 pixels high the
    // area is 54 and each gap 13.5.
    const double gap = area.height() / 4;
    for (int i = 0; i < 5; ++i) {
        const double y = area.top() + i * gap;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    // A rising figure of eighth notes across the stave.
    p.setBrush(QColor(255, 255, 255, 200));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    // Each value is a note head's depth in gaps below the top line, so smaller values sit higher
    // and the figure mostly rises. The notes stand at strides 1 to 8 of 9.
    const double steps[] = {3.5, 3.0, 2.5, 2.0, 1.5, 2.0, 1.0, 0.5};
    const double stride = area.width() / 9;
    for (int i = 0; i < 8; ++i) {
        const QPointF head(area.left() + stride * (i + 1), area.top() + steps[i] * gap);
        p.save();
        p.translate(head);
        // The head is an ellipse tilted 20 degrees, and save and restore keep that rotation off
        // the stems and beams.
        p.rotate(-20);
        p.drawEllipse(QPointF(0, 0), gap * 0.62, gap * 0.42);
        p.restore();
        const double stemX = head.x() + gap * 0.55;
        p.drawLine(QPointF(stemX, head.y()), QPointF(stemX, head.y() - gap * 3.2));
        // Notes are beamed in pairs, 0 to 1, 2 to 3 and so on. steps[i + 1] stays in range because
        // an even i is at most 6.
        if (i % 2 == 0) {
            const double nextX = stemX + stride;
            const double nextTop = area.top() + steps[i + 1] * gap - gap * 3.2;
            QPainterPath beam;
            beam.moveTo(stemX, head.y() - gap * 3.2);
            beam.lineTo(nextX, nextTop);
            beam.lineTo(nextX, nextTop + gap * 0.45);
            beam.lineTo(stemX, head.y() - gap * 3.2 + gap * 0.45);
            beam.closeSubpath();
            p.drawPath(beam);
        }
    }
}

}  // namespace

QPixmap StartupPicture(QSize size) {
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, size.height());
    back.setColorAt(0, kLight);
    back.setColorAt(1, kDeep);
    p.fillRect(picture.rect(), back);
    p.setPen(QPen(kRim, 2));
    p.setBrush(Qt::NoBrush);
    // Inset one pixel, so the 2-pixel pen's stroke lies wholly inside the picture.
    p.drawRect(QRectF(picture.rect()).adjusted(1, 1, -1, -1));

    const double w = size.width(), h = size.height();
    // On a 480×300 picture, the stave area is 403.2×54 at (38.4, 168).
    drawStave(p, QRectF(w * 0.08, h * 0.56, w * 0.84, h * 0.18));

    QFont title(QStringLiteral("Tahoma"));
    // Font sizes follow the height in pixels: on a picture 300 high, the title is 48 and the
    // subtitle 18.
    title.setPixelSize(static_cast<int>(h * 0.16));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, h * 0.12, w, h * 0.22), Qt::AlignCenter, QStringLiteral("Zembrio Lumo"));

    QFont subtitle(QStringLiteral("Tahoma"));
    subtitle.setPixelSize(static_cast<int>(h * 0.06));
    p.setFont(subtitle);
    p.setPen(kRim);
    p.drawText(QRectF(0, h * 0.34, w, h * 0.1), Qt::AlignCenter, QStringLiteral("Compose, play and record  -  v2.3"));
    return picture;
}

}  // namespace zl::shell
