#pragma once
// The picture box: a control with a retained drawing (its drawing calls paint
// into an image that every repaint shows, so nothing is lost when the window
// is covered) and the drawing calls of Canvas. Scale unit: pixels. With
// BorderStyle 1 a two-pixel sunken border surrounds the drawing area, and
// ScaleWidth / ScaleHeight and the mouse coordinates refer to the area inside.
// A press and release inside raise Click.
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include "platform/ui/canvas.h"
#include "platform/ui/control.h"

namespace zl::ui {

class PictureBox : public QWidget, public Control {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The drawing surface with all properties and calls.
    ::zl::ui::Canvas& Drawing() const { return C(); }
    // The retained image: what the drawing calls wrote, kept between repaints.
    const QImage& Surface() const { return C().Surface(); }

    int ScaleWidth() const { return C().ScaleWidth(); }
    int ScaleHeight() const { return C().ScaleHeight(); }
    int BorderStyle() const { return border_; }
    void SetBorderStyle(int style);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

    QColor BackColor() const override { return C().BackColor(); }
    void SetBackColor(const QColor& c) override;
    QColor ForeColor() const override { return C().ForeColor(); }
    void SetForeColor(const QColor& c) override { C().SetForeColor(c); }
    QColor FillColor() const { return C().FillColor(); }
    void SetFillColor(const QColor& c) { C().SetFillColor(c); }
    int FillStyle() const { return C().FillStyle(); }
    void SetFillStyle(int s) { C().SetFillStyle(s); }
    int DrawWidth() const { return C().DrawWidth(); }
    void SetDrawWidth(int w) { C().SetDrawWidth(w); }
    double CurrentX() const { return C().CurrentX(); }
    double CurrentY() const { return C().CurrentY(); }
    void SetCurrentX(double x) { C().SetCurrentX(x); }
    void SetCurrentY(double y) { C().SetCurrentY(y); }
    bool FontTransparent() const { return C().FontTransparent(); }
    void SetFontTransparent(bool t) { C().SetFontTransparent(t); }

    QImage Picture() const { return C().Picture(); }
    void SetPicture(const QImage& picture);
    void SetPicture(const QPixmap& picture) { SetPicture(picture.toImage()); }

    void Cls() { C().Cls(); }
    void Line(double x1, double y1, double x2, double y2, std::optional<QColor> colour = std::nullopt,
              LineMode mode = LineMode::Line) {
        C().Line(x1, y1, x2, y2, colour, mode);
    }
    void LineTo(double x2, double y2, std::optional<QColor> colour = std::nullopt,
                LineMode mode = LineMode::Line) {
        C().LineTo(x2, y2, colour, mode);
    }
    void Circle(double x, double y, double r, std::optional<QColor> colour = std::nullopt) {
        C().Circle(x, y, r, colour);
    }
    void PSet(double x, double y, std::optional<QColor> colour = std::nullopt) { C().PSet(x, y, colour); }
    QColor Point(double x, double y) const { return C().Point(x, y); }
    int32_t PointValue(double x, double y) const { return C().PointValue(x, y); }
    void Print(const QString& text, bool newLine = true) { C().Print(text, newLine); }
    double TextWidth(const QString& text) const { return C().TextWidth(text); }
    double TextHeight(const QString& text = QString()) const { return C().TextHeight(text); }
    void PaintPicture(const QImage& p, double x, double y, double w = -1, double h = -1) {
        C().PaintPicture(p, x, y, w, h);
    }
    void Refresh() override { repaint(); }

    // While held, drawing calls only collect the area they changed; the
    // release asks for one repaint of it. A loop that must keep its own time
    // draws held and shows the drawing when it is about to wait.
    void HoldRepaints();
    void ReleaseRepaints();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    int Inset() const { return border_ == 1 ? 2 : 0; }
    // The drawing follows the control's size; a hidden control gets no
    // resize events, so every access first brings the surface to size.
    ::zl::ui::Canvas& C() const;
    QPoint ClientOrigin() const override { return QPoint(Inset(), Inset()); }

    mutable ::zl::ui::Canvas canvas_;
    int border_ = 0;
    bool autoSize_ = false;
    bool held_ = false;
    QRegion heldArea_;
};

// Block copy between picture boxes (source area to destination point).
bool BitBlt(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int xs, int ys);
// Constant-alpha blend of a source area (stretched) over a destination area.
bool AlphaBlend(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int xs, int ys, int ws,
                int hs, int alpha);
// Constant-alpha blend of a solid colour box.
bool AlphaBlendColor(PictureBox& dst, const QRect& area, const QColor& colour, int alpha);

}  // namespace zl::ui
