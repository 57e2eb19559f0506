/*
 * Draws every command-bar and option icon in code with QPainter onto a transparent 20 x 20 pixmap,
 * and keeps each finished picture in a cache so it is drawn only once. The public functions check
 * their index, then hand cached() a key and a lambda that calls one of the paint routines. The key
 * ranges are kept apart: commands 0..15, right-click modes 100..102, edit modes 200..202, and 300
 * and 301 for the two single icons. The helpers pen and fill change the painter's pen and brush,
 * which stay in force for every later shape, so each routine sets both before it draws.
 */
#include "windows/main/command_bar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>
#include <map>

namespace zl::commandbar {
namespace {

// The palette shared by all icons; one-off shades are written inline where they are used.
const QColor kInk(40, 48, 64);
const QColor kBlue(52, 98, 186);
const QColor kGreen(34, 150, 64);
const QColor kRed(204, 40, 40);
const QColor kYellow(236, 190, 60);
const QColor kPaper(250, 250, 246);
const QColor kGrey(128, 132, 140);

using Painter = std::function<void(QPainter&)>;

// Starts from a fully transparent pixmap so only the drawn shapes show on the button, and switches
// on antialiasing because the shapes use fractional coordinates.
QPixmap draw(const Painter& paint) {
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    paint(p);
    return pm;
}

// The paint function runs only on the first request for a key; every later request returns the
// stored pixmap. Keys must therefore be unique across all icon families, or one icon would be
// returned for another.
QPixmap cached(int key, const Painter& paint) {
    static std::map<int, QPixmap> cache;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, draw(paint)).first;
    return it->second;
}

// Round caps and joins soften line ends at this small size; the width defaults to 1.4 when the
// caller gives none.
void pen(QPainter& p, const QColor& c, double width = 1.4) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The brush stays set after the call, so any later closed shape is filled with this colour until
// the brush is changed.
void fill(QPainter& p, const QColor& c) { p.setBrush(c); }

// The polygon is closed from the last point back to the first, outlined with the current pen and
// filled with the current brush.
void polygon(QPainter& p, std::initializer_list<QPointF> points) { p.drawPolygon(QPolygonF(points)); }

// A quaver: head, stem and flag.
void note(QPainter& p, double x, double y, const QColor& c) {
    // (x, y) is the top of the stem. With note(p, 2, 3) the head spans x 2..7.5 and y 12..16.2,
    // the stem stands at x 7.2 from y 14 up to 3, and the flag reaches (10.5, 6.5).
    pen(p, c, 1.3);
    fill(p, c);
    p.drawEllipse(QRectF(x, y + 9, 5.5, 4.2));
    p.drawLine(QPointF(x + 5.2, y + 11), QPointF(x + 5.2, y));
    // The brush is cleared before the flag, and it stays cleared after the call returns, so
    // callers must set a brush again before filling a shape.
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x + 5.2, y), QPointF(x + 8.5, y + 3.5));
}

// A page with its top-right corner cut from (13, 2) to (16.5, 5.5); the two lines draw the edges
// of the folded corner. The paper brush stays set afterwards.
void sheet(QPainter& p) {
    pen(p, kInk, 1.1);
    fill(p, kPaper);
    polygon(p, {{4, 2}, {13, 2}, {16.5, 5.5}, {16.5, 18}, {4, 18}});
    p.drawLine(QPointF(13, 2), QPointF(13, 5.5));
    p.drawLine(QPointF(13, 5.5), QPointF(16.5, 5.5));
}

// A mouse seen from above with its right button dark.
void mouse(QPainter& p) {
    pen(p, kInk, 1.1);
    fill(p, kPaper);
    // The body covers x 1.5..10.5, which leaves the right side of the icon free for the mode mark
    // that paintMode adds.
    p.drawRoundedRect(QRectF(1.5, 3, 9, 14), 4.5, 4.5);
    fill(p, kBlue);
    // The button is filled without an outline. Its path follows the body's rounded top-right
    // corner with a quadratic curve, so the fill stays inside the body.
    p.setPen(Qt::NoPen);
    QPainterPath right;
    right.moveTo(6, 3.6);
    right.lineTo(6, 9);
    right.lineTo(10.4, 9);
    right.lineTo(10.4, 7.5);
    right.quadTo(10.4, 3.6, 6, 3.6);
    p.drawPath(right);
    // The divider lines are drawn last so that they lie on top of the blue fill.
    pen(p, kInk, 1.0);
    p.drawLine(QPointF(1.5, 9), QPointF(10.5, 9));
    p.drawLine(QPointF(6, 3), QPointF(6, 9));
}

