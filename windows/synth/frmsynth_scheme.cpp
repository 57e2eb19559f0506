// The keyboard scheme in the letter boxes: the edit switch, the boxes'
// handlers, the keys' tool tips, and the scheme's ".key" files.
#include <QFileInfo>

#include "core/base/file_helpers.h"
#include "core/base/message_box.h"
#include "core/score/shared_state.h"
#include "core/synth/key_scheme_file.h"
#include "platform/files/regular_file.h"
#include "windows/shell/file_dialog.h"
#include "windows/synth/frmsynth.h"

namespace zl {

keyscheme::KeyScheme FrmSynth::Scheme() const {
    keyscheme::KeyScheme scheme;
    for (int i = 0; i < keyscheme::kKeyCount; ++i) {
        if (const ui::TextBox* box = NoteX(i)) scheme[i] = box->Text();
    }
    return scheme;
}

void FrmSynth::ShowScheme(const keyscheme::KeyScheme& scheme) {
    for (int i = 0; i < keyscheme::kKeyCount; ++i) {
        if (ui::TextBox* box = NoteX(i)) box->SetText(keyscheme::BoxText(scheme[i]));
    }
}

void FrmSynth::Check1_Click() {
    const bool on = Check1->Value() == 1;
    // In edit mode the key handlers do nothing, so the key-ups of the keys
    // held now would end nothing: what they sound ends here, as when the
    // keyboard is lost, and the next press of such a key sounds again.
    if (on) EndHeldNotes();
    for (int i = 0; i < keyscheme::kKeyCount; ++i) SetLetterBoxEnabled(i, on);
}

void FrmSynth::CmdEd_Click() { Check1->SetValue(Check1->Value() == 1 ? 0 : 1); }

// A changed scheme starts the repeat guard afresh.
void FrmSynth::NoteX_Change(int) {
    Keys.PressedKeyIndex.clear();
    Keys.HeldKeyIndex.clear();
    Keys.ReleasedKeyIndex.clear();
    Keys.ReleasedKeyMark.clear();
}

// Only an enabled box receives the mouse, so this acts in edit mode: the next
// typed character replaces the box's one.
void FrmSynth::NoteX_MouseMove(int Index, int, int, float, float) {
    ui::TextBox* box = NoteX(Index);
    if (!box) return;
    box->SetSelStart(0);
    box->SetSelLength(static_cast<int>(box->Text().size()));
    box->SetFocus();
}

void FrmSynth::CmdKey_MouseMove(int Index, int, int, float, float) {
    ui::PictureBox* key = CmdKey(Index);
    const ui::TextBox* box = NoteX(Index);
    if (key && box) key->SetToolTipText(box->Text());
}

// ---- scheme files

namespace {
const QString kSchemeFilter = QStringLiteral("Keys(*.key)|*.key");
}  // namespace

void FrmSynth::Command1_Click() {
    clsDialog dialog;
    const QString answer = keyscheme::CleanDialogAnswer(
        dialog.OpenDialog(this, kSchemeFilter, QStringLiteral("Open keyboard scheme"), Shared().OpenFolder));
    if (answer.isEmpty()) return;
    if (files::KindOf(answer) == files::FileKind::Other) {
        // A FIFO or a device: reading it would wait for a writer. Like a
        // missing file it changes nothing, but the user is told why.
        ui::MessageBox(files::NotARegularFileText(answer), ui::kMbOkOnly | ui::kMbExclamation,
                       QLatin1String(ui::kAppTitle));
        return;
    }
    if (!QFileInfo(answer).isFile()) return;
    OpenKeyScheme(answer);
}

void FrmSynth::Command6_Click() {
    clsDialog dialog;
    const QString path = keyscheme::SchemeSaveName(
        dialog.SaveDialog(this, kSchemeFilter, QStringLiteral("Save keyboard scheme"), Shared().SaveFolder,
                          [](const QString& chosen, int) { return keyscheme::SchemeSaveName(chosen); }));
    if (path.isEmpty()) return;
    SaveKeyScheme(path);
}

// An unreadable file empties the boxes and still names itself in Label3.
void FrmSynth::OpenKeyScheme(const QString& path) {
    ShowScheme(keyscheme::ReadSchemeFile(path));
    KeySchemePath = QFileInfo(path).absoluteFilePath();
    Label3->SetCaption(QFileInfo(path).fileName());
}

void FrmSynth::SaveKeyScheme(const QString& path) {
    if (const std::optional<QString> failure = keyscheme::SaveSchemeFile(path, Scheme()))
        ui::MessageBox(QStringLiteral("The keyboard scheme could not be saved to %1:\r\n%2").arg(path, *failure),
                       ui::kMbExclamation, ui::kAppTitle, this);
}

}  // namespace zl
