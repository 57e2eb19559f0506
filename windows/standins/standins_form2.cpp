#include "windows/standins/standins_form2.h"

#include "platform/settings_store.h"
#include "windows/main/form1.h"
#include "core/score/shared_state.h"

namespace zl {
namespace {

constexpr int kFirstEditButton = 12;
constexpr int kLastEditButton = 17;
const char* const kEditCaptions[] = {"Copy", "Cut", "Paste", "Paste ins", "Insert", "Duplicate"};

}  // namespace

Form2::Form2() : StandInForm("Form2", "Editing Toolbar") {
    Text1 = Add<ui::TextBox>("Text1");
    for (int i = kFirstEditButton; i <= kLastEditButton; ++i)
        AddTo(Cmd2, i, this)->Click = ui::BindIndex(this, &Form2::Cmd2_Click, i);
}

void Form2::Design() {
    StandInForm::Design();
    MovePx(200, 200, 380, 126);
    TitleLabel->SetWidth(380);
    NoteLabel->SetCaption(QStringLiteral("Only the editing commands are available in this version."));
    NoteLabel->SetWidth(360);
    Cmd2.ForEach([](int i, ui::CommandButton& b) {
        b.Move(10 + 60 * (i - kFirstEditButton), 62, 58, 24);
        b.SetCaption(QString::fromLatin1(kEditCaptions[i - kFirstEditButton]));
    });
    Text1->Move(10, 94, 50, 24);
    Text1->SetToolTipText(QStringLiteral("Insert # of spaces"));
    CloseButton->Move(300, 94, 70, 24);
}

void Form2::Form_Load() {
    Note("Form_Load");
    Shared().ToolWindowFlags.EditingToolbarOpen = -1;
    Text1->SetText(settings::GetSetting(QStringLiteral("Spaces"), QStringLiteral("1")));
}

void Form2::Cmd2_Click(int Index) {
    Note(QStringLiteral("Cmd2_Click %1").arg(Index));
    Form1& main = form1();
    switch (Index) {
        case 12: main.copyIt(); break;
        case 13: main.CutBut_Click(); break;
        case 14: main.PasteBut_Click(); break;
        case 15: main.PasteIntoBut_Click(); break;
        case 16: main.InsertColumnBut_Click(); break;
        case 17: main.CopyNotes(0, 12); break;
        default: break;
    }
}

void Form2::Form_QueryUnload(int& /*Cancel*/, int UnloadMode) {
    Note("Form_QueryUnload");
    // Leaving the toolbar leaves its edit modes too; when the whole program
    // closes there is no mode left to reset (and no window to wake again).
    if (UnloadMode == ui::kUnloadAppClosing) return;
    if (Form1* main = ui::Peek<Form1>(); main && main->Loaded()) main->FunctionBut_Click(0);
}

void Form2::Form_Unload(int& /*Cancel*/) {
    Note("Form_Unload");
    Shared().ToolWindowFlags.EditingToolbarOpen = 0;
}

Form2& form2() { return ui::Touch<Form2>(); }

}  // namespace zl