// Index 4 has no case and falls to the default, which leaves the pixmap transparent; CommandIcon
// never asks for it, because button 4 shows the right-click mode picture.
void paintCommand(QPainter& p, int index) {
    switch (index) {
        case 0:  // emblem: two notes
            note(p, 2, 3, kBlue);
            note(p, 10, 5, kGreen);
            break;
        case 1:  // clear: a sheet crossed out
            sheet(p);
            pen(p, kRed, 2.2);
            p.drawLine(QPointF(6.5, 7), QPointF(14, 15));
            p.drawLine(QPointF(14, 7), QPointF(6.5, 15));
            break;
        case 2:  // open: a folder
            // The back of the folder is drawn in a darker yellow, then the slanted front is drawn
            // over its lower part in full yellow.
            pen(p, QColor(150, 110, 20), 1.1);
            fill(p, kYellow.darker(115));
            polygon(p, {{1.5, 5}, {7, 5}, {8.5, 7}, {17, 7}, {17, 17}, {1.5, 17}});
            fill(p, kYellow);
            polygon(p, {{1.5, 17}, {4.5, 9.5}, {19, 9.5}, {16.5, 17}});
            break;
        case 3:  // save: a disk
            pen(p, kInk, 1.1);
            fill(p, kBlue);
            // The outer polygon cuts the disk's top-right corner; the paper rectangle is the
            // shutter and the grey rectangle is the label.
            polygon(p, {{2, 2}, {15.5, 2}, {18, 4.5}, {18, 18}, {2, 18}});
            fill(p, kPaper);
            p.drawRect(QRectF(5, 2, 9, 6));
            fill(p, QColor(220, 224, 232));
            p.drawRect(QRectF(5, 11, 10, 7));
            break;
        case 5:  // rewind: bar and two triangles
            p.setPen(Qt::NoPen);
            fill(p, kInk);
            p.drawRect(QRectF(2.5, 4, 2.5, 12));
            polygon(p, {{5.5, 10}, {11.5, 4}, {11.5, 16}});
            polygon(p, {{11.5, 10}, {17.5, 4}, {17.5, 16}});
            break;
        case 6:  // play
            pen(p, kGreen.darker(130), 1.0);
            fill(p, kGreen);
            polygon(p, {{5, 3}, {17, 10}, {5, 17}});
            break;
        case 7:  // stop
            pen(p, kInk, 1.0);
            fill(p, kInk);
            p.drawRoundedRect(QRectF(4.5, 4.5, 11, 11), 1.5, 1.5);
            break;
        case 8:  // stop all sound: a loudspeaker, crossed
            pen(p, kInk, 1.1);
            fill(p, kGrey);
            polygon(p, {{2, 7.5}, {5.5, 7.5}, {10, 3.5}, {10, 16.5}, {5.5, 12.5}, {2, 12.5}});
            pen(p, kRed, 2.0);
            p.drawLine(QPointF(12.5, 7), QPointF(18, 13));
            p.drawLine(QPointF(18, 7), QPointF(12.5, 13));
            break;
        case 9: {  // setup: a cog
            pen(p, kInk, 1.0);
            fill(p, kGrey);
            // Each tooth is a rectangle drawn at y -8.5..-4.5 above the centre and turned by 45
            // degrees per step, giving 8 teeth. save() and restore() reset the transform after
            // each tooth, so the disc afterwards is drawn in plain coordinates. The disc's radius
            // of 6 covers the teeth's inner ends at 4.5.
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(10, 10);
                p.rotate(i * 45.0);
                p.drawRect(QRectF(-1.8, -8.5, 3.6, 4));
                p.restore();
            }
            p.drawEllipse(QPointF(10, 10), 6, 6);
            fill(p, kPaper);
            p.drawEllipse(QPointF(10, 10), 2.4, 2.4);
            break;
        }
        case 10:  // editing toolbar: a pencil
            pen(p, kInk, 1.0);
            fill(p, kYellow);
            polygon(p, {{5, 18}, {3, 17}, {3.5, 13.5}, {13.5, 3.5}, {16.5, 6.5}, {6.5, 16.5}});
            fill(p, QColor(232, 120, 120));
            polygon(p, {{13.5, 3.5}, {15, 2}, {18, 5}, {16.5, 6.5}});
            fill(p, kInk);
            polygon(p, {{3, 17}, {3.3, 15}, {5, 16.7}});
            break;
        case 11:  // recording toolbar: the record dot on a tape
            pen(p, kInk, 1.0);
            fill(p, QColor(230, 230, 230));
            p.drawRoundedRect(QRectF(1.5, 4, 17, 12), 2, 2);
            pen(p, kRed.darker(130), 1.0);
            fill(p, kRed);
            p.drawEllipse(QPointF(10, 10), 4.2, 4.2);
            break;
        case 12:  // tutorial: an open book
            pen(p, kInk, 1.0);
            fill(p, kPaper);
            polygon(p, {{10, 5}, {2, 3}, {2, 16}, {10, 18}});
            polygon(p, {{10, 5}, {18, 3}, {18, 16}, {10, 18}});
            pen(p, kBlue, 1.0);
            for (double y : {7.0, 10.0, 13.0}) {
                p.drawLine(QPointF(4, y - 1), QPointF(8.5, y));
                p.drawLine(QPointF(11.5, y), QPointF(16, y - 1));
            }
            break;
        case 13: {  // help: a question mark in a disc
            pen(p, kBlue.darker(130), 1.0);
            fill(p, kBlue);
            p.drawEllipse(QPointF(10, 10), 8.2, 8.2);
            pen(p, Qt::white, 2.0);
            // The brush is cleared so that the open hook path is stroked only; a fill would close
            // the curve into a solid shape.
            p.setBrush(Qt::NoBrush);
            QPainterPath q;
            q.moveTo(7, 7.5);
            q.cubicTo(7, 4, 13, 4, 13, 7.5);
            q.cubicTo(13, 9.5, 10, 9.5, 10, 12);
            p.drawPath(q);
            p.setPen(Qt::NoPen);
            fill(p, Qt::white);
            p.drawEllipse(QPointF(10, 15), 1.2, 1.2);
            break;
        }
        case 14: {  // exit: the power sign
            pen(p, kRed, 2.2);
            p.setBrush(Qt::NoBrush);
            // Qt measures arc angles in sixteenths of a degree. The arc starts at 120 degrees and
            // runs 300 degrees to 60 degrees, which leaves a 60-degree gap centred on the top; the
            // vertical bar fills that gap.
            p.drawArc(QRectF(3.5, 4, 13, 13), 120 * 16, 300 * 16);
            p.drawLine(QPointF(10, 2.5), QPointF(10, 10));
            break;
        }
        case 15:  // keyboard: piano keys
            pen(p, kInk, 1.0);
            fill(p, kPaper);
            p.drawRect(QRectF(1.5, 4, 17, 12));
            // The three dividers split the 17-pixel-wide rectangle into four white keys, each 4.25
            // pixels wide. Each 3-pixel black key starts 1.5 pixels left of a divider, so it sits
            // centred on it (4.2 + 1.5 = 5.7).
            for (double x : {5.75, 10.0, 14.25}) p.drawLine(QPointF(x, 4), QPointF(x, 16));
            p.setPen(Qt::NoPen);
            fill(p, kInk);
            for (double x : {4.2, 8.5, 12.7}) p.drawRect(QRectF(x, 4, 3, 7));
            break;
        default: break;
    }
}

