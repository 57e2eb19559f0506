#pragma once
// Command buttons, check boxes and option buttons.
//
// Code that changes a value runs the same Click handler a user's click runs,
// so a handler acts alike whoever set the value:
//  - CheckBox::SetValue(v) raises Click when the value changes (0 unticked,
//    1 ticked, 2 greyed); a user's click toggles between 0 and 1.
//  - OptionButton::SetValue(true) raises Click when the button was not set;
//    the other option buttons of the same container are cleared.
//  - CommandButton::SetValue(true) raises Click (a press from code).
// Style 1 (graphical) shows the caption and picture on a push-button face;
// a graphical check box or option button looks pressed while set.
// A check box or option button takes a click anywhere on its rectangle, not
// only over its tick and caption.
#include <QCheckBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/control.h"

namespace zl::ui {

class CommandButton : public QPushButton, public Control {
public:
    explicit CommandButton(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    // Pressing from code.
    void SetValue(bool pressed);
    // 0 standard, 1 graphical (flat face with the picture).
    int Style() const { return style_; }
    void SetStyle(int style);

private:
    QPixmap picture_;
    int style_ = 0;
};

class CheckBox : public QCheckBox, public Control {
public:
    explicit CheckBox(QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int value);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    int Style() const { return style_; }
    void SetStyle(int style);

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;

private:
    QPixmap picture_;
    int style_ = 0;
};

class OptionButton : public QRadioButton, public Control {
public:
    explicit OptionButton(QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }
    void SetValue(bool value);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    int Style() const { return style_; }
    void SetStyle(int style);

protected:
    bool hitButton(const QPoint& pos) const override;

private:
    QPixmap picture_;
    int style_ = 0;
};

}  // namespace zl::ui
