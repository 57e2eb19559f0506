/*
 * Presents MessageBox calls as a QMessageBox. The style's low three bits choose the button set,
 * and bits 0x70 choose the icon. The button whose result equals DefaultResult becomes the default.
 * The clicked button is mapped back to its result. A box closed without a button gives Cancel when
 * it has one, otherwise its single button's result or the default result. InstallMessageBoxDialog
 * registers Show as the presenter.
 */
#include "windows/shell/message_box_dialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <utility>
#include <vector>

#include "core/base/message_box.h"
#include "platform/ui/form.h"

namespace zl::ui {
namespace {

using Buttons = std::vector<std::pair<QMessageBox::StandardButton, int>>;  // in order, with results

Buttons buttonsOf(int style) {
    using B = QMessageBox;
    // A low-bit value not listed here gives a lone OK button.
    switch (style & 7) {
    case kMbOkCancel: return {{B::Ok, kMbResultOk}, {B::Cancel, kMbResultCancel}};
    case kMbAbortRetryIgnore:
        return {{B::Abort, kMbResultAbort}, {B::Retry, kMbResultRetry}, {B::Ignore, kMbResultIgnore}};
    case kMbYesNoCancel: return {{B::Yes, kMbResultYes}, {B::No, kMbResultNo}, {B::Cancel, kMbResultCancel}};
    case kMbYesNo: return {{B::Yes, kMbResultYes}, {B::No, kMbResultNo}};
    case kMbRetryCancel: return {{B::Retry, kMbResultRetry}, {B::Cancel, kMbResultCancel}};
    default: return {{B::Ok, kMbResultOk}};
    }
}

QMessageBox::Icon iconOf(int style) {
    // Bits outside 0x70 are ignored, and an icon value not listed shows no icon.
    switch (style & 0x70) {
    case kMbCritical: return QMessageBox::Critical;
    case kMbQuestion: return QMessageBox::Question;
    case kMbExclamation: return QMessageBox::Warning;
    case kMbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int Show(const MessageBoxCall& call, QObject* owner) {
    // A process without windows (a command-line tool) cannot show a box.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return DefaultResult(call.style);
    QMessageBox box(iconOf(call.style), call.title, call.text, QMessageBox::NoButton,
                    qobject_cast<QWidget*>(owner));
    const Buttons buttons = buttonsOf(call.style);
    const int wanted = DefaultResult(call.style);
    // Buttons are added in table order. When no button gives the default result, the default is
    // left to QMessageBox.
    for (const auto& [button, result] : buttons) {
        box.addButton(button);
        if (result == wanted) box.setDefaultButton(button);
    }
    // Closing the box activates the window it was opened from.
    const ModalReturn back(owner);
    // exec returns the clicked standard button's value, which the next loop matches back to a
    // program result.
    const int clicked = box.exec();
    for (const auto& [button, result] : buttons)
        if (clicked == button) return result;
    // Closed without a button: Cancel when the box has one, else its only button.
    for (const auto& [button, result] : buttons)
        if (result == kMbResultCancel) return result;
    // With Yes/No or Abort/Retry/Ignore there is no Cancel, so closing such a box gives
    // DefaultResult of the style.
    return buttons.size() == 1 ? buttons.front().second : wanted;
}

}  // namespace

void InstallMessageBoxDialog() { SetMessageBoxPresenter(Show); }

}  // namespace zl::ui