void paintMode(QPainter& p, int mode) {
    // The mouse is drawn first in every mode, including unknown ones, so a mode without a case
    // shows the bare mouse; the mode mark goes at x 11.5 and beyond.
    mouse(p);
    switch (mode) {
        case 0:  // erase
            pen(p, kRed, 2.0);
            p.drawLine(QPointF(12.5, 10), QPointF(18, 16));
            p.drawLine(QPointF(18, 10), QPointF(12.5, 16));
            break;
        case 1:  // menu
            pen(p, kInk, 1.0);
            fill(p, kPaper);
            p.drawRect(QRectF(11.5, 8.5, 7, 9));
            for (double y : {11.0, 13.5, 16.0}) p.drawLine(QPointF(13, y), QPointF(17, y));
            break;
        case 2:  // chord marks
            p.setPen(Qt::NoPen);
            fill(p, kGreen);
            for (double y : {9.5, 13.0, 16.5}) p.drawEllipse(QPointF(15.5, y), 2.0, 1.5);
            pen(p, kGreen, 1.0);
            p.drawLine(QPointF(17.5, 16.5), QPointF(17.5, 6.5));
            break;
        default: break;
    }
}

void paintEditMode(QPainter& p, int mode) {
    switch (mode) {
        case 0:  // enter notes: a note with a plus
            note(p, 3, 3, kInk);
            pen(p, kGreen, 2.0);
            p.drawLine(QPointF(15, 9), QPointF(15, 17));
            p.drawLine(QPointF(11, 13), QPointF(19, 13));
            break;
        case 1:  // insertion position: a red line with a marker
            pen(p, kGrey, 1.0);
            for (double x : {3.0, 7.0, 13.0, 17.0}) p.drawLine(QPointF(x, 5), QPointF(x, 17));
            pen(p, kRed, 2.2);
            p.drawLine(QPointF(10, 5), QPointF(10, 18));
            p.setPen(Qt::NoPen);
            fill(p, kRed);
            polygon(p, {{6, 1.5}, {14, 1.5}, {10, 6}});
            break;
        case 2: {  // select: a dashed frame over a tinted range
            p.setPen(Qt::NoPen);
            // The translucent fill (alpha 120) is drawn first, then the dashed outline is drawn
            // over it with no brush.
            fill(p, QColor(120, 150, 230, 120));
            p.drawRect(QRectF(3, 4, 14, 12));
            QPen dashed(kBlue, 1.4, Qt::DashLine);
            p.setPen(dashed);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(3, 4, 14, 12));
            break;
        }
        default: break;
    }
}

}  // namespace

