/*
 * Implements the list box and combo box on Qt's list and combo widgets, adding the header's index
 * checks and event rules. Each widget's own signal (currentRowChanged, activated, textEdited)
 * becomes Click or Change through Fire. Code paths that change rows set quiet_ around the Qt call,
 * so a signal that call emits is dropped. The combo box keeps lastText_, the edit text last
 * reported, so Change fires only when the text really differs.
 */
#include "platform/ui/list_controls.h"

#include <QLineEdit>
#include <QScrollBar>

namespace zl::ui {

namespace {

// Row at which `text` keeps a sorted list in order. The order ignores case,
// so "bass" and "Bassoon" stand together however they were typed.
template <typename List>
int SortedRow(const List& list, const QString& text) {
    // Linear scan past every row that compares less than or equal to `text`, so a new item goes
    // after its equals. Example: rows "a", "B", "c" and text "b": "a" and "B" (equal once case is
    // ignored) are passed, "c" stops the scan, and "b" goes in at row 2.
    int row = 0;
    while (row < list.ListCount() && QString::compare(list.List(row), text, Qt::CaseInsensitive) <= 0) ++row;
    return row;
}

}  // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent), Control(this) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    RelayInput(viewport(), false);
    RelayInput(this, false, false);
    // currentRowChanged fires for changes made from code as well as by the user; quiet_ drops the
    // ones made from code, so only a user's choice raises Click here.
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!quiet_) Fire(Click);
    });
}

bool ListBox::AddItem(const QString& text, int index) {
    if (index < -1 || index > count()) return false;
    // Only -1 is resolved to the sorted row; an explicit index is used as given even in a sorted
    // list.
    if (index == -1) index = sorted_ ? SortedRow(*this, text) : count();
    // Inserting can shift the current row; any currentRowChanged that causes is silenced.
    quiet_ = true;
    insertItem(index, text);
    quiet_ = false;
    newIndex_ = index;
    return true;
}

bool ListBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) return false;
    quiet_ = true;
    // takeItem hands the item back without freeing it, so it is deleted here.
    delete takeItem(index);
    quiet_ = false;
    return true;
}

void ListBox::Clear() {
    quiet_ = true;
    clear();
    quiet_ = false;
    newIndex_ = -1;
}

QString ListBox::List(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

bool ListBox::SetList(int index, const QString& text) {
    QListWidgetItem* it = item(index);
    if (!it) return false;
    it->setText(text);
    return true;
}

bool ListBox::SetListIndex(int index) {
    // The previous row is not compared, so setting the same index again still raises Click.
    if (!SetListIndexSilently(index)) return false;
    Fire(Click);
    return true;
}

bool ListBox::SetListIndexSilently(int index) {
    if (index < -1 || index >= count()) return false;
    quiet_ = true;
    setCurrentRow(index);
    // With no current row, the selection is cleared as well, so no row still shows as chosen.
    if (index == -1) clearSelection();
    quiet_ = false;
    return true;
}

QString ListBox::Text() const { return List(currentRow()); }

int32_t ListBox::ItemData(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

bool ListBox::SetItemData(int index, int32_t value) {
    QListWidgetItem* it = item(index);
    if (!it) return false;
    it->setData(Qt::UserRole, value);
    return true;
}

int ListBox::TopIndex() const {
    // The item at the viewport's top-left point is the first visible row; an empty list or a blank
    // spot there gives 0.
    const QListWidgetItem* it = itemAt(0, 0);
    return it ? row(it) : 0;
}

void ListBox::SetTopIndex(int index) {
    if (QListWidgetItem* it = item(index)) scrollToItem(it, QAbstractItemView::PositionAtTop);
}

ComboBox::ComboBox(QWidget* parent, int style) : QComboBox(parent), Control(this) {
    RelayInput(this, false);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (quiet_) return;
        // Records the chosen row's text, so an edit that only repeats it raises no Change.
        lastText_ = currentText();
        Fire(Click);
    });
    SetStyle(style);
}

// The line edit exists only while the box is editable; wiredEdit_ keeps an edit from being
// connected twice when the style is set again.
void ComboBox::Wire() {
    QLineEdit* edit = lineEdit();
    if (edit && edit != wiredEdit_) {
        wiredEdit_ = edit;
        RelayInput(edit, false);
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& now) {
            if (quiet_ || now == lastText_) return;
            lastText_ = now;
            Fire(Change);
        });
    }
}

void ComboBox::SetStyle(int style) {
    // Any style other than 0 or 2 is ignored.
    if (style != 0 && style != 2) return;
    style_ = style;
    setEditable(style == 0);
    if (style == 0) {
        setInsertPolicy(QComboBox::NoInsert);
        Wire();
    }
}

bool ComboBox::AddItem(const QString& text, int index) {
    if (index < -1 || index > count()) return false;
    if (index == -1) index = sorted_ ? SortedRow(*this, text) : count();
    quiet_ = true;
    // The edit text and current row are saved first: inserting into an empty box makes the new row
    // current and writes its text into the edit part.
    const QString keep = style_ == 0 ? currentText() : QString();
    const int current = currentIndex();
    insertItem(index, text);
    // Adding rows never selects one: ListIndex stays -1 until a row is chosen.
    if (current == -1) setCurrentIndex(-1);
    if (style_ == 0) setEditText(keep);
    quiet_ = false;
    newIndex_ = index;
    return true;
}

bool ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) return false;
    quiet_ = true;
    removeItem(index);
    quiet_ = false;
    return true;
}

void ComboBox::Clear() {
    quiet_ = true;
    clear();
    // The edit part and lastText_ are emptied with the rows, so the next typed text counts as a
    // change.
    if (style_ == 0) clearEditText();
    lastText_.clear();
    quiet_ = false;
    newIndex_ = -1;
}

QString ComboBox::List(int index) const {
    if (index < 0 || index >= count()) return QString();
    return itemText(index);
}

bool ComboBox::SetList(int index, const QString& text) {
    if (index < 0 || index >= count()) return false;
    setItemText(index, text);
    return true;
}

bool ComboBox::SetListIndex(int index) {
    // Saved before the silent set, which overwrites lastText_.
    const QString textBefore = lastText_;
    if (!SetListIndexSilently(index)) return false;
    // Choosing a row puts its text in the edit part, which is a change of
    // the text as well.
    if (style_ == 0 && lastText_ != textBefore) Fire(Change);
    Fire(Click);
    return true;
}

bool ComboBox::SetListIndexSilently(int index) {
    if (index < -1 || index >= count()) return false;
    quiet_ = true;
    setCurrentIndex(index);
    quiet_ = false;
    // The edit part shows the row's text now; a later edit is compared with it.
    if (style_ == 0) lastText_ = currentText();
    return true;
}

QString ComboBox::Text() const { return currentText(); }

bool ComboBox::SetText(const QString& text) {
    if (style_ == 0) {
        if (text == currentText()) return true;
        quiet_ = true;
        setEditText(text);
        quiet_ = false;
        lastText_ = text;
        Fire(Change);
        return true;
    }
    // The whole text must match exactly, case included: "Bass" does not find "bass".
    const int row = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (row < 0) return false;
    return SetListIndex(row);
}

int32_t ComboBox::ItemData(int index) const {
    if (index < 0 || index >= count()) return 0;
    return itemData(index).toInt();
}

bool ComboBox::SetItemData(int index, int32_t value) {
    if (index < 0 || index >= count()) return false;
    setItemData(index, value);
    return true;
}

}  // namespace zl::ui
