#include "platform/ui/label.h"

#include <QMouseEvent>
#include <QPainter>

namespace zl::ui {

Label::Label(QWidget* parent) : QLabel(parent), Control(this) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RelayInput(this, true);
}

void Label::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    // A caption breaks its lines with CR LF; the label shows one break there.
    QString shown = caption;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setText(shown);
    if (autoSize_) FitToCaption();
    Fire(Change);
}

void Label::SetAlignment(int alignment) {
    if (alignment < 0 || alignment > 2) return;
    alignment_ = alignment;
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    setAlignment(kAlign[alignment] | Qt::AlignTop);
}

void Label::SetBackStyle(int style) {
    if (style != 0 && style != 1) return;
    backStyle_ = style;
    setAutoFillBackground(style == 1 && testAttribute(Qt::WA_SetPalette));
    update();
}

void Label::SetBorderStyle(int style) {
    if (style != 0 && style != 1) return;
    borderStyle_ = style;
    // The line is drawn in paintEvent: a frame of the label's own would take
    // the text colour and vanish around light text. The text keeps the
    // frame's one-pixel inset.
    setContentsMargins(style == 1 ? QMargins(1, 1, 1, 1) : QMargins());
    update();
}

void Label::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (borderStyle_ != 1) return;
    QPainter p(this);
    p.setPen(QColor(0, 0, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    if (on) FitToCaption();
}

void Label::FitToCaption() {
    // A word-wrapped label keeps its width and grows or shrinks in height;
    // any other label takes the size of its one line.
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else
        adjustSize();
}

void Label::SetBackColor(const QColor& c) {
    Control::SetBackColor(c);
    setAutoFillBackground(backStyle_ == 1);
}

void Label::mousePressEvent(QMouseEvent* e) { e->accept(); }
void Label::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void Label::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void Label::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

}  // namespace zl::ui
