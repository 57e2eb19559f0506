/*
 * Implements Canvas over an RGB32 QImage. Each drawing call paints into image_, moves the current
 * position and reports the touched rectangle through Notify, which clips it to the surface and
 * passes it on to Damaged when that is set. Cls and Resize paint the back colour with the
 * background picture over it, so the picture is part of the cleared state. One-pixel lines are
 * stepped by hand so the end point is left out; thick lines, boxes, circles and text go through
 * QPainter. BitBlt, AlphaBlend and AlphaBlendColor write into a surface directly and then call
 * Touch to report the whole of it.
 */
#include "platform/ui/canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/twips.h"
#include "platform/ui/vb_color.h"

namespace zl::ui {

namespace {

QImage BlankImage(QSize size, const QColor& back) {
    // Negative sizes are raised to zero, which gives a null image that the drawing calls check
    // for.
    QImage img(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    img.fill(back);
    return img;
}

QRect NormalisedBox(int x1, int y1, int x2, int y2) {
    // The corners may come in any order and both lie inside the result; for example, (5,8) and
    // (2,3) give a box from (2,3) to (5,8) that is 4 wide and 6 high.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

// Lines crossing the whole int range would make the stepping below run for
// ever; nothing the windows draw comes near this.
constexpr int kMaxCoordinate = 1 << 20;

// Keeps a coordinate within plus or minus 1048576.
int Clamp(int v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }

}  // namespace

Canvas::Canvas() : image_(BlankImage(QSize(0, 0), back_)) {}

Canvas::Canvas(QSize size, QColor back) : image_(BlankImage(size, back)), back_(back) {}

void Canvas::Notify(const QRect& r) {
    // A shape drawn partly off the surface reports only its visible part.
    if (Damaged) Damaged(r.intersected(image_.rect()));
}

void Canvas::Resize(QSize size) {
    size = size.expandedTo(QSize(0, 0));
    // The same size returns without redrawing or notifying.
    if (size == image_.size()) return;
    QImage next = BlankImage(size, back_);
    // The picture goes down first and the old drawing over it in Source mode, so the picture shows
    // only in newly exposed area.
    if (!picture_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, picture_);
    }
    if (!image_.isNull() && !next.isNull()) {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, image_);
    }
    image_ = next;
    Notify(image_.rect());
}

void Canvas::SetBackColor(const QColor& c) {
    back_ = c;
    Cls();
}

void Canvas::SetFillStyle(int style) {
    // Out-of-range styles are ignored, which keeps fillStyle_ a valid index into FillBrush's
    // table.
    if (style >= 0 && style <= 7) fillStyle_ = style;
}

void Canvas::SetFontSize(double points) {
    // Zero or negative sizes are ignored.
    if (points > 0) font_.setPointSizeF(points);
}

void Canvas::SetPicture(const QImage& picture) {
    // Stored as premultiplied ARGB so its transparent parts let the back colour show through when
    // painted.
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Cls();
}

void Canvas::Cls() {
    image_.fill(back_);
    if (!picture_.isNull() && !image_.isNull()) {
        QPainter p(&image_);
        p.drawImage(0, 0, picture_);
    }
    // Clearing also sends the current position back to the top left.
    curX_ = 0;
    curY_ = 0;
    Notify(image_.rect());
}

QBrush Canvas::FillBrush() const {
    static const Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,       Qt::HorPattern,
                                             Qt::VerPattern,   Qt::BDiagPattern,  Qt::FDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    // The table follows the fill style numbers; for example, style 6 gives CrossPattern and style
    // 1 gives NoBrush.
    return QBrush(fill_, kStyles[fillStyle_]);
}

// One-pixel line by integer stepping, leaving out the last point.
void Canvas::ThinLine(int x1, int y1, int x2, int y2, const QColor& c) {
    // Clamping keeps dx, dy and 2 * err within int range.
    x1 = Clamp(x1), y1 = Clamp(y1), x2 = Clamp(x2), y2 = Clamp(y2);
    const QRgb rgb = c.rgb();
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // Bresenham's error term for all directions; dy is kept negative, so err weighs both axes.
    int err = dx + dy;
    int x = x1, y = y1;
    const int w = image_.width(), h = image_.height();
    // The loop stops on reaching (x2, y2) before plotting it: (0,0)-(3,1) plots (0,0), (1,0) and
    // (2,1), and equal end points plot nothing.
    while (!(x == x2 && y == y2)) {
        // Off-surface pixels are skipped one by one, so a line may start or end outside the
        // surface.
        if (x >= 0 && y >= 0 && x < w && y < h) image_.setPixel(x, y, rgb);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void Canvas::Line(double fx1, double fy1, double fx2, double fy2, std::optional<QColor> colour,
                  LineMode mode) {
    const QColor c = colour.value_or(fore_);
    // The ends are turned into whole pixels by RoundPixel, while the current position keeps the
    // unrounded end.
    const int x1 = RoundPixel(fx1), y1 = RoundPixel(fy1), x2 = RoundPixel(fx2), y2 = RoundPixel(fy2);
    // The position moves even on a null surface, so a chain of LineTo calls still follows it.
    curX_ = fx2;
    curY_ = fy2;
    if (image_.isNull()) return;
    const QRect box = NormalisedBox(Clamp(x1), Clamp(y1), Clamp(x2), Clamp(y2));
    if (mode == LineMode::BoxFilled) {
        QPainter p(&image_);
        // BF uses the line colour and ignores the fill settings; no separate outline is drawn.
        p.fillRect(box, c);
        Notify(box);
        return;
    }
    if (mode == LineMode::Box) {
        QPainter p(&image_);
        // The fill goes first so the outline drawn after it stays on top.
        if (fillStyle_ != kFillTransparent) p.fillRect(box, FillBrush());
        QPen pen(c);
        pen.setWidth(drawWidth_);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // An aliased one-pixel outline of QRect(x, y, w, h) covers x..x+w,
        // so width and height one less than the box's give both corners.
        p.drawRect(QRect(box.left(), box.top(), box.width() - 1, box.height() - 1));
        // The damage is widened by the pen width, since a wide pen spills past the box.
        Notify(box.adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_));
        return;
    }
    if (drawWidth_ <= 1) {
        // Width 1 takes the stepped path, which leaves out the end pixel; wider pens go through
        // QPainter with round caps.
        ThinLine(x1, y1, x2, y2, c);
    } else {
        QPainter p(&image_);
        QPen pen(c);
        pen.setWidth(drawWidth_);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPoint(x1, y1), QPoint(x2, y2));
    }
    Notify(box.adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_));
}

