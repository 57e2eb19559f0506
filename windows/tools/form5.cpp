/*
 * Builds the note-properties window and hands its chord list to the main window. The constructor
 * creates the controls and binds the chord list's click and the three drag presses. Design sets
 * the starting captions and empties the chord list, and Form_Load fills it from the main window's
 * chord-type table. A chord picked here goes straight to the main window's chord handler, and the
 * two Show methods let the main window copy its track colour and instrument name here.
 */
#include "windows/tools/form5.h"

#include "windows/main/form1.h"
#include "core/score/score_model.h"
#include "windows/shell/window_frame.h"

namespace zl {

Form5::Form5() : Form("Form5") {
    Pic2 = Add<ui::PictureBox>("Pic2");
    Pic2->MouseDown = ui::Bind(this, &Form5::Pic2_MouseDown);
    LblTrk = Add<ui::Label>("LblTrk");
    LblNote = Add<ui::Label>("LblNote");
    LblNoteName = Add<ui::Label>("LblNoteName");
    Text5 = Add<ui::TextBox>("Text5");
    Text5->MouseDown = ui::Bind(this, &Form5::Text5_MouseDown);
    Combo3 = Add<ui::ComboBox>("Combo3");
    Combo3->Click = ui::Bind(this, &Form5::Combo3_Click);
}

void Form5::Design() {
    MovePx(0, 0, 260, 120);
    LblTrk->SetCaption("1");
    LblNote->SetCaption("0");
    LblNoteName->SetCaption("");
    Combo3->Clear();
    Combo3->SetToolTipText("Chord Selector");
    Combo3->Move(8, 80, 150, 21);
}

void Form5::Form_Load() {
    // Pic2 is stretched over the whole client area, so a press almost anywhere on the background
    // reaches one of the drag handlers.
    Pic2->Move(0, 0, ScaleWidth(), ScaleHeight());
    // The rows are the main window's chord-type numbers; selecting row 0 makes
    // the main window take "Single Note" whenever this window is created.
    for (int i = 0; i < static_cast<int>(ChordTypes.size()); ++i) Combo3->AddItem(ChordTypeText(i));
    Combo3->SetListIndex(0);
    // With two arguments only the top-left corner moves, to the screen's centre in twips; no
    // half-size is subtracted as the chooser does.
    Move(ui::ScreenWidthTwips() / 2, ui::ScreenHeightTwips() / 2);
}

void Form5::Combo3_Click() { form1().Combo3_Click(); }

void Form5::ShowTrackColour(const QColor& back, const QColor& text) {
    LblTrk->SetBackColor(back);
    LblTrk->SetForeColor(text);
}

void Form5::ShowInstrumentName(const QString& name) { Text5->SetText(name); }

void Form5::Form_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void Form5::Pic2_MouseDown(int, int, float, float) { shell::DragWindow(*this); }
void Form5::Text5_MouseDown(int, int, float, float) { shell::DragWindow(*this); }

Form5& form5() { return ui::Touch<Form5>(); }

}  // namespace zl
