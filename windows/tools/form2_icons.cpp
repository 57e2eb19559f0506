/*
 * Produces the toolbar's button pictures as pixmaps. ButtonIcon first checks whether a button
 * shares a picture with the main command bar. If not, it checks the three toggle buttons, whose
 * pictures show their design state, and otherwise paints the button with paintButton. Painted
 * pictures are kept in a static map keyed by an integer, so each is drawn once per run and later
 * calls return the stored pixmap; button indices, 100/101, 110/111 and 120 keep the keys apart.
 * InactiveIcon makes greyed copies of the editing buttons and keeps them in a cache of its own.
 */
#include "windows/tools/form2_icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <functional>
#include <map>

#include "core/editing/editing_toolbar_rules.h"
#include "windows/main/command_bar_icons.h"

namespace zl::editbar {
namespace {

const QColor kInk(40, 48, 64);
const QColor kBlue(52, 98, 186);
const QColor kGreen(34, 150, 64);
const QColor kRed(204, 40, 40);
const QColor kPaper(250, 250, 246);
const QColor kGrey(150, 154, 160);
const QColor kTint(120, 150, 230, 110);

using Painter = std::function<void(QPainter&)>;

// Looks the key up first; only a miss paints, onto a transparent kIconSize square with
// antialiasing, and stores the result. Two painters given the same key would both get the first
// one's picture.
QPixmap cached(int key, const Painter& paint) {
    static std::map<int, QPixmap> cache;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QPixmap pm(commandbar::kIconSize, commandbar::kIconSize);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing, true);
        paint(p);
    }
    return cache.emplace(key, pm).first->second;
}

// Round caps and joins keep short strokes soft at icon size; the width defaults to 1.2 pixels.
void pen(QPainter& p, const QColor& c, double width = 1.2) {
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void polygon(QPainter& p, std::initializer_list<QPointF> points) { p.drawPolygon(QPolygonF(points)); }

// A ruled page with rules every 2.5 pixels, starting 3 below the top while still above bottom - 1,
// inset 2 pixels each side. For example, sheet(p, 2, 2, 10, 12) rules y = 5, 7.5, 10 and 12.5,
// from x 4 to 10.
void sheet(QPainter& p, double x, double y, double w, double h) {
    pen(p, kInk, 1.0);
    p.setBrush(kPaper);
    p.drawRect(QRectF(x, y, w, h));
    pen(p, kGrey, 0.8);
    for (double ly = y + 3; ly < y + h - 1; ly += 2.5) p.drawLine(QPointF(x + 2, ly), QPointF(x + w - 2, ly));
}

void clipboard(QPainter& p) {
    pen(p, kInk, 1.0);
    p.setBrush(QColor(190, 140, 80));
    p.drawRoundedRect(QRectF(2, 3, 12, 15), 1.5, 1.5);
    p.setBrush(kGrey);
    p.drawRect(QRectF(5, 1.5, 6, 3));
}

// Points right: for (6, 5, 10) the corners are (6, 5), (15, 10) and (6, 15), outlined in a darker
// shade of the fill.
void playTriangle(QPainter& p, double x, double y, double size, const QColor& c) {
    pen(p, c.darker(130), 1.0);
    p.setBrush(c);
    polygon(p, {{x, y}, {x + size * 0.9, y + size / 2}, {x, y + size}});
}

// Four rules with a wider gap between 6.5 and 13.5, where the insert arrows and the play-position
// marker are drawn.
void columns(QPainter& p) {
    pen(p, kGrey, 1.0);
    for (double x : {2.5, 6.5, 13.5, 17.5}) p.drawLine(QPointF(x, 3), QPointF(x, 17));
}

// An index without a case leaves the pixmap transparent; ButtonIcon reaches this only for indices
// not already served by a shared or toggle picture.
void paintButton(QPainter& p, int index) {
    switch (index) {
        case kPlaySelection:  // play over a tinted range
            p.setPen(Qt::NoPen);
            p.setBrush(kTint);
            p.drawRect(QRectF(1.5, 3, 17, 14));
            playTriangle(p, 6, 5, 10, kGreen);
            break;
        case kPause:
            pen(p, kInk, 1.0);
            p.setBrush(kBlue);
            p.drawRect(QRectF(5, 4, 3.5, 12));
            p.drawRect(QRectF(11.5, 4, 3.5, 12));
            break;
        case kCopy:
            sheet(p, 2, 2, 10, 12);
            sheet(p, 8, 6, 10, 12);
            break;
        case kCut: {  // scissors
            pen(p, kInk, 1.4);
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(5, 2), QPointF(13.5, 13));
            p.drawLine(QPointF(15, 2), QPointF(6.5, 13));
            pen(p, kRed, 1.6);
            p.drawEllipse(QPointF(5, 15.5), 2.8, 2.8);
            p.drawEllipse(QPointF(15, 15.5), 2.8, 2.8);
            break;
        }
        case kPasteOver:  // a sheet lying on the clipboard
            clipboard(p);
            sheet(p, 7, 7, 11, 12);
            break;
        case kPasteInsert:  // a sheet pushed in between columns
            clipboard(p);
            sheet(p, 9, 8, 9, 11);
            pen(p, kGreen, 2.0);
            p.drawLine(QPointF(5, 13.5), QPointF(9.5, 13.5));
            p.drawLine(QPointF(7.2, 11.3), QPointF(7.2, 15.7));
            break;
        case kInsertSpaces:  // columns pushed apart
            columns(p);
            pen(p, kGreen, 1.6);
            p.drawLine(QPointF(8, 10), QPointF(12, 10));
            polygon(p, {{8.5, 7.5}, {6, 10}, {8.5, 12.5}});
            polygon(p, {{11.5, 7.5}, {14, 10}, {11.5, 12.5}});
            break;
        case kDuplicate:  // the same note three times, lighter each time
            // Notes at x = 1.5, 7.5 and 13.5; the second and third are lightened to 155% and 180%.
            for (int i = 0; i < 3; ++i) {
                const QColor c = i == 0 ? kBlue : kBlue.lighter(130 + 25 * i);
                pen(p, c, 1.2);
                p.setBrush(c);
                const double x = 1.5 + 6 * i;
                p.drawEllipse(QRectF(x, 12, 4.5, 3.6));
                p.drawLine(QPointF(x + 4.2, 14), QPointF(x + 4.2, 4));
            }
            break;
        default: break;
    }
}

