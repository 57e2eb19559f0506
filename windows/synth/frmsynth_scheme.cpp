// The keyboard scheme in the letter boxes: the edit switch, the boxes'
// handlers and the keys' tool tips.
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

}  // namespace zl
