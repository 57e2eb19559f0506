#include "windows/standins/standins_base.h"

#include "windows/shell/window_frame.h"

namespace zl {

StandInForm::StandInForm(const QString& name, const QString& title) : Form(name), title_(title) {
    TitleLabel = Add<ui::Label>("lblTitle");
    // Pressing the title label drags the whole window.
    TitleLabel->MouseDown = [this](int, int, float, float) { shell::DragWindow(*this); };
    NoteLabel = Add<ui::Label>("lblNote");
    CloseButton = Add<ui::CommandButton>("cmdClose");
    CloseButton->Click = [this] { CloseButton_Click(); };
}

void StandInForm::Design() {
    SetCaption(title_);
    MovePx(200, 200, 260, 96);
    TitleLabel->Move(0, 0, 260, 22);
    TitleLabel->SetCaption(QStringLiteral("  ") + title_);
    TitleLabel->SetFontBold(true);
    TitleLabel->SetBackColor(ui::Rgb(92, 136, 214));
    TitleLabel->SetForeColor(ui::Rgb(255, 255, 255));
    NoteLabel->Move(10, 30, 240, 30);
    NoteLabel->SetWordWrap(true);
    NoteLabel->SetCaption(QStringLiteral("This tool is not available in this version yet."));
    CloseButton->Move(180, 64, 70, 24);
    CloseButton->SetCaption(QStringLiteral("Close"));
}

}  // namespace zl
