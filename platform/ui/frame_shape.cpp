/*
 * Draws two passive controls by hand in paintEvent. The frame draws an etched line from two offset
 * rectangles, grey then white, with an optional caption set into its top edge. The shape's kind
 * picks a rectangle, an ellipse or a rounded rectangle, and its setters reject or coerce bad
 * values before repainting.
 */
#include "platform/ui/frame_shape.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zl::ui {

Frame::Frame(QWidget* parent) : QWidget(parent), Control(this) { RelayInput(this, true); }

void Frame::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void Frame::SetBorderStyle(int style) {
    if (style != 0 && style != 1) return;
    border_ = style;
    update();
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (autoFillBackground()) p.fillRect(rect(), palette().color(backgroundRole()));
    if (border_ == 0) return;
    const QFontMetrics fm(font());
    // With a caption the box starts half a text line down, so its top edge runs through the
    // caption's middle; a font 14 pixels high moves it down 7.
    const int top = caption_.isEmpty() ? 0 : fm.height() / 2;
    const QRect box = rect().adjusted(0, top, -1, -1);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(QColor(255, 255, 255));
    p.drawRect(box.adjusted(1, 1, 0, 0));
    if (!caption_.isEmpty()) {
        // The caption starts 8 pixels in with 2 pixels of padding each side, and filling its rect
        // with the background erases the border line behind the text.
        const QRect textRect(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
        p.fillRect(textRect, palette().color(backgroundRole()));
        p.setPen(palette().color(foregroundRole()));
        p.drawText(textRect, Qt::AlignCenter, caption_);
    }
}

// Accepting keeps each mouse event from going on to the parent widget.
void Frame::mousePressEvent(QMouseEvent* e) { e->accept(); }
void Frame::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void Frame::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void Frame::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

Shape::Shape(QWidget* parent) : QWidget(parent), Control(this) {
    // A shape is drawn over other controls without taking their mouse input.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoMousePropagation, false);
}

void Shape::SetKind(int kind) {
    if (kind < 0 || kind > 5) return;
    kind_ = kind;
    update();
}

void Shape::SetFillColor(const QColor& c) {
    fill_ = c;
    update();
}

void Shape::SetFillStyle(int style) {
    // The bound keeps fillStyle_ a valid index into the eight brush styles that paintEvent uses.
    if (style < 0 || style > 7) return;
    fillStyle_ = style;
    update();
}

void Shape::SetBorderColor(const QColor& c) {
    borderColor_ = c;
    update();
}

void Shape::SetBorderWidth(int w) {
    borderWidth_ = std::max(1, w);
    update();
}

void Shape::SetBorderStyle(int style) {
    borderStyle_ = style == 0 ? 0 : 1;
    update();
}

void Shape::SetBackStyle(int style) {
    backStyle_ = style == 1 ? 1 : 0;
    update();
}

void Shape::SetBackColor(const QColor& c) {
    back_ = c;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    static const Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,       Qt::HorPattern,
                                             Qt::VerPattern,   Qt::BDiagPattern,  Qt::FDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    QPainter p(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    // Square kinds take the shorter side and centre it: a 100 by 60 widget gives r 99 by 59, so
    // side 59 starts 20 pixels in.
    if (kind_ == 1 || kind_ == 3 || kind_ == 5) {
        const int side = std::min(r.width(), r.height());
        r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    QPen pen = borderStyle_ == 0 ? QPen(Qt::NoPen) : QPen(borderColor_, borderWidth_);
    p.setPen(pen);
    auto draw = [&](const QBrush& brush) {
        p.setBrush(brush);
        if (kind_ == 2 || kind_ == 3)
            p.drawEllipse(r);
        else if (kind_ >= 4)
            p.drawRoundedRect(r, r.width() / 6.0, r.height() / 6.0);
        else
            p.drawRect(r);
    };
    // An opaque back is painted first, so a hatched or transparent fill shows it between its
    // lines; both passes use the same pen, so the border is stroked twice.
    if (backStyle_ == 1) draw(QBrush(back_));
    draw(QBrush(fill_, kStyles[fillStyle_]));
}

}  // namespace zl::ui
