#pragma once
// The common shape of the stand-ins for tool windows that are not built yet:
// a small window with its name and a Close button, which keeps a log of what
// the rest of the program asked of it. Each real window replaces its
// stand-in under the same class name and members, so its callers stay as
// they are.
#include <QStringList>

#include "platform/ui/controls.h"

namespace zl {

class StandInForm : public ui::Form {
public:
    StandInForm(const QString& name, const QString& title);

    // What was asked of the window, in order ("Form_Load", "Command3_Click" ...).
    QStringList Calls;
    void Note(const QString& call) { Calls << call; }

    void Design() override;

protected:
    ui::Label* TitleLabel = nullptr;
    ui::Label* NoteLabel = nullptr;
    ui::CommandButton* CloseButton = nullptr;
    // The Close button; unloads by default.
    virtual void CloseButton_Click() { Unload(ui::kUnloadFromMenu); }

private:
    QString title_;
};

}  // namespace zl
