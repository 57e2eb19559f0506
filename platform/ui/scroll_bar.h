#pragma once
// Horizontal and vertical scroll bars with the value model the windows use:
// Min, Max, Value, SmallChange (arrows) and LargeChange (page). Min may be
// above Max; the bar then counts the other way (the top or left end is Min),
// which is how the small up/down spinners make their up arrow add one.
//
// Events: Scroll while the thumb is dragged (Value follows the thumb);
// Change after any other change of Value: arrows, page clicks, the end of a
// thumb drag that moved it, and every change written by code (also when a
// new Min or Max pulls Value into range). A Value outside the range is
// refused (false, nothing changes).
#include <QScrollBar>

#include "platform/ui/control.h"

namespace zl::ui {

class ScrollBar : public QScrollBar, public Control {
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    int SmallChange() const { return small_; }
    int LargeChange() const { return large_; }
    void SetMin(int v);
    void SetMax(int v);
    bool SetValue(int v);
    bool SetSmallChange(int v);
    bool SetLargeChange(int v);

    EventHook Change;
    EventHook Scroll;

private:
    int Lo() const { return min_ <= max_ ? min_ : max_; }
    int Hi() const { return min_ <= max_ ? max_ : min_; }
    // Qt always counts from its minimum upward; a reversed bar is mirrored.
    int ToQt(int v) const { return min_ <= max_ ? v : Lo() + Hi() - v; }
    int FromQt(int q) const { return min_ <= max_ ? q : Lo() + Hi() - q; }
    void SyncQt();
    void RangeChanged();
    void QtValueChanged(int q);

    int min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    int dragStart_ = 0;
    bool quiet_ = false;
};

class HScrollBar : public ScrollBar {
public:
    explicit HScrollBar(QWidget* parent = nullptr) : ScrollBar(Qt::Horizontal, parent) {}
};

class VScrollBar : public ScrollBar {
public:
    explicit VScrollBar(QWidget* parent = nullptr) : ScrollBar(Qt::Vertical, parent) {}
};

}  // namespace zl::ui