void Canvas::LineTo(double x2, double y2, std::optional<QColor> colour, LineMode mode) {
    Line(curX_, curY_, x2, y2, colour, mode);
}

void Canvas::Circle(double x, double y, double radius, std::optional<QColor> colour) {
    curX_ = x;
    curY_ = y;
    // !(radius >= 0) also rejects NaN; the centre becomes the current position even when nothing
    // is drawn.
    if (image_.isNull() || !(radius >= 0) || radius > kMaxCoordinate) return;
    QPainter p(&image_);
    QPen pen(colour.value_or(fore_));
    pen.setWidth(drawWidth_);
    p.setPen(pen);
    p.setBrush(FillBrush());
    p.drawEllipse(QPointF(x, y), radius, radius);
    // For example, radius 10.2 with width 1 gives r = 11 + 1 + 1 = 13, a 27-pixel square around
    // the rounded centre.
    const int r = static_cast<int>(std::ceil(radius)) + drawWidth_ + 1;
    Notify(QRect(RoundPixel(x) - r, RoundPixel(y) - r, 2 * r + 1, 2 * r + 1));
}

void Canvas::PSet(double fx, double fy, std::optional<QColor> colour) {
    curX_ = fx;
    curY_ = fy;
    const int x = RoundPixel(fx), y = RoundPixel(fy);
    const QColor c = colour.value_or(fore_);
    if (drawWidth_ <= 1) {
        // A point off the surface is skipped without notifying; wider pens instead paint a dot
        // whose diameter is the pen width.
        if (!image_.rect().contains(x, y)) return;
        image_.setPixel(x, y, c.rgb());
        Notify(QRect(x, y, 1, 1));
        return;
    }
    QPainter p(&image_);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), drawWidth_ / 2.0, drawWidth_ / 2.0);
    Notify(QRect(x - drawWidth_, y - drawWidth_, 2 * drawWidth_ + 1, 2 * drawWidth_ + 1));
}

QColor Canvas::Point(double fx, double fy) const {
    const int x = RoundPixel(fx), y = RoundPixel(fy);
    // An off-surface read gives an invalid QColor, which PointValue turns into -1.
    if (!image_.rect().contains(x, y)) return QColor();
    return QColor(image_.pixel(x, y));
}

int32_t Canvas::PointValue(double x, double y) const {
    const QColor c = Point(x, y);
    return c.isValid() ? ToVbColor(c) : -1;
}

void Canvas::Print(const QString& text, bool newLine) {
    QString normalised = text;
    // CRLF and lone CR both become LF so every kind of break splits alike; "a\r\nb" gives two
    // lines.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    const QFontMetricsF fm(font_);
    QPainter p(&image_);
    p.setFont(font_);
    p.setPen(fore_);
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Empty lines draw nothing but still move the position.
        if (!line.isEmpty() && !image_.isNull()) {
            const QRectF cell(curX_, curY_, fm.horizontalAdvance(line), fm.height());
            // Unless FontTransparent is set, the text cell is filled with the back colour first.
            if (!fontTransparent_) p.fillRect(cell, back_);
            // drawText takes a baseline, so the ascent is added to put the text's top at curY_.
            p.drawText(QPointF(curX_, curY_ + fm.ascent()), line);
            Notify(cell.toAlignedRect());
        }
        const bool last = i + 1 == lines.size();
        // Every line but the last ends with a break; the last one breaks only with newLine,
        // otherwise curX_ moves right by that line's width.
        if (!last || newLine) {
            curX_ = 0;
            curY_ += fm.height();
        } else {
            curX_ += fm.horizontalAdvance(line);
        }
    }
}