QPixmap CommandIcon(int index) {
    // This check runs before the range check, so index 4 returns the erase-mode picture under key
    // 100 and key 4 is never used.
    if (index == 4) return RightClickModeIcon(0);  // button 4 shows the right-click mode
    // Out-of-range indexes return a null pixmap and add nothing to the cache.
    if (index < 0 || index > 15) return QPixmap();
    return cached(index, [index](QPainter& p) { paintCommand(p, index); });
}

QPixmap RightClickModeIcon(int mode) {
    // The offset of 100 keeps these keys clear of command keys 0..15.
    if (mode < 0 || mode > 2) return QPixmap();
    return cached(100 + mode, [mode](QPainter& p) { paintMode(p, mode); });
}

QPixmap EditModeIcon(int mode) {
    if (mode < 0 || mode > 2) return QPixmap();
    // The offset of 200 keeps these keys clear of the right-click keys 100..102.
    return cached(200 + mode, [mode](QPainter& p) { paintEditMode(p, mode); });
}

QPixmap PercussionSwitchIcon() {
    // A drum: a red shell, a light ellipse as its head on top, and two brown sticks that meet
    // above it.
    return cached(300, [](QPainter& p) {
        pen(p, kInk, 1.0);
        fill(p, QColor(210, 60, 60));
        p.drawRect(QRectF(3, 8, 14, 8));
        fill(p, QColor(235, 235, 225));
        p.drawEllipse(QRectF(3, 5, 14, 5.5));
        pen(p, QColor(150, 100, 50), 1.6);
        p.drawLine(QPointF(6, 1.5), QPointF(9.5, 7));
        p.drawLine(QPointF(15, 1.5), QPointF(11, 7));
    });
}

QPixmap InstrumentIcon() {
    return cached(301, [](QPainter& p) {
        note(p, 2, 3, kBlue);
        pen(p, kInk, 1.2);
        p.setBrush(Qt::NoBrush);
        // A small list beside the note: the chooser.
        p.drawRect(QRectF(11, 4, 7, 12));
        for (double y : {7.0, 10.0, 13.0}) p.drawLine(QPointF(12.5, y), QPointF(16.5, y));
    });
}

}  // namespace zl::commandbar
