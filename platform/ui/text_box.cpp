/*
 * Wraps either a QLineEdit or a QPlainTextEdit, exactly one of which exists at a time; BuildEditor
 * swaps them and keeps the text, and each accessor branches on which one is present. User edits
 * reach UserEdited and code writes go through SetText; both raise Change only when the text
 * differs from last_, and settingText_ mutes the editor's signals during code writes.
 */
#include "platform/ui/text_box.h"

#include "platform/ui/readable_text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>

namespace zl::ui {

TextBox::TextBox(QWidget* parent) : QWidget(parent), Control(this) { BuildEditor(false, QString()); }

QWidget* TextBox::Editor() const {
    if (multi_) return multi_;
    return single_;
}

void TextBox::BuildEditor(bool multi, const QString& text) {
    // The old editor hides at once and is deleted on return to the event loop, not during this
    // call.
    if (QWidget* old = Editor()) {
        old->hide();
        old->deleteLater();
    }
    single_ = nullptr;
    multi_ = nullptr;
    settingText_ = true;
    if (multi) {
        multi_ = new QPlainTextEdit(this);
        multi_->setPlainText(text);
        multi_->setReadOnly(locked_);
        // textChanged also fires for text set from code, which settingText_ filters out; the line
        // editor uses textEdited, which fires for user edits only.
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] { UserEdited(); });
        RelayInput(multi_->viewport(), true);
        RelayInput(multi_, false, false);
    } else {
        single_ = new QLineEdit(this);
        single_->setText(text);
        single_->setReadOnly(locked_);
        // Only the single-line editor enforces its own limit; SetText truncates for both kinds.
        if (maxLength_ > 0) single_->setMaxLength(maxLength_);
        connect(single_, &QLineEdit::textEdited, this, [this] { UserEdited(); });
        RelayInput(single_, true);
    }
    settingText_ = false;
    last_ = text;
    Editor()->setGeometry(rect());
    Editor()->show();
    // Focus given to the box passes on to the current editor.
    setFocusProxy(Editor());
    SetAlignment(alignment_);
}

void TextBox::UserEdited() {
    if (settingText_) return;
    const QString now = Text();
    // An edit that leaves the text as it was, such as replacing a selection with the same
    // characters, raises nothing.
    if (now == last_) return;
    last_ = now;
    Fire(Change);
}

// A multi-line box holds its line breaks as CR LF, whatever the editor keeps
// inside: logs written into one are read back exactly as written.
QString TextBox::Text() const {
    if (!multi_) return single_->text();
    // Example: an editor holding "a", LF, "b" reads as "a", CR LF, "b".
    return multi_->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void TextBox::SetText(const QString& text) {
    QString value = text;
    // Truncation happens before the comparison, so an over-long text whose first MaxLength
    // characters match the box counts as no change.
    if (maxLength_ > 0 && value.size() > maxLength_) value.truncate(maxLength_);
    if (value == Text()) return;
    settingText_ = true;
    if (multi_)
        multi_->setPlainText(QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    else
        single_->setText(value);
    settingText_ = false;
    last_ = value;
    Fire(Change);
}

void TextBox::AppendText(const QString& text) {
    if (text.isEmpty()) return;
    SetText(Text() + text);
    // Scrolling to the bottom keeps the newest appended text in view.
    if (multi_) multi_->verticalScrollBar()->setValue(multi_->verticalScrollBar()->maximum());
}

void TextBox::SetMultiLine(bool on) {
    if (on == MultiLine()) return;
    BuildEditor(on, Text());
}

void TextBox::SetLocked(bool on) {
    locked_ = on;
    if (multi_) multi_->setReadOnly(on);
    if (single_) single_->setReadOnly(on);
}

void TextBox::SetMaxLength(int n) {
    maxLength_ = std::max(0, n);
    // A limit of 0 lifts the limit: the line editor is given 32767.
    if (single_) single_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TextBox::SetAlignment(int alignment) {
    if (alignment < 0 || alignment > 2) return;
    alignment_ = alignment;
    // Indexed by the alignment number; only the single-line editor is aligned.
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    if (single_) single_->setAlignment(kAlign[alignment] | Qt::AlignVCenter);
}

int TextBox::SelStart() const {
    // With no selection, the start is the cursor position.
    if (single_) return single_->hasSelectedText() ? single_->selectionStart() : single_->cursorPosition();
    return multi_->textCursor().selectionStart();
}

void TextBox::SetSelStart(int start) {
    start = std::clamp(start, 0, static_cast<int>(Text().size()));
    selectionAnchor_ = start;
    if (single_) {
        single_->setCursorPosition(start);
        single_->deselect();
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        multi_->setTextCursor(c);
    }
}

int TextBox::SelLength() const {
    if (single_) return static_cast<int>(single_->selectedText().size());
    const QTextCursor c = multi_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextBox::SetSelLength(int length) {
    const int start = SelStart();
    // The length is cut to what remains after the start: a 5-character text with start 3 and
    // length 10 selects 2.
    length = std::clamp(length, 0, static_cast<int>(Text().size()) - start);
    if (single_) {
        single_->setSelection(start, length);
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

QString TextBox::SelText() const {
    if (single_) return single_->selectedText();
    return multi_->textCursor().selectedText();
}

void TextBox::SetBackColor(const QColor& c) {
    QPalette pal = Editor()->palette();
    pal.setColor(QPalette::Base, c);
    // Disabled text is chosen again against the new background so it stays readable.
    MakeDisabledTextReadable(pal);
    Editor()->setPalette(pal);
    Control::SetBackColor(c);
}

void TextBox::SetForeColor(const QColor& c) {
    QPalette pal = Editor()->palette();
    pal.setColor(QPalette::Text, c);
    MakeDisabledTextReadable(pal);
    Editor()->setPalette(pal);
    Control::SetForeColor(c);
}

void TextBox::SetEnabled(bool enabled) { Control::SetEnabled(enabled); }

void TextBox::resizeEvent(QResizeEvent*) {
    if (QWidget* e = Editor()) e->setGeometry(rect());
}

}  // namespace zl::ui
