// The note panel's own controls: the captions of the column chosen in the
// note strip, the controller bars, the strips' look and pointer, and the
// hooks that connect the strips to their handlers.
#include <QBitmap>
#include <QCursor>
#include <QPainter>

#include "windows/main/form1.h"

namespace zl {
namespace {

constexpr int kCustomPointer = 99;
// The panels' left parts stand beside the pitch ruler; their contents start
// where the grid does.
constexpr int kContentLeft = 31;
constexpr int kBarSlotWidth = 120;
constexpr int kBarNumberWidth = 24;
// A bar at its full value, 127, ends short of the next slot.
constexpr int kBarTravel = kBarSlotWidth - kBarNumberWidth - 12;
constexpr double kPanelFontPoints = 6.5;

// The strips' pointer: a small arrow pointing down at the cell, its tip the
// hot spot.
const QCursor& StripCursor() {
    static const QCursor cursor = [] {
        QBitmap shape(32, 32), mask(32, 32);
        shape.fill(Qt::color0);
        mask.fill(Qt::color0);
        const QPolygon arrow({QPoint(11, 20), QPoint(5, 12), QPoint(9, 12), QPoint(9, 3), QPoint(13, 3),
                              QPoint(13, 12), QPoint(17, 12)});
        for (QBitmap* b : {&shape, &mask}) {
            QPainter p(b);
            p.setPen(Qt::color1);
            p.setBrush(b == &mask ? Qt::color1 : Qt::color0);
            p.drawPolygon(arrow);
        }
        return QCursor(shape, mask, 11, 20);
    }();
    return cursor;
}

void DesignStrip(ui::PictureBox& strip, const char* tip) {
    strip.SetBackColor(QColor(0, 0, 0));
    strip.SetFillStyle(ui::kFillSolid);
    strip.SetFillColor(QColor(224, 224, 224));
    strip.SetToolTipText(QString::fromLatin1(tip));
    strip.setCursor(StripCursor());
    strip.SetMousePointer(kCustomPointer);
}

void DesignCaption(ui::Label& label, int left, int width, const QString& caption, const char* tip = "") {
    label.Move(left, 0, width, 11);
    label.SetCaption(caption);
    label.SetFontSize(kPanelFontPoints);
    label.SetBackStyle(0);
    label.SetToolTipText(QString::fromLatin1(tip));
}

}  // namespace

void Form1::CreateNotePanelControls() {
    Label5 = Add<ui::Label>("Label5", Picture4);
    LblNoteName = Add<ui::Label>("LblNoteName", Picture4);
    LblVol = Add<ui::Label>("LblVol", Picture4);
    LblInst = Add<ui::Label>("LblInst", Picture4);
    S1 = Add<ui::Shape>("S1", Picture10);
    S2 = Add<ui::Shape>("S2", Picture10);
    S3 = Add<ui::Shape>("S3", Picture10);
    S4 = Add<ui::Shape>("S4", Picture10);
    L1a = Add<ui::Label>("L1a", Picture10);
    L2a = Add<ui::Label>("L2a", Picture10);
    L3a = Add<ui::Label>("L3a", Picture10);
    L4a = Add<ui::Label>("L4a", Picture10);

    Pic2a->MouseDown = ui::Bind(this, &Form1::Pic2a_MouseDown);
    Pic2a->MouseMove = ui::Bind(this, &Form1::Pic2a_MouseMove);
    Pic2a->MouseUp = ui::Bind(this, &Form1::Pic2a_MouseUp);
    Pic3->MouseDown = ui::Bind(this, &Form1::Pic3_MouseDown);
    Pic3->MouseMove = ui::Bind(this, &Form1::Pic3_MouseMove);
    Pic3->MouseUp = ui::Bind(this, &Form1::Pic3_MouseUp);
    Pic3->LostFocus = ui::Bind(this, &Form1::Pic3_LostFocus);
    // The chord strip takes the focus when clicked, so that leaving it
    // redraws the grid.
    Pic3->setFocusPolicy(Qt::ClickFocus);
}

void Form1::DesignNotePanelControls() {
    PicX->SetForeColor(QColor(192, 0, 0));
    QFont rulerFont;
    rulerFont.setFamilies({QStringLiteral("Small Fonts"), QStringLiteral("DejaVu Sans Condensed")});
    rulerFont.setPointSizeF(6);
    PicX->Drawing().SetFont(rulerFont);
    DesignStrip(*Pic2a, "Note Selector");
    DesignStrip(*Pic3, "Polinote Selector");
    for (ui::PictureBox* panel : {Picture4, Picture10}) panel->SetBackColor(Pic2->BackColor());

    DesignCaption(*Label5, kContentLeft, 60, QString(), "Column - Note");
    DesignCaption(*LblNoteName, kContentLeft + 62, 30, QString(), "Note");
    DesignCaption(*LblVol, kContentLeft + 94, 30, QString(), "Velocity");
    DesignCaption(*LblInst, kContentLeft + 126, 200, QString(), "Instrument");

    const struct {
        ui::Shape* bar;
        ui::Label* number;
        const char* tip;
        QColor colour;
    } bars[] = {{S1, L1a, "Modulation Value", QColor(40, 160, 40)},
                {S2, L2a, "Pan Value", QColor(40, 90, 200)},
                {S3, L3a, "Reverb Value", QColor(200, 120, 30)},
                {S4, L4a, "Chorus Value", QColor(160, 50, 160)}};
    for (int i = 0; i < 4; ++i) {
        const int left = kContentLeft + i * kBarSlotWidth;
        // The number, then the bar, which grows to the right in proportion
        // to its value.
        DesignCaption(*bars[i].number, left, kBarNumberWidth, QString(), bars[i].tip);
        bars[i].number->SetHeight(10);
        bars[i].number->SetAlignment(1);
        bars[i].bar->Move(left + kBarNumberWidth + 2, 2, 0, 6);
        bars[i].bar->SetTag(QString::number(kBarTravel));
        bars[i].bar->SetBackStyle(1);
        bars[i].bar->SetBackColor(bars[i].colour);
        bars[i].bar->SetBorderStyle(0);
        bars[i].bar->SetToolTipText(QString::fromLatin1(bars[i].tip));
    }
}

}  // namespace zl
