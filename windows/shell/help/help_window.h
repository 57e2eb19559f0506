#pragma once
// The help window: the program's own help pages (compiled into the program)
// in a simple browser with a title strip. ShowHelp opens it for the help set
// its caller names; the pages link to each other.
#include <QString>
#include <QUrl>

#include "platform/ui/controls.h"

class QTextBrowser;

namespace zl {

class HelpWindow : public ui::Form {
public:
    HelpWindow();

    ui::Label* lblTitle = nullptr;      // the title strip: drags the window
    ui::Image* imgTitleClose = nullptr;
    QTextBrowser* Pages = nullptr;

    void Design() override;
    void imgTitleClose_Click();
    void imgTitleClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_MouseUp(int Button, int Shift, float X, float Y);
    void lblTitle_MouseDown(int Button, int Shift, float X, float Y);

    // Shows the help file at `path`, owned by `owner`: the program's help set
    // when the file is named "zembrio.chm" (in any letter case), an existing
    // HTML page as it is. Anything else shows nothing and reports nothing.
    void ShowHelpFile(const QString& path, ui::Form* owner);
    // The tool windows were hidden for the help (HideOpenToolbars): they are
    // shown again when the help closes, or at once when it is not on show.
    void ShowToolbarsWhenClosed();
    void Form_Unload(int& Cancel) override;
    // The path of the last request, shown or not.
    QString HelpFile() const { return helpFile_; }
    // The page on show.
    QUrl ShownPage() const;

private:
    QString helpFile_;
    bool toolbarsHidden_ = false;
};

// The one help window, loaded (hidden) on first touch.
HelpWindow& helpWindow();

// Where the program's help set starts.
QUrl HelpHomePage();

}  // namespace zl
