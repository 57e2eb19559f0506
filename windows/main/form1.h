#pragma once
// The main window: the composer's hub. It owns the grids and the note panel,
// opens the MIDI output, and lays everything out by fixed offsets from its
// size. Its procedures are public because the tool windows, the player and
// the tutorial call them directly, as if the user had acted.
//
// The handlers of one concern live in a file of their own (life cycle,
// layout, grids, commands ...); this header declares them all.
#include <cstdint>

#include "core/playback/player.h"
#include "core/score/setup_toolbar.h"
#include "platform/ui/controls.h"
#include "windows/shell/window_places.h"
#include "windows/shell/window_frame.h"

namespace zl {

class Form1 : public ui::Form {
public:
    Form1();

    // Where the window opens when no place is stored (twips): its left and
    // top; it is 200 narrower and 400 lower than the screen.
    static constexpr float kFirstStartLeft = 100, kFirstStartTop = 200;
    static WindowBox FirstStartPlace(double screenWidth, double screenHeight);
    // The box of the command bar strip at that place on a screen of this
    // size (twips), with the modern border look.
    static WindowBox FirstStartCommandBar(double screenWidth, double screenHeight);
    // The least height (pixels) at which the window shows what it is for:
    // a few rows of its grid between the percussion grid and the note
    // selector, all at their designed heights.
    static int LeastHeightShowingGridPx();
    static constexpr int kMenuStripHeightPx = 62, kHScrollHeightPx = 17, kNoteSelectorHeightPx = 40,
                         kBeatboxHeightPx = 60;
    static constexpr int kGridRowsShownPx = 24;  // two rows and more at the usual row height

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

    // ---- title bar, frame and background (windows/main/form1_frame_handlers.cpp)
    // Connects them (constructor).
    void CreateFrameHandlers();
    void imgTitleClose_Click();
    void imgTitleHelp_Click();
    void imgTitleMinimize_Click();
    void imgTitleMaxRestore_Click();
    void imgTitleRestore_Click();
    // The pressed look of the four title images.
    void imgTitleClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_MouseUp(int Button, int Shift, float X, float Y);
    void imgTitleHelp_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleHelp_MouseUp(int Button, int Shift, float X, float Y);
    void imgTitleMinimize_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleMinimize_MouseUp(int Button, int Shift, float X, float Y);
    void imgTitleMaxRestore_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleMaxRestore_MouseUp(int Button, int Shift, float X, float Y);
    // Drag areas; the background also pops the main menu up on a right click.
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Image1_MouseDown(int Button, int Shift, float X, float Y);
    void Image22_MouseDown(int Button, int Shift, float X, float Y);
    void lblTitle_MouseDown(int Button, int Shift, float X, float Y);
    void Winedge_MouseDown(int Index, int Button, int Shift, float X, float Y);
    // Right click: the main menu, no drag.
    void Picmain_MouseDown(int Button, int Shift, float X, float Y);
    void toolbMenu_MouseDown(int Button, int Shift, float X, float Y);
    void TopBarOverlay_MouseDown(int Button, int Shift, float X, float Y);
    // Moving over the surroundings of the command bar ends its hover look.
    void Image1_MouseMove(int Button, int Shift, float X, float Y);
    void lblTitle_MouseMove(int Button, int Shift, float X, float Y);
    void Winedge_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void toolbMenu_MouseMove(int Button, int Shift, float X, float Y);
    void TopBarOverlay_MouseMove(int Button, int Shift, float X, float Y);
    // Loads the menu window, pops its main menu up and unloads it again.
    void ShowMainPopupMenu();

