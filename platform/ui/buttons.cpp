/*
 * Binds each button kind's clicked signal to Fire(Click), and sends value changes made from code
 * through the same Fire(Click), so handlers act alike. Pictures are kept in picture_ and shown as
 * the button's icon at their own size. On check and option buttons, style 1 swaps in a style sheet
 * that drops the indicator and draws a raised or sunken face instead.
 */
#include "platform/ui/buttons.h"

#include <QIcon>

namespace zl::ui {

namespace {

// A push-button face for the graphical style of check and option buttons:
// no indicator, raised while clear, sunken while set.
const char* kGraphicalSheet =
    "::indicator { width: 0px; height: 0px; border: none; }"
    "QCheckBox, QRadioButton { border: 2px outset #a0a0a0; background: palette(button); padding: 1px; spacing: 0px; }"
    "QCheckBox:checked, QRadioButton:checked { border: 2px inset #a0a0a0; background: #dcdcdc; }";

void ShowPicture(QAbstractButton* b, const QPixmap& picture) {
    // A null picture clears the icon, and the icon size is then left as it was.
    b->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
    if (!picture.isNull()) b->setIconSize(picture.size());
}

}  // namespace

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent), Control(this) {
    // With autoDefault on, a focused push button in a dialog would become the default button that
    // Enter presses.
    setAutoDefault(false);
    RelayInput(this, false);
    connect(this, &QPushButton::clicked, this, [this] { Fire(Click); });
}

void CommandButton::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    ShowPicture(this, picture);
}

void CommandButton::SetValue(bool pressed) {
    if (pressed) Fire(Click);
}

void CommandButton::SetStyle(int style) {
    // Values other than 0 and 1 are ignored and the old style stays; this class only stores the
    // style and changes no look.
    if (style != 0 && style != 1) return;
    style_ = style;
}

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent), Control(this) {
    RelayInput(this, false);
    connect(this, &QCheckBox::clicked, this, [this] { Fire(Click); });
}

int CheckBox::Value() const {
    switch (checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
    }
}

void CheckBox::SetValue(int value) {
    // Out-of-range or unchanged values return before anything fires; for example, SetValue(1) on a
    // ticked box raises no Click.
    if (value < 0 || value > 2 || value == Value()) return;
    // Indexed by this class's own numbering, so 1 maps to Checked and 2 to PartiallyChecked, which
    // is not the order of Qt's enum.
    static const Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    setCheckState(kStates[value]);
    Fire(Click);
}

// A user's click toggles between clear and ticked; greyed is set by code only.
void CheckBox::nextCheckState() { setCheckState(Value() == 1 ? Qt::Unchecked : Qt::Checked); }

// The whole widget rectangle counts as a hit, including empty space beside the caption.
bool CheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void CheckBox::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    ShowPicture(this, picture);
}

void CheckBox::SetStyle(int style) {
    if (style != 0 && style != 1) return;
    style_ = style;
    // The empty sheet for style 0 removes the graphical face again.
    setStyleSheet(style == 1 ? kGraphicalSheet : "");
}

OptionButton::OptionButton(QWidget* parent) : QRadioButton(parent), Control(this) {
    RelayInput(this, false);
    connect(this, &QRadioButton::clicked, this, [this] { Fire(Click); });
}

void OptionButton::SetValue(bool value) {
    // An equal value returns early, so setting a button that is already set fires no Click.
    if (value == isChecked()) return;
    if (!value) {
        // An exclusive button refuses to clear itself; clearing from code is
        // allowed and leaves the group with none set.
        setAutoExclusive(false);
        setChecked(false);
        // Exclusivity is restored so that later clicks still keep at most one button of the group
        // set.
        setAutoExclusive(true);
        return;
    }
    // With auto-exclusivity on, this clears the other option buttons that share the parent.
    setChecked(true);
    Fire(Click);
}

bool OptionButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

void OptionButton::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    ShowPicture(this, picture);
}

void OptionButton::SetStyle(int style) {
    if (style != 0 && style != 1) return;
    style_ = style;
    setStyleSheet(style == 1 ? kGraphicalSheet : "");
}

}  // namespace zl::ui
