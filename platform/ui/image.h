#pragma once
// An image control: shows a picture, either at its own size (the control
// takes the picture's size) or stretched to the control (Stretch). Without a
// picture it draws nothing but still takes the mouse, which is what resize
// handles are made of. A press and release inside raise Click.
#include <QPixmap>
#include <QWidget>

#include "platform/ui/control.h"

namespace zl::ui {

class Image : public QWidget, public Control {
public:
    explicit Image(QWidget* parent = nullptr);

    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QPixmap picture_;
    bool stretch_ = false;
};

}  // namespace zl::ui
