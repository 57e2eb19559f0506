/*
 * Shows a message box whose style number picks its buttons, icon and default button, and maps the
 * click back to a result code. When a hook is set, it answers in place of the dialog. The recorder
 * installs a hook that logs each call and replays queued answers, falling back to the default
 * result.
 */
#include "shell/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

#include "platform/clock.h"

namespace zl::ui {
namespace {

MessageBoxHook& hook() {
    static MessageBoxHook h;
    return h;
}

struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;  // in order, with results
};

ButtonSet buttonsOf(int style) {
    using B = QMessageBox;
    // The low three bits choose the button set, and any unknown value gives OK alone.
    switch (style & 7) {
    case kMbOkCancel: return {{{B::Ok, kMbResultOk}, {B::Cancel, kMbResultCancel}}};
    case kMbAbortRetryIgnore:
        return {{{B::Abort, kMbResultAbort}, {B::Retry, kMbResultRetry}, {B::Ignore, kMbResultIgnore}}};
    case kMbYesNoCancel: return {{{B::Yes, kMbResultYes}, {B::No, kMbResultNo}, {B::Cancel, kMbResultCancel}}};
    case kMbYesNo: return {{{B::Yes, kMbResultYes}, {B::No, kMbResultNo}}};
    case kMbRetryCancel: return {{{B::Retry, kMbResultRetry}, {B::Cancel, kMbResultCancel}}};
    default: return {{{B::Ok, kMbResultOk}}};
    }
}

// The default-button flags pick the second or third button. A choice past the end of the set, such
// as button 3 on OK/Cancel, falls back to the first button.
std::size_t defaultIndex(int style, std::size_t count) {
    std::size_t i = 0;
    if (style & kMbDefaultButton3) i = 2;
    else if (style & kMbDefaultButton2) i = 1;
    return i < count ? i : 0;
}

QMessageBox::Icon iconOf(int style) {
    // Bits 0x70 choose the icon, and any value other than the four listed gives none.
    switch (style & 0x70) {
    case kMbCritical: return QMessageBox::Critical;
    case kMbQuestion: return QMessageBox::Question;
    case kMbExclamation: return QMessageBox::Warning;
    case kMbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int DefaultResult(int style) {
    const ButtonSet set = buttonsOf(style);
    return set.buttons[defaultIndex(style, set.buttons.size())].second;
}

void SetMessageBoxHook(MessageBoxHook h) { hook() = std::move(h); }

int MessageBox(const QString& text, int style, const QString& title, QWidget* owner) {
    const QString shownTitle = title.isEmpty() ? QString::fromLatin1(kAppTitle) : title;
    // A set hook answers every call, even while the program is quitting, and it receives the title
    // already defaulted.
    if (hook()) return hook()(MessageBoxCall{text, style, shownTitle});
    // Nobody can answer while the program is going down or has no windows.
    if (clock::Quitting() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return DefaultResult(style);

    QMessageBox box(iconOf(style), shownTitle, text, QMessageBox::NoButton, owner);
    const ButtonSet set = buttonsOf(style);
    for (const auto& [button, result] : set.buttons) box.addButton(button);
    box.setDefaultButton(set.buttons[defaultIndex(style, set.buttons.size())].first);
    const int clicked = box.exec();
    // exec returns the standard button that was clicked, which is matched back to its result.
    for (const auto& [button, result] : set.buttons)
        if (clicked == button) return result;
    // Closed without a button: Cancel when the box has one, else its only button.
    for (const auto& [button, result] : set.buttons)
        if (result == kMbResultCancel) return result;
    return set.buttons.size() == 1 ? set.buttons.front().second : DefaultResult(style);
}

ScopedMessageBoxRecorder::ScopedMessageBoxRecorder() {
    // Queued answers are consumed in order; once they run out, each call gets the box's default
    // result.
    SetMessageBoxHook([this](const MessageBoxCall& call) {
        calls_.push_back(call);
        if (answers_.empty()) return DefaultResult(call.style);
        const int result = answers_.front();
        answers_.pop_front();
        return result;
    });
}

// Clears the hook outright, including any hook set after this recorder.
ScopedMessageBoxRecorder::~ScopedMessageBoxRecorder() { SetMessageBoxHook(nullptr); }

}  // namespace zl::ui