// Buttons that do what a main-window command-bar button does show its
// picture.
int sharedCommandIcon(int index) {
    switch (index) {
        case kClear: return 1;
        case kOpen: return 2;
        case kSaveAs: return 3;
        case kPlay: return 6;
        case kStop: return 7;
        case kRewind: return 5;
        default: return 0;
    }
}

// Maps each pixel to a grey between 128 and 213 (black gives 128, white 128 + 85 = 213) and keeps
// three quarters of its alpha, so 255 becomes 191. Converting to ARGB32 lets each scan line be
// read as QRgb values.
QPixmap greyed(const QPixmap& picture) {
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = 128 + qGray(line[x]) / 3;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) * 3 / 4);
        }
    }
    return QPixmap::fromImage(image);
}

}  // namespace

QPixmap ButtonIcon(int index) {
    // Shared pictures are checked first. The toggles come next, in the state Design gives them:
    // play position followed, looping off, drawing.
    if (const int shared = sharedCommandIcon(index)) return commandbar::CommandIcon(shared);
    switch (index) {
        case kPlayPosition: return PlayPositionIcon(true);
        case kLoop: return LoopIcon(false);
        case kDrawSelect: return DrawModeIcon(true);
        default: break;
    }
    // Checked before caching, so an out-of-range index returns a null pixmap instead of storing a
    // blank one.
    if (index < kFirstButton || index > kLastButton) return QPixmap();
    return cached(index, [index](QPainter& p) { paintButton(p, index); });
}

QPixmap InactiveIcon(int index) {
    // Only the editing buttons have an inactive look; each greyed copy is made once and kept in
    // this function's own map.
    if (index < kFirstEditButton || index > kLastEditButton) return QPixmap();
    static std::map<int, QPixmap> cache;
    auto it = cache.find(index);
    if (it == cache.end()) it = cache.emplace(index, greyed(ButtonIcon(index))).first;
    return it->second;
}

QPixmap PlayPositionIcon(bool on) {
    // Uses keys 100 and 101; the off picture greys the marker and strikes it through.
    return cached(on ? 100 : 101, [on](QPainter& p) {
        columns(p);
        const QColor marker = on ? kRed : kGrey;
        p.setPen(Qt::NoPen);
        p.setBrush(marker);
        p.drawRect(QRectF(8.5, 3, 3, 15));
        polygon(p, {{6, 1}, {14, 1}, {10, 5}});
        if (!on) {
            pen(p, kInk, 1.6);
            p.drawLine(QPointF(3, 17), QPointF(17, 3));
        }
    });
}

QPixmap LoopIcon(bool on) {
    return cached(on ? 110 : 111, [on](QPainter& p) {
        const QColor c = on ? kGreen : kGrey;
        pen(p, c, 2.0);
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at 30 degrees and runs 300, leaving
        // a 60-degree gap on the right where the arrowhead sits.
        p.drawArc(QRectF(3, 4, 14, 12), 30 * 16, 300 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        polygon(p, {{13, 2.5}, {18.5, 5.5}, {13.5, 9}});
    });
}

// Reuses the main command bar's edit-mode pictures rather than drawing its own.
QPixmap DrawModeIcon(bool drawing) { return commandbar::EditModeIcon(drawing ? 0 : 2); }

QPixmap OneTrackIcon() {
    return cached(120, [](QPainter& p) {
        // Three track rows, the middle one alone in colour.
        pen(p, kGrey, 1.0);
        p.setBrush(QColor(225, 225, 225));
        p.drawRect(QRectF(2, 2.5, 16, 4));
        p.drawRect(QRectF(2, 13.5, 16, 4));
        pen(p, kBlue.darker(120), 1.0);
        p.setBrush(kBlue);
        p.drawRect(QRectF(2, 8, 16, 4));
    });
}

}  // namespace zl::editbar
