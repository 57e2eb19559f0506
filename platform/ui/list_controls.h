#pragma once
// List box and combo box. Setting ListIndex from code raises Click, even
// when the index does not change (code sets it again to rerun the handler),
// as a user's choice does; SetListIndexSilently moves the selection without
// raising anything, for a list that only shows a choice made elsewhere. An
// editable combo box raises Change when its text is typed or written from
// code. AddItem, RemoveItem and Clear raise nothing.
// Indexes out of range are refused (the call returns false, nothing changes).
#include <QComboBox>
#include <QListWidget>
#include <cstdint>

#include "platform/ui/control.h"

namespace zl::ui {

class ListBox : public QListWidget, public Control {
public:
    explicit ListBox(QWidget* parent = nullptr);

    // Adds at `index` (-1: at the end, or in order when Sorted). False when
    // the index is out of range.
    bool AddItem(const QString& text, int index = -1);
    bool RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    // The text of row `index`; empty out of range.
    QString List(int index) const;
    bool SetList(int index, const QString& text);
    int ListIndex() const { return currentRow(); }
    bool SetListIndex(int index);
    bool SetListIndexSilently(int index);
    // The selected row's text (empty when none).
    QString Text() const;
    int32_t ItemData(int index) const;
    bool SetItemData(int index, int32_t value);
    // Row of the item added last, -1 before any.
    int NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on) { sorted_ = on; }
    int TopIndex() const;
    void SetTopIndex(int index);

private:
    bool quiet_ = false;
    bool sorted_ = false;
    int newIndex_ = -1;
};

class ComboBox : public QComboBox, public Control {
public:
    // Style 0 drop-down with an editable text, 2 drop-down list.
    explicit ComboBox(QWidget* parent = nullptr, int style = 2);

    int Style() const { return style_; }
    void SetStyle(int style);
    bool AddItem(const QString& text, int index = -1);
    bool RemoveItem(int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    bool SetList(int index, const QString& text);
    int ListIndex() const { return currentIndex(); }
    bool SetListIndex(int index);
    bool SetListIndexSilently(int index);
    // The edit text (style 0) or the selected row's text.
    QString Text() const;
    // Style 0: sets the edit text (Change when it differs). Style 2: selects
    // the row with exactly this text (raising Click); false when none has it.
    bool SetText(const QString& text);
    int32_t ItemData(int index) const;
    bool SetItemData(int index, int32_t value);
    int NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on) { sorted_ = on; }

    EventHook Change;

private:
    void Wire();

    int style_ = 2;
    bool quiet_ = false;
    bool sorted_ = false;
    int newIndex_ = -1;
    QString lastText_;
    QWidget* wiredEdit_ = nullptr;
};

}  // namespace zl::ui
