/*
 * Shows a pixmap at its own size or scaled to fill the control. Whenever the picture or the
 * stretch mode changes, an unstretched control is resized to the picture. A null picture leaves
 * the size alone and paints nothing.
 */
#include "platform/ui/image.h"

#include <QMouseEvent>
#include <QPainter>

namespace zl::ui {

Image::Image(QWidget* parent) : QWidget(parent), Control(this) { RelayInput(this, true); }

void Image::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    if (!stretch_ && !picture_.isNull()) resize(picture_.size());
    update();
}

void Image::SetStretch(bool on) {
    stretch_ = on;
    if (!stretch_ && !picture_.isNull()) resize(picture_.size());
    update();
}

void Image::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    if (stretch_)
        p.drawPixmap(rect(), picture_);
    else
        p.drawPixmap(0, 0, picture_);
}

// Accepting stops each mouse event at this control.
void Image::mousePressEvent(QMouseEvent* e) { e->accept(); }
void Image::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void Image::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void Image::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

}  // namespace zl::ui