    // ---- command bar, tracks, instruments, chords, sliders
    // Command bar (score/form1_commands.cpp): hidden raised buttons Cmd2(1..15)
    // over always-visible icons ImgPic(0..15), in three strips inside
    // toolbMenu: Picture11 (the main strip, disabled while a song plays),
    // Picture5 (stop, stop all sound) and Picture8 (exit).
    ui::PictureBox* Picture11 = nullptr;
    ui::PictureBox* Picture5 = nullptr;
    ui::PictureBox* Picture8 = nullptr;
    ui::ControlArray<ui::CommandButton> Cmd2{this, "Cmd2"};
    ui::ControlArray<ui::Image> ImgPic{this, "ImgPic"};
    ui::Image* Image5 = nullptr;   // hidden: the pictures of right-click modes 0, 1, 2
    ui::Image* Image6 = nullptr;
    ui::Image* Image11 = nullptr;
    // Option controls.
    ui::CheckBox* Check1 = nullptr;   // "Effects": the per-note controls
    ui::CheckBox* Check2 = nullptr;   // percussion grid switch
    ui::CheckBox* Check4 = nullptr;   // "Test"
    ui::ControlArray<ui::OptionButton> FunctionBut{this, "FunctionBut"};  // edit modes 0..2
    ui::CommandButton* CmdInst = nullptr;
    ui::CommandButton* CmdUndo = nullptr;
    ui::CommandButton* C22 = nullptr;      // invisible: the note-properties window
    ui::CommandButton* Cmdstop = nullptr;  // "Command24": shown, does nothing
    // Tracks and chord type (score/form1_tracks.cpp).
    ui::ControlArray<ui::Label> Label8{this, "Label8"};  // 0..8 and 10..12
    ui::Label* LblTrk = nullptr;   // the current track
    ui::Label* LblNote = nullptr;  // column + 1 of the note chosen in the note strip
    ui::Label* Label7 = nullptr;   // the chord type's notes
    // Sliders (score/form1_sliders.cpp): track label, knob, caption.
    ui::PictureBox* Picture7 = nullptr;  // the note-volume slider's panel
    ui::PictureBox* Picture9 = nullptr;  // the effect sliders' panel
    ui::Label* lblVolume = nullptr;
    ui::Shape* lblVolumePtr = nullptr;
    ui::Label* vol3 = nullptr;
    ui::Label* LblMod = nullptr;
    ui::Shape* lblModPtr = nullptr;
    ui::Label* T1 = nullptr;
    ui::Label* LblPan = nullptr;
    ui::Shape* LblPanPtr = nullptr;
    ui::Label* T2 = nullptr;
    ui::Label* LblReverb = nullptr;
    ui::Shape* LblReverbPtr = nullptr;
    ui::Label* T3 = nullptr;
    ui::Label* LblChorus = nullptr;
    ui::Shape* LblChorusPtr = nullptr;
    ui::Label* T4 = nullptr;

    // Creates the controls above and connects their handlers (constructor);
    // their design state (Design).
    void CreateCommandControls();
    void DesignCommandControls();

    void Cmd2_Click(int Index);
    void Cmd2_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Cmd2_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Cmd2_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgPic_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgPic_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgPic_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ResetButtonHover(int Index);
    void ResetAllButtonHover();
    void Picture5_MouseMove(int Button, int Shift, float X, float Y);
    void Picture8_MouseMove(int Button, int Shift, float X, float Y);
    void Picture11_MouseMove(int Button, int Shift, float X, float Y);
    void Picture11_MouseDown(int Button, int Shift, float X, float Y);
    void LayoutCommandButtons();
    void Check3_Click();
    void FunctionBut_Click(int Index);
    void Cmdhelp_Click();
    void DisableControls();
    void EnableControls();
    void Check1_Click();
    void Check2_Click();
    void Check4_Click();
    void C22_Click();
    void CmdInst_Click();
    void cmdStop_Click();
    void CmdUndo_Click();

    void TrackSel_Click(int Index);
    void Label8_Click(int Index);
    void Label8_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Combo1_Click();
    void Combo5_Click();
    void Combo3_Click();
    void Text5_DblClick();

    void lblVolume_MouseDown(int Button, int Shift, float X, float Y);
    void lblVolume_MouseMove(int Button, int Shift, float X, float Y);
    void lblVolume_MouseUp(int Button, int Shift, float X, float Y);
    void LblMod_MouseDown(int Button, int Shift, float X, float Y);
    void LblMod_MouseMove(int Button, int Shift, float X, float Y);
    void LblMod_MouseUp(int Button, int Shift, float X, float Y);
    void LblPan_MouseDown(int Button, int Shift, float X, float Y);
    void LblPan_MouseMove(int Button, int Shift, float X, float Y);
    void LblPan_MouseUp(int Button, int Shift, float X, float Y);
    void LblReverb_MouseDown(int Button, int Shift, float X, float Y);
    void LblReverb_MouseMove(int Button, int Shift, float X, float Y);
    void LblReverb_MouseUp(int Button, int Shift, float X, float Y);
    void LblChorus_MouseDown(int Button, int Shift, float X, float Y);
    void LblChorus_MouseMove(int Button, int Shift, float X, float Y);
    void LblChorus_MouseUp(int Button, int Shift, float X, float Y);
    void vol3_Change();
    void ResetAll();

private:
    std::unique_ptr<ui::PictureCommandBar> commandBar_;
    std::unique_ptr<ui::LabelSlider> volumeSlider_;
    std::unique_ptr<ui::LabelSlider> modSlider_;
    std::unique_ptr<ui::LabelSlider> panSlider_;
    std::unique_ptr<ui::LabelSlider> reverbSlider_;
    std::unique_ptr<ui::LabelSlider> chorusSlider_;
    void CreateSliders();
    void DesignSliders();

public:

