/*
 * Shows a Canvas image as a control, drawing it inside an optional two-pixel border. The canvas
 * reports each changed rectangle through Damaged, which is shifted by the inset and either
 * repainted at once or collected while repaints are held. Every access goes through C(), which
 * first brings the canvas to the inner size, so border changes and resizes reach the drawing. The
 * free BitBlt and AlphaBlend calls forward to the Canvas versions.
 */
#include "platform/ui/picture_box.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zl::ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), Control(this) {
    // The retained image and the border cover every pixel, so a repaint
    // skips whatever lies behind the box (a play repaints a strip of the
    // grid each step).
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.SetFont(font());
    canvas_.Damaged = [this](const QRect& r) {
        // Canvas rectangles are in drawing-area coordinates: with border 1, a canvas rectangle at
        // (0,0) sized 10x10 repaints the widget at (2,2).
        const QRect area = r.translated(Inset(), Inset());
        if (held_)
            heldArea_ += area;
        else
            update(area);
    };
    RelayInput(this, true);
}

void PictureBox::HoldRepaints() { held_ = true; }

void PictureBox::ReleaseRepaints() {
    if (!held_) return;
    held_ = false;
    // The collected region is repainted in one update, then emptied for the next hold.
    if (!heldArea_.isEmpty()) update(heldArea_);
    heldArea_ = QRegion();
}

void PictureBox::SetBorderStyle(int style) {
    if (style != 0 && style != 1) return;
    border_ = style;
    // C() resizes the canvas for the new inset: a 100x50 box with border 1 draws in 96x46.
    C();
    update();
}

void PictureBox::SetAutoSize(bool on) {
    autoSize_ = on;
    const QImage& pic = canvas_.Picture();
    // The box grows by the inset on each side: a 64x32 picture with border 1 gives 68x36.
    if (on && !pic.isNull()) resize(pic.width() + 2 * Inset(), pic.height() + 2 * Inset());
}

void PictureBox::SetBackColor(const QColor& c) { C().SetBackColor(c); }

void PictureBox::SetPicture(const QImage& picture) {
    C().SetPicture(picture);
    if (autoSize_ && !picture.isNull()) resize(picture.width() + 2 * Inset(), picture.height() + 2 * Inset());
}

::zl::ui::Canvas& PictureBox::C() const {
    const QSize inner(width() - 2 * Inset(), height() - 2 * Inset());
    // Resizes only when the size differs; a box narrower than its border gives a negative inner
    // size, which compares as zero.
    if (canvas_.Size() != inner.expandedTo(QSize(0, 0))) canvas_.Resize(inner);
    return canvas_;
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(Inset(), Inset(), C().Surface());
    // Dark grey then darker lines on top and left, white and light grey on bottom and right, give
    // the sunken look.
    if (border_ == 1) {
        const QRect r = rect();
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(QColor(64, 64, 64));
        p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
        p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
        p.setPen(QColor(255, 255, 255));
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.setPen(QColor(212, 208, 200));
        p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
}

void PictureBox::resizeEvent(QResizeEvent*) { C(); }

void PictureBox::changeEvent(QEvent* e) {
    // Text drawn on the canvas follows the widget's font.
    if (e->type() == QEvent::FontChange) canvas_.SetFont(font());
    QWidget::changeEvent(e);
}

// The events are taken here so that a press on a picture box never reaches
// the box or window behind it.
void PictureBox::mousePressEvent(QMouseEvent* e) { e->accept(); }
void PictureBox::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void PictureBox::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

bool BitBlt(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int xs, int ys) {
    return BitBlt(dst.Drawing(), x, y, w, h, src.Drawing(), xs, ys);
}

bool AlphaBlend(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int xs, int ys, int ws,
                int hs, int alpha) {
    return AlphaBlend(dst.Drawing(), x, y, w, h, src.Drawing(), xs, ys, ws, hs, alpha);
}

bool AlphaBlendColor(PictureBox& dst, const QRect& area, const QColor& colour, int alpha) {
    return AlphaBlendColor(dst.Drawing(), area, colour, alpha);
}

}  // namespace zl::ui
