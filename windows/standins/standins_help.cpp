/*
 * Logs each help request with its path, keeps the path for HelpFile, swaps in the help note and
 * shows the window modeless over its owner.
 */
#include "windows/standins/standins_help.h"

namespace zl {

HelpWindow::HelpWindow() : StandInForm("Help", "Help") {}

void HelpWindow::ShowHelpFile(const QString& path, ui::Form* owner) {
    Note(QStringLiteral("ShowHelpFile ") + path);
    helpFile_ = path;
    NoteLabel->SetCaption(QStringLiteral("The help pages are not available in this version yet."));
    Show(ui::kModeless, owner);
}

HelpWindow& helpWindow() { return ui::Touch<HelpWindow>(); }

}  // namespace zl