    // ---- note panel
    // Drawing (main/form1_note_panel_draw.cpp). The pitch ruler also sets
    // SharpRowFlags and StaffRowY, which the melodic grid draws from.
    void DrawPitchRuler();
    void DrawNoteStrip();
    void DrawSelectorGrid();
    void DrawChordStrip();
    // A chord box of the Setup toolbar for the current track: every cell of
    // the chord strip filled, in the track's colour when the box is ticked
    // and black when it is cleared.
    void FillChordStrip(const QColor& colour);
    // What the note strip shows of one column (main/form1_note_panel_controls.cpp):
    // Picture4 holds the captions, Picture10 the controller bars S1..S4 with
    // their numbers L1a..L4a.
    ui::Label* Label5 = nullptr;       // LblNote, "-" and the note name
    ui::Label* LblNoteName = nullptr;
    ui::Label* LblVol = nullptr;       // the note's velocity
    ui::Label* LblInst = nullptr;      // the note's instrument
    ui::Shape* S1 = nullptr;           // modulation, pan, reverb, chorus
    ui::Shape* S2 = nullptr;
    ui::Shape* S3 = nullptr;
    ui::Shape* S4 = nullptr;
    ui::Label* L1a = nullptr;
    ui::Label* L2a = nullptr;
    ui::Label* L3a = nullptr;
    ui::Label* L4a = nullptr;
    void CreateNotePanelControls();
    void DesignNotePanelControls();
    // Editing (main/form1_note_panel_edit.cpp): the note strip shows (left
    // button) or writes (right button) one column's properties; the chord
    // strip paints (left) or erases (right) chord marks; a release on either
    // spreads the marks over held notes and redraws.
    void Pic2a_MouseDown(int Button, int Shift, float X, float Y);
    void Pic2a_MouseMove(int Button, int Shift, float X, float Y);
    void Pic2a_MouseUp(int Button, int Shift, float X, float Y);
    void Pic3_MouseDown(int Button, int Shift, float X, float Y);
    void Pic3_MouseMove(int Button, int Shift, float X, float Y);
    void Pic3_MouseUp(int Button, int Shift, float X, float Y);
    void Pic3_LostFocus();

    // ---- clearing
    void ClearAll();
    void ClearEffects();
    void ClearPolies();
    void Command9_Click();  // the selection and the track take the track's default instrument

    // ---- clip and column operations (form1_clipboard.cpp): the selected
    // columns, or those at InsertPosition, of the current track in one-track
    // mode (CopyonlyOneTrack -1), else of every shown track. All but
    // CopySelectedArea redraw both grids.
    void copyIt();
    void CopySelectedArea();
    void CutBut_Click();
    void PasteBut_Click();            // overwrite at InsertPosition
    void PasteIntoBut_Click();        // open ClipLength + 1 columns, then paste
    void Command6_Click();            // paste the song's first "Beats" columns
    void InsertColumnBut_Click();     // open the Editing toolbar's "Spaces" count
    void CopyNotes(int16_t first, int16_t last);  // the repeated copy of tracks first..last

    // ---- chord marks along held notes (form1_chord_marks.cpp): x is the
    // strip's x + 1 + FirstVisibleColumn, as the strips' release passes it.
    void GetNoteLength(double x);
    void DrawPolynote(double x);

