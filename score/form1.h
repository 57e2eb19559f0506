#pragma once
// The main window: the composer's hub. It owns the grids and the note panel,
// opens the MIDI output, and lays everything out by fixed offsets from its
// size. Its procedures are public because the tool windows, the player and
// the tutorial call them directly, as if the user had acted.
//
// The handlers of one concern live in a file of their own (life cycle,
// layout, grids, commands ...); this header declares them all.
#include <cstdint>

#include "platform/ui/controls.h"
#include "shell/window_frame.h"

namespace zl {

class Form1 : public ui::Form {
public:
    Form1();

    // ---- controls
    ui::PictureBox* toolbMenu = nullptr;   // menu bar strip
    ui::PictureBox* Picmain = nullptr;     // main panel: grids, rulers, note panel
    ui::PictureBox* Picture1 = nullptr;    // title-area groups, left and right
    ui::PictureBox* Picture2 = nullptr;
    ui::PictureBox* MusicBox = nullptr;    // melodic grid
    ui::PictureBox* Beatbox = nullptr;     // percussion grid, over the grid's top
    ui::PictureBox* SwapScreen = nullptr;  // hidden strip buffer
    ui::PictureBox* BlueBox = nullptr;     // colour sources of the translucent marks
    ui::PictureBox* GreenBox = nullptr;
    ui::PictureBox* RedBox = nullptr;
    ui::PictureBox* Pic2 = nullptr;        // note panel
    ui::PictureBox* Pic2a = nullptr;       // note strip
    ui::PictureBox* Pic3 = nullptr;        // chord strip
    ui::PictureBox* Picture4 = nullptr;
    ui::PictureBox* Picture10 = nullptr;
    ui::PictureBox* PicX = nullptr;        // pitch ruler
    ui::Label* SideBar = nullptr;
    ui::Label* TopBarOverlay = nullptr;
    ui::Shape* Shape2 = nullptr;
    ui::HScrollBar* HScroll1 = nullptr;
    ui::VScrollBar* VScroll1 = nullptr;
    ui::Label* L7 = nullptr;
    ui::ComboBox* Combo2 = nullptr;        // "Midi Drivers"
    ui::ComboBox* Combo1 = nullptr;        // melodic instrument
    ui::ComboBox* Combo5 = nullptr;        // drum sound
    ui::ComboBox* Combo3 = nullptr;        // chord types
    ui::TextBox* Text5 = nullptr;          // instrument name
    ui::Image* imgTitleMaxRestore = nullptr;  // title-bar buttons on Picture2
    ui::Image* imgTitleMaximize = nullptr;    // hidden: the two looks of it
    ui::Image* imgTitleRestore = nullptr;
    ui::Image* imgTitleMinimize = nullptr;
    ui::Image* imgTitleClose = nullptr;
    ui::Image* imgTitleHelp = nullptr;
    ui::Image* Image1 = nullptr;              // stretched title pictures: drag areas
    ui::Image* Image22 = nullptr;
    ui::Label* lblTitle = nullptr;
    ui::ControlArray<ui::Image> Image2{this, "Image2"};    // the modern border pictures
    ui::ControlArray<ui::Image> Winedge{this, "Winedge"};  // border pieces
    ui::ControlArray<ui::Image> Resizer{this, "Resizer"};  // resize handles

    // ---- life cycle, device and layout
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override;
    void Device_Click(int16_t Index);
    void Combo2_Click();
    void Command32_Click();  // stop all sound
    void Command3_Click();   // close
    void Resizer_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Resizer_MouseUp(int Index, int Button, int Shift, float X, float Y);

    // ---- BEGIN command bar, tracks, instruments, chords, sliders
    void TrackSel_Click(int Index);
    void Label8_Click(int Index);
    void Combo1_Click();
    void Combo5_Click();
    void Combo3_Click();
    void LayoutCommandButtons();
    // ---- END command bar, tracks, instruments, chords, sliders

    // ---- BEGIN note panel
    void DrawPitchRuler();
    void DrawNoteStrip();
    void DrawSelectorGrid();
    void DrawChordStrip();
    // ---- END note panel

    // ---- BEGIN clearing
    void ClearAll();
    // ---- END clearing

    // ---- BEGIN grids and live notes
    void DrawNoteArray();
    void DrawBeatArray();
    void DrawMeasureRuler();
    // ---- END grids and live notes

    // ---- BEGIN score files and export
    // ---- END score files and export

private:
    void ReadStartSettings();
    void RestorePlacement();
    void ApplyLayout();
    bool layoutReady_ = false;
    shell::ResizeGesture resize_;
};

// The one main window, loaded on first touch.
Form1& form1();

// Ends the program after the main window unloaded: every loop that pumps
// events sees it and unwinds. Tests replace it so unloading does not quit.
void SetEndProgramHandler(std::function<void()> handler);
void EndProgram();

}  // namespace zl
