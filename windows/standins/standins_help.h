#pragma once
// Stand-in for the help window, until the program's own help pages are
// built: it shows which help file was asked for. Calls are logged.
#include "windows/standins/standins_base.h"

namespace zl {

class HelpWindow : public StandInForm {
public:
    HelpWindow();
    void Form_Load() override { Note("Form_Load"); }
    // Shows the window for the help file at `path`, owned by `owner`.
    void ShowHelpFile(const QString& path, ui::Form* owner);
    QString HelpFile() const { return helpFile_; }

private:
    QString helpFile_;
};

// The one help window, loaded (hidden) on first touch.
HelpWindow& helpWindow();

}  // namespace zl
