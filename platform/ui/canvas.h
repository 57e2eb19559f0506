#pragma once
// A retained drawing surface with the drawing model the windows were written
// for: a background colour that clearing restores, a current drawing position
// (CurrentX, CurrentY) that lines and text advance, a fore colour for lines
// and text, a fill colour and fill style for the inside of boxes and circles,
// and a pen width. Coordinates are pixels with (0, 0) at the top left.
//
// Drawing rules the windows' drawing code relies on:
//  - Line (x1, y1)-(x2, y2) draws every pixel from the first point up to but
//    not including the last one (the last point is left for the next line
//    that starts there); afterwards the current position is (x2, y2).
//  - Box (B) and filled box (BF) include both corner points. B draws the
//    outline in the line colour and fills the inside with FillColor in
//    FillStyle; BF fills the whole box with the line colour.
//  - Circle draws the outline in the line colour and fills the inside with
//    FillColor in FillStyle.
//  - Print writes text with its top-left at the current position; with a new
//    line the position goes back to x = 0 one text height lower, without it
//    the position moves right by the text's width.
//  - Changing the back colour clears the surface, so a new colour always
//    starts a blank picture.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace zl::ui {

// The third argument form of the line call: a plain line, a box outline (B)
// or a box filled with the line colour (BF).
enum class LineMode { Line, Box, BoxFilled };

// Fill styles by number: 0 solid, 1 transparent (the default), 2 horizontal
// lines, 3 vertical lines, 4 upward diagonal, 5 downward diagonal, 6 cross,
// 7 diagonal cross.
inline constexpr int kFillSolid = 0;
inline constexpr int kFillTransparent = 1;
inline constexpr int kFillHorizontalLine = 2;

class Canvas {
public:
    Canvas();
    explicit Canvas(QSize size, QColor back = QColor(255, 255, 255));

    // The drawing as it stands (what a repaint shows).
    const QImage& Surface() const { return image_; }
    QImage& Surface() { return image_; }
    QSize Size() const { return image_.size(); }
    int ScaleWidth() const { return image_.width(); }
    int ScaleHeight() const { return image_.height(); }
    // Keeps the drawing where it fits; new area gets the back colour.
    void Resize(QSize size);

    QColor BackColor() const { return back_; }
    void SetBackColor(const QColor& c);
    QColor ForeColor() const { return fore_; }
    void SetForeColor(const QColor& c) { fore_ = c; }
    QColor FillColor() const { return fill_; }
    void SetFillColor(const QColor& c) { fill_ = c; }
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style);
    int DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    double CurrentX() const { return curX_; }
    double CurrentY() const { return curY_; }
    void SetCurrentX(double x) { curX_ = x; }
    void SetCurrentY(double y) { curY_ = y; }

    const QFont& Font() const { return font_; }
    void SetFont(const QFont& f) { font_ = f; }
    QString FontName() const { return font_.family(); }
    void SetFontName(const QString& name) { font_.setFamily(name); }
    double FontSize() const { return font_.pointSizeF(); }
    void SetFontSize(double points);
    bool FontBold() const { return font_.bold(); }
    void SetFontBold(bool b) { font_.setBold(b); }
    bool FontTransparent() const { return fontTransparent_; }
    void SetFontTransparent(bool t) { fontTransparent_ = t; }

    // The background picture: clearing restores it over the back colour.
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);

    void Cls();
    void Line(double x1, double y1, double x2, double y2, std::optional<QColor> colour = std::nullopt,
              LineMode mode = LineMode::Line);
    // Line -(x2, y2): from the current position.
    void LineTo(double x2, double y2, std::optional<QColor> colour = std::nullopt,
                LineMode mode = LineMode::Line);
    void Circle(double x, double y, double radius, std::optional<QColor> colour = std::nullopt);
    void PSet(double x, double y, std::optional<QColor> colour = std::nullopt);
    // The colour at (x, y); an invalid QColor outside the surface.
    QColor Point(double x, double y) const;
    // The same as a 32-bit colour number; -1 outside the surface.
    int32_t PointValue(double x, double y) const;
    void Print(const QString& text, bool newLine = true);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text = QString()) const;
    // Draws a picture at (x, y), stretched to w x h when both are positive.
    void PaintPicture(const QImage& picture, double x, double y, double w = -1, double h = -1);
    // A sunken one-pixel edge around a rectangle (shadow on the top and left
    // sides, highlight on the bottom and right ones).
    void DrawSunkenEdge(const QRect& r);

    // Called with the area that changed after every drawing call.
    std::function<void(const QRect&)> Damaged;

    // Marks the whole surface changed (after direct pixel access).
    void Touch() { Notify(image_.rect()); }

private:
    void Notify(const QRect& r);
    void ThinLine(int x1, int y1, int x2, int y2, const QColor& c);
    QBrush FillBrush() const;

    QImage image_;
    QImage picture_;
    QColor back_{255, 255, 255};
    QColor fore_{0, 0, 0};
    QColor fill_{0, 0, 0};
    int fillStyle_ = kFillTransparent;
    int drawWidth_ = 1;
    double curX_ = 0, curY_ = 0;
    QFont font_;
    bool fontTransparent_ = true;
};

// A plain block copy of w x h pixels from (xs, ys) of src to (x, y) of dst;
// parts outside either surface are clipped. src and dst may be the same.
bool BitBlt(Canvas& dst, int x, int y, int w, int h, const Canvas& src, int xs, int ys);

// Blends the source area (xs, ys, ws, hs), stretched to the destination area
// (x, y, w, h), over the destination with a constant alpha 0..255 (no
// per-pixel alpha): dst = src x a / 255 + dst x (255 - a) / 255. The source
// area must lie inside the source; the destination is clipped. False when
// refused.
bool AlphaBlend(Canvas& dst, int x, int y, int w, int h, const Canvas& src, int xs, int ys, int ws,
                int hs, int alpha);

// The same with a solid colour as the source.
bool AlphaBlendColor(Canvas& dst, const QRect& area, const QColor& colour, int alpha);

}  // namespace zl::ui
