#pragma once
// The Editing toolbar: a small floating window that repeats the main
// window's file, transport and editing commands as seventeen picture
// buttons, and holds the numbers two editing commands read: the columns to
// insert ("Spaces", Text1) and the duplication's "Notes", "Repeat" and
// "Beats" (Text3, Text4, Text5). It edits nothing itself: every button calls
// the main window or flips a shared run flag.
//
// Other windows address its controls directly: the grid reads Text1, the
// tutorial writes the boxes and Check3 and presses buttons through
// Cmd2_Click, the recorder writes chkgraphics. Writing a control's value
// runs the same handler a user's change runs.
//
// The toolbar opens in the drawing state: buttons 12 to 17, the duplication
// panel and "Spaces" cannot be used from the toolbar until button 11
// switches to selecting.
#include <memory>

#include "core/score/setup_toolbar.h"
#include "platform/ui/controls.h"
#include "windows/shell/window_places.h"

namespace zl {

class Form2 : public ui::Form {
public:
    Form2();

    // The window's size as designed, in pixels.
    static constexpr int kDesignWidth = 420;
    static constexpr int kDesignHeight = 164;
    // Where the toolbar opens on a screen of this size (twips) when no
    // position is stored.
    static WindowBox DefaultPlace(double screenWidth, double screenHeight);

    // ---- title strip and frame
    ui::Image* Image1 = nullptr;         // the title strip: drag area
    ui::Image* imgTitleClose = nullptr;  // unloads the toolbar
    // ---- the two button panels: file and transport (1..11), editing (12..17)
    ui::PictureBox* ToolbCompose = nullptr;
    ui::PictureBox* toolbEdit = nullptr;
    ui::ControlArray<ui::CommandButton> Cmd2{this, "Cmd2"};  // hidden at rest
    ui::ControlArray<ui::Image> ImgPic{this, "ImgPic"};      // always shown
    ui::CheckBox* Check3 = nullptr;  // 1: edit the current track only
    ui::Label* Label4 = nullptr;     // "Spaces"
    ui::TextBox* Text1 = nullptr;    // the columns the insert command opens
    // ---- the duplication panel
    ui::Frame* Frame1 = nullptr;
    ui::Label* Label1 = nullptr;  // "Notes"
    ui::Label* Label2 = nullptr;  // "Repeat"
    ui::Label* Label3 = nullptr;  // "Beats"
    ui::TextBox* Text3 = nullptr;  // "Notes"  -> DuplicateTotal
    ui::TextBox* Text4 = nullptr;  // "Repeat" -> DuplicateCycle
    ui::TextBox* Text5 = nullptr;  // "Beats"  -> DuplicatePlayable
    ui::VScrollBar* VScroll2 = nullptr;  // spinner of "Notes"
    ui::VScrollBar* VScroll4 = nullptr;  // spinner of "Repeat"
    ui::VScrollBar* VScroll3 = nullptr;  // spinner of "Beats"
    ui::CheckBox* Check2 = nullptr;  // "Melody"
    ui::CheckBox* Check1 = nullptr;  // "Percussion"
    // ---- kept outside the visible part of the window
    ui::CheckBox* chkgraphics = nullptr;  // sets ShowPlayPosition
    ui::CheckBox* loopcheck = nullptr;    // sets LoopPlayback

    // 1 in the drawing state of button 11, 0 in the selecting state.
    int16_t DrawMode = 1;

    // ---- life cycle
    void Design() override;
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;

    // ---- commands and hover look
    // Runs button Index's command (1..17); any other index does nothing.
    void Cmd2_Click(int Index);
    void Cmd2_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgPic_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgPic_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgPic_MouseUp(int Index, int Button, int Shift, float X, float Y);
    // Hides all seventeen buttons.
    void ResetAllButtonHover();

    // ---- value boxes and switches
    void Text3_Change();
    void Text4_Change();
    void Text5_Change();
    void VScroll2_Change();
    void VScroll4_Change();
    void VScroll3_Change();
    void Check3_Click();
    void chkgraphics_Click();
    void loopcheck_Click();

    // ---- frame handlers
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void Image1_MouseDown(int Button, int Shift, float X, float Y);
    void ToolbCompose_MouseDown(int Button, int Shift, float X, float Y);
    void toolbEdit_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_Click();
    void imgTitleClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_MouseUp(int Button, int Shift, float X, float Y);

private:
    void CreateButtons();
    void CreateValueBoxes();
    void DesignButtons();
    void DesignValueBoxes();
    void ShowDrawingState();
    void ShowSelectingState();
    void SetEditControlsEnabled(bool enabled, const QColor& boxColour);
    void ToggleDrawMode();
    void BeatsRule(ui::TextBox* changed, int16_t& value);
    std::unique_ptr<ui::PictureCommandBar> commandBar_;
    // Set while Design puts the controls back: design values run no handler.
    bool designing_ = false;
};

// The one Editing toolbar, loaded (hidden) on first touch.
Form2& form2();

}  // namespace zl
