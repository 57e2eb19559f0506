#pragma once
// A frame (a container with an etched border and a caption in it) and a shape
// (a drawn rectangle or oval that takes no mouse input: the knob of a label
// slider, a bar).
#include <QWidget>

#include "platform/ui/control.h"

namespace zl::ui {

class Frame : public QWidget, public Control {
public:
    explicit Frame(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // 0 none, 1 the etched border.
    int BorderStyle() const { return border_; }
    void SetBorderStyle(int style);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QString caption_;
    int border_ = 1;
};

class Shape : public QWidget, public Control {
public:
    explicit Shape(QWidget* parent = nullptr);

    // 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle,
    // 5 rounded square.
    int Kind() const { return kind_; }
    void SetKind(int kind);
    QColor FillColor() const { return fill_; }
    void SetFillColor(const QColor& c);
    // Fill styles as on the picture box: 0 solid, 1 transparent, 2.. hatches.
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style);
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& c);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int w);
    // 0 no border, 1 solid border.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // 0 transparent, 1 opaque in BackColor.
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int style);
    QColor BackColor() const override { return back_; }
    void SetBackColor(const QColor& c) override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int kind_ = 0;
    QColor fill_{0, 0, 0};
    int fillStyle_ = 1;
    QColor borderColor_{0, 0, 0};
    int borderWidth_ = 1;
    int borderStyle_ = 1;
    int backStyle_ = 0;
    QColor back_{255, 255, 255};
};

}  // namespace zl::ui
