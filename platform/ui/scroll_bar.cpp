/*
 * Keeps Min, Max and Value in its own fields and mirrors them into the underlying QScrollBar
 * through SyncQt, converting reversed ranges; Qt's value signals come back through QtValueChanged,
 * which turns them into Scroll or Change.
 */
#include "platform/ui/scroll_bar.h"

namespace zl::ui {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent), Control(this) {
    RelayInput(this, false);
    SyncQt();
    connect(this, &QScrollBar::valueChanged, this, [this](int q) { QtValueChanged(q); });
    // Remembering the value at the press lets the release raise Change only for a drag that moved
    // the thumb.
    connect(this, &QScrollBar::sliderPressed, this, [this] { dragStart_ = value_; });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (value_ != dragStart_) Fire(Change);
    });
}

void ScrollBar::SyncQt() {
    // quiet_ makes QtValueChanged ignore the signals that setRange and setValue raise, so a write
    // from code raises Change once, from its caller.
    quiet_ = true;
    setRange(Lo(), Hi());
    setSingleStep(small_);
    setPageStep(large_);
    // Reversed example: Min 10, Max 0 and Value 10 give Qt 0 + 10 - 10 = 0, the top or left end.
    setValue(ToQt(value_));
    quiet_ = false;
}

void ScrollBar::QtValueChanged(int q) {
    if (quiet_) return;
    value_ = FromQt(q);
    if (isSliderDown())
        Fire(Scroll);
    else
        Fire(Change);
}

void ScrollBar::RangeChanged() {
    const int before = value_;
    // A new Min or Max pulls Value to the nearer end of the range; Change fires only if that moved
    // it.
    if (value_ < Lo()) value_ = Lo();
    if (value_ > Hi()) value_ = Hi();
    SyncQt();
    if (value_ != before) Fire(Change);
}

void ScrollBar::SetMin(int v) {
    min_ = v;
    RangeChanged();
}

void ScrollBar::SetMax(int v) {
    max_ = v;
    RangeChanged();
}

bool ScrollBar::SetValue(int v) {
    if (v < Lo() || v > Hi()) return false;
    if (v == value_) return true;
    value_ = v;
    SyncQt();
    Fire(Change);
    return true;
}

bool ScrollBar::SetSmallChange(int v) {
    if (v < 1) return false;
    small_ = v;
    SyncQt();
    return true;
}

bool ScrollBar::SetLargeChange(int v) {
    if (v < 1) return false;
    large_ = v;
    SyncQt();
    return true;
}

}  // namespace zl::ui
