#pragma once
// The note-properties window: never shown, created hidden the first time the
// main window touches it. It owns the chord-type list whose row the main
// window's chord handler reads, and mirrors a few of the main window's labels.
#include "platform/ui/controls.h"

namespace zl {

class Form5 : public ui::Form {
public:
    Form5();

    ui::PictureBox* Pic2 = nullptr;  // background picture
    ui::Label* LblTrk = nullptr;
    ui::Label* LblNote = nullptr;
    ui::Label* LblNoteName = nullptr;
    ui::TextBox* Text5 = nullptr;
    ui::ComboBox* Combo3 = nullptr;

    void Design() override;
    void Form_Load() override;
    void Combo3_Click();

    // What the main window shows here too: the current track's colour (with
    // the text colour that reads on it) and the instrument name in its box.
    void ShowTrackColour(const QColor& back, const QColor& text);
    void ShowInstrumentName(const QString& name);

    // The window has no title bar: a press on its background, its picture or
    // its instrument box drags it, whatever the button.
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Pic2_MouseDown(int Button, int Shift, float X, float Y);
    void Text5_MouseDown(int Button, int Shift, float X, float Y);
};

// The one note-properties window, loaded (hidden) on first touch.
Form5& form5();

}  // namespace zl
