#pragma once
// A label: a caption, colours, a tooltip and the mouse events. Writing a
// different caption raises Change (whoever writes it: code or a window),
// which is how some windows keep state in a label and react to it. A press
// and release inside raise Click; a double click raises DblClick.
#include <QLabel>

#include "platform/ui/control.h"

namespace zl::ui {

class Label : public QLabel, public Control {
public:
    explicit Label(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // 0 left, 1 right, 2 centre.
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    // 0 transparent (the container shows through), 1 opaque in BackColor.
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int style);
    // 0 none, 1 a single black line around the label, whatever its text
    // colour.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    // With AutoSize the label fits its caption: a word-wrapped label keeps
    // its width and takes the height of its lines, any other label the size
    // of its text.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool on) { setWordWrap(on); }

    void SetBackColor(const QColor& c) override;

    EventHook Change;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void FitToCaption();
    QString caption_;
    int alignment_ = 0;
    int backStyle_ = 1;
    int borderStyle_ = 0;
    bool autoSize_ = false;
};

}  // namespace zl::ui