double Canvas::TextWidth(const QString& text) const {
    const QFontMetricsF fm(font_);
    double widest = 0;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The result is the width of the widest line.
    for (const QString& line : normalised.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

double Canvas::TextHeight(const QString& text) const {
    const QFontMetricsF fm(font_);
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // One line height per line: n LFs give n + 1 heights, and an empty string gives one.
    return fm.height() * (normalised.count(QLatin1Char('\n')) + 1);
}

void Canvas::PaintPicture(const QImage& picture, double x, double y, double w, double h) {
    if (picture.isNull() || image_.isNull()) return;
    QPainter p(&image_);
    QRectF target(x, y, picture.width(), picture.height());
    // Both w and h must be positive to stretch; otherwise the picture keeps its own size.
    if (w > 0 && h > 0) target.setSize(QSizeF(w, h));
    p.drawImage(target, picture);
    Notify(target.toAlignedRect());
}

void Canvas::DrawSunkenEdge(const QRect& r) {
    if (image_.isNull() || r.width() <= 0 || r.height() <= 0) return;
    QPainter p(&image_);
    const QColor shadow(128, 128, 128), light(255, 255, 255);
    p.setPen(shadow);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(light);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    // Starts one pixel below the top so the top-right pixel keeps the shadow colour.
    p.drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
    Notify(r);
}

bool BitBlt(Canvas& dst, int x, int y, int w, int h, const Canvas& src, int xs, int ys) {
    // An empty size counts as success with nothing done.
    if (w <= 0 || h <= 0) return true;
    const QRect from = QRect(xs, ys, w, h).intersected(src.Surface().rect());
    if (from.isEmpty()) return true;
    // Copy first: source and destination may be one surface.
    const QImage block = src.Surface().copy(from);
    // Shifted by whatever the source clipping removed; for example, xs = -3 with x = 10 copies
    // from column 0 of the source to column 13.
    const QPoint to(x + (from.left() - xs), y + (from.top() - ys));
    {
        QPainter p(&dst.Surface());
        // Source mode copies the pixels as they are instead of blending them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(to, block);
    }
    // Reports the whole destination, not only the copied block.
    dst.Touch();
    return true;
}

namespace {

// src x a / 255 + dst x (255 - a) / 255, per channel, rounded.
inline QRgb Blend(QRgb s, QRgb d, int a) {
    const int na = 255 - a;
    // Adding 127 before dividing by 255 rounds to nearest; a = 128 over a black pixel with a
    // source channel of 255 gives (32640 + 127) / 255 = 128.
    const int r = (qRed(s) * a + qRed(d) * na + 127) / 255;
    const int g = (qGreen(s) * a + qGreen(d) * na + 127) / 255;
    const int b = (qBlue(s) * a + qBlue(d) * na + 127) / 255;
    return qRgb(r, g, b);
}

}  // namespace

bool AlphaBlend(Canvas& dst, int x, int y, int w, int h, const Canvas& src, int xs, int ys, int ws, int hs,
                int alpha) {
    // Empty areas or an alpha outside 0..255 are refused with false.
    if (w <= 0 || h <= 0 || ws <= 0 || hs <= 0 || alpha < 0 || alpha > 255) return false;
    const QImage& s = src.Surface();
    // A source area that reaches outside the source is refused whole, while the destination is
    // only clipped.
    if (!s.rect().contains(QRect(xs, ys, ws, hs))) return false;
    QImage& d = dst.Surface();
    const QRect area = QRect(x, y, w, h).intersected(d.rect());
    if (area.isEmpty()) return true;
    const QImage source = s.copy(xs, ys, ws, hs);  // dst and src may be one surface
    for (int py = area.top(); py <= area.bottom(); ++py) {
        // Nearest-pixel scaling by integer division in 64 bits; with h = 100, hs = 50 and row
        // offset 37, source row 18 is read.
        const int sy = static_cast<int>((static_cast<int64_t>(py - y) * hs) / h);
        auto* line = reinterpret_cast<QRgb*>(d.scanLine(py));
        const auto* sline = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        for (int px = area.left(); px <= area.right(); ++px) {
            const int sx = static_cast<int>((static_cast<int64_t>(px - x) * ws) / w);
            // qRgb writes an opaque pixel, so the destination's alpha channel is replaced.
            line[px] = Blend(sline[sx], line[px], alpha);
        }
    }
    dst.Touch();
    return true;
}

bool AlphaBlendColor(Canvas& dst, const QRect& area, const QColor& colour, int alpha) {
    if (area.width() <= 0 || area.height() <= 0 || alpha < 0 || alpha > 255) return false;
    QImage& d = dst.Surface();
    // An area wholly outside clips to empty, the loops run zero times, and true is still returned.
    const QRect clipped = area.intersected(d.rect());
    const QRgb s = colour.rgb();
    for (int py = clipped.top(); py <= clipped.bottom(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(d.scanLine(py));
        for (int px = clipped.left(); px <= clipped.right(); ++px) line[px] = Blend(s, line[px], alpha);
    }
    // Reports the whole surface, as BitBlt does.
    dst.Touch();
    return true;
}

}  // namespace zl::ui
