#pragma once
// A text box, single-line or multi-line. Writing a different text from code
// raises Change exactly as typing does; handlers may therefore keep values
// in step with the box from either side. A multi-line box reads its line
// breaks as CR LF (and takes CR LF or LF).
#include <QWidget>

#include "platform/ui/control.h"

class QLineEdit;
class QPlainTextEdit;

namespace zl::ui {

class TextBox : public QWidget, public Control {
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    bool MultiLine() const { return multi_ != nullptr; }
    // Rebuilds the editor; the text is kept.
    void SetMultiLine(bool on);
    bool Locked() const { return locked_; }
    void SetLocked(bool on);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int n);
    // 0 left, 1 right, 2 centre.
    void SetAlignment(int alignment);
    // Selection: start (0-based) and length; setting the start empties it.
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    // Appends text at the end (the log windows add lines this way); raises
    // Change once.
    void AppendText(const QString& text);

    void SetBackColor(const QColor& c) override;
    void SetForeColor(const QColor& c) override;
    void SetEnabled(bool enabled) override;

    EventHook Change;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildEditor(bool multi, const QString& text);
    QWidget* Editor() const;
    void UserEdited();

    QLineEdit* single_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    QString last_;
    bool locked_ = false;
    int maxLength_ = 0;
    int alignment_ = 0;
    int selectionAnchor_ = 0;
    bool settingText_ = false;
};

}  // namespace zl::ui