    // ---- grids and live notes
    // Drawing (editor/grid_draw.cpp): each repaints its whole grid from the
    // score; the ruler labels TopBar(0..12) mark the measures.
    void DrawNoteArray();
    void DrawBeatArray();
    void DrawMeasureRuler();
    ui::ControlArray<ui::Label> TopBar{this, "TopBar"};
    // Sets NoteNameText (Shared().Main) to the pitch name of a cell value.
    void NoteNameOfRow(int16_t v);
    // Strip copies of the melodic grid through SwapScreen (editor/strip_copy.cpp).
    void GetRow(int16_t n);
    void PutRow(int16_t n);
    void GetColumn(int16_t n);
    void PutColumn(int16_t n);
    void GetBox();
    void PutBox();
    // Scroll bars (editor/scroll_bars.cpp).
    void HScroll1_Change();
    void HScroll1_Scroll();
    void VScroll1_Change();
    void VScroll1_Scroll();
    // Mouse entry (editor/melodic_entry.cpp, editor/percussion_entry.cpp).
    void MusicBox_MouseDown(int Button, int Shift, float X, float Y);
    void MusicBox_MouseMove(int Button, int Shift, float X, float Y);
    void MusicBox_MouseUp(int Button, int Shift, float X, float Y);
    void MusicBox_GotFocus();
    void Beatbox_MouseDown(int Button, int Shift, float X, float Y);
    void Beatbox_MouseMove(int Button, int Shift, float X, float Y);
    void Beatbox_MouseUp(int Button, int Shift, float X, float Y);
    void Beatbox_GotFocus();
    void Beatbox_LostFocus();
    // Live notes (playback/live_note_procedures.cpp). StopNote, StartNoteBtnDn
    // and StopNoteBtnUp act on NoteTrackArgument; StopNote(row, track) sets it
    // first.
    void StartNote(int16_t row, int16_t track);
    void StopNote(int16_t row);
    void StopNote(int16_t row, int16_t track);
    void StartNoteBtnDn(int16_t row);
    void StopNoteBtnUp(int16_t row);
    void StopShownTracks();
    void ChangeInstrument(int16_t instrument, int16_t track);
    // The chord type a played note or the export asks for (score/form1_tracks.cpp).
    void SelectChord(int16_t index);
    // The instrument box shows a name the chooser picked (form1_tracks.cpp).
    void ShowInstrumentName(const QString& name);
    // Creates the ruler labels and connects the grids' and scroll bars'
    // handlers (constructor); their design state (Design).
    void CreateGridControls();
    void DesignGridControls();

    // ---- player (form1_player.cpp over core/playback/player.h)
    // 0 plays and returns when the play has ended; any other value, or 0
    // while a play runs, stops it and returns at once.
    void PlayAndStop_Click(int16_t StopFlag);
    void RewindBut_Click();
    void PlaySong2();
    void PlaySelection();
    void PlayNotes();
    void AdvancePlayPosition();

    // ---- score files and export
    // Readers: replace the score by a score file's contents, show its tempo
    // on the Setup toolbar, go back to column 0 and redraw. OpenFile reads
    // the short layout (28 lines) and makes instrument 24 current.
    void OpenPoliFile(const QString& path);
    void OpenFile(const QString& path);
    // Writers: the score file or the Standard MIDI File at ScoreFileName,
    // replacing the file whole (a failed save keeps the old file and says so).
    void SaveScoreFile();
    void MidiFile();
    void mSaveAs_Click();    // Save As: the chosen filter decides the format
    void Command33_Click();  // open a score file
    void Command34_Click();  // the menu's Save As

private:
    void ReadStartSettings();
    void RestorePlacement();
    void ApplyLayout();
    bool layoutReady_ = false;
    void ClearScore(bool keepNotes);
    // Column operations the public ones above are built from.
    void PreparePaste();
    void InsertColumns(int16_t& count);
    void PasteClipRange(int16_t first, int16_t last);
    // The player's logic run on the shared state, with this window's hooks.
    player::PlayerEnv PlayerContext();
    shell::ResizeGesture resize_;
};

// The one main window, loaded on first touch.
Form1& form1();

// Ends the program after the main window unloaded: every loop that pumps
// events sees it and unwinds. Tests replace it so unloading does not quit.
void SetEndProgramHandler(std::function<void()> handler);

// Tells an observer when each step wait of the player started and ended
// (seconds since the program started); for timing measurements.
void SetPlayerStepObserver(std::function<void(double waitStarted, double waitEnded)> observer);
void EndProgram();

}  // namespace zl
