#pragma once
// The Recording toolbar `Record`, captioned "Sound Recorder": a borderless
// tool window with two tabs. "Record/Play" holds the recording source, the
// recording buttons, the media player (its hover buttons, the file box, the
// progress bar and the file's rate, bitrate, mode and time) and the status
// line; "Preferences" holds the WAV format, the MP3 bitrate and quality, the
// auto-encode, delete-WAV and play-position switches, the log button and the
// recording-input button.
//
// Other windows use it directly: the player feeds the progress display and
// calls CmdStopRecording_Click at the end of a recorded song; the tutorial
// writes its tabs, options, switches and file box and presses its buttons;
// the log window copies Text2.
//
// Files: record_design.cpp (controls and layout), record_window.cpp (load,
// unload, settings, lists, log, hover, frame), record_player.cpp (file
// choosers, the media player and Save File As), record_recording.cpp (the
// recording and encoding buttons: where the capture and the encoder plug in).
#include <QTime>
#include <functional>
#include <memory>

#include "core/score/setup_toolbar.h"
#include "platform/ui/controls.h"
#include "windows/shell/window_places.h"

namespace zl {

class Record : public ui::Form {
public:
    Record();

    // The window's size as designed, in pixels.
    static constexpr int kDesignWidth = 400;
    static constexpr int kDesignHeight = 300;
    // Where the toolbar opens on a screen of this size (twips) when no
    // position is stored.
    static WindowBox DefaultPlace(double screenWidth, double screenHeight);

    // ---- frame
    ui::Image* Image1 = nullptr;         // title strip: drags the window
    ui::Image* Image2 = nullptr;         // small picture on the title strip
    ui::Image* imgTitleClose = nullptr;  // unloads the window
    ui::ControlArray<ui::Image> Resizer{this, "Resizer"};
    ui::TabContainer* SSTab1 = nullptr;  // 0 "Record/Play", 1 "Preferences"

    // ---- tab 0: sources and recording buttons
    ui::Frame* Frame4 = nullptr;
    ui::OptionButton* Optsourcesng = nullptr;
    ui::OptionButton* Optsourcemid = nullptr;
    ui::OptionButton* Optsourcekeyboard = nullptr;
    ui::Frame* Frame2 = nullptr;
    ui::CommandButton* CmdrecordSNG = nullptr;
    ui::CommandButton* CmdStopRecording = nullptr;
    ui::CommandButton* Command20 = nullptr;
    // ---- tab 0: the media player
    ui::PictureBox* Picture7 = nullptr;  // the player's panel; disabled while recording
    ui::PictureBox* Picture1 = nullptr;  // holds the media buttons
    ui::ControlArray<ui::CommandButton> Cmd2{this, "Cmd2"};  // shown while hovered
    ui::ControlArray<ui::Image> ImgR{this, "ImgR"};          // the resting faces
    ui::PictureBox* Picture5 = nullptr;  // the file's data
    ui::Label* Label9 = nullptr;         // "kHz"
    ui::Label* Label6 = nullptr;         // "kbps"
    ui::Label* lblKhz = nullptr;
    ui::Label* lblbitrate = nullptr;
    ui::Label* lblmode = nullptr;
    ui::Label* lblTime = nullptr;
    ui::TextBox* Text6 = nullptr;        // the file box
    ui::PictureBox* P2 = nullptr;        // the progress bar's frame
    ui::Label* L2 = nullptr;             // the progress bar
    ui::Label* Status = nullptr;         // per cent
    ui::Label* Label8 = nullptr;         // "Recording", "Encoding" or empty
    ui::Frame* Frame3 = nullptr;
    ui::Label* Erbox = nullptr;          // the status line
    // ---- tab 1: preferences
    ui::Frame* Frame1 = nullptr;
    ui::Frame* Frame6 = nullptr;
    ui::CommandButton* CmdLog = nullptr;
    ui::Frame* Frame5 = nullptr;
    ui::CommandButton* Command1 = nullptr;
    ui::CheckBox* Check3 = nullptr;      // delete the WAV after encoding
    ui::CheckBox* Check2 = nullptr;      // auto-encode
    ui::ComboBox* Combo4 = nullptr;      // MP3 bitrate
    ui::ComboBox* Combo3 = nullptr;      // MP3 quality
    ui::CheckBox* Check4 = nullptr;      // show the play position while recording
    ui::ComboBox* cbxFormat = nullptr;   // WAV format
    ui::ControlArray<ui::Label> Label13{this, "Label13"};
    ui::Label* Label7 = nullptr;
    // ---- hidden
    ui::TextBox* Text2 = nullptr;        // the recording log
    ui::PictureBox* picMP3 = nullptr;    // the player device's parent window
    ui::TextBox* InputPath = nullptr;    // the WAV being recorded
    ui::TextBox* OutPutPath = nullptr;   // its MP3

    // -1 after the player's stop succeeded; 0 at load and after a play began.
    int16_t PlayerStopped = 0;
    // Values the player keeps while a file is open.
    int32_t PlayerLengthFrames = 0;
    int32_t PlayerFrameRate = 0;
    int32_t PlayerPosition = 0;
    double PlayerSeconds = 0;

    // ---- life cycle (record_window.cpp)
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

    // ---- states, log and lists
    void EnableRecording();   // idle: start shown, stop hidden, encode and player usable
    void DisableRecording();  // recording: stop shown, encode and player disabled
    enum class LogEntry { Capture, Timed, Plain, Start };
    void AppendLog(LogEntry kind);
    // The time stamp of the log entries (a test may fix it).
    std::function<QTime()> Now = [] { return QTime::currentTime(); };

    void cbxFormat_Click();
    void Combo3_Click();
    void Combo4_Click();
    void CmdLog_Click();
    void Command1_Click();

    // ---- hover buttons and frame
    void LayoutMediaButtons();
    void ResetButtonHighlight();
    void ImgR_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Cmd2_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void imgTitleClose_Click();
    void imgTitleClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_MouseUp(int Button, int Shift, float X, float Y);
    void StartDrag(int Button, int Shift, float X, float Y);

    // ---- the score player's progress display
    // The share of the song played so far (1 = all): the bar fills that
    // share of its frame and Status shows it in whole per cent; past the end
    // (a looped play) Status keeps its last text.
    void ShowPlayProgress(double fraction);
    // An empty bar and Status, at the end of a play.
    void ClearPlayProgress();

    // ---- media player and files (record_player.cpp)
    void Cmd2_Click(int Index);
    void C4_Click();
    void OpenSourceFileDialog();
    void OpenMidiFileDialog();
    void PlaySourceFile();
    void OpenMP3(const QString& path, const QString& alias);
    void PlayMP3();
    void TogglePause();
    void PauseMP3();
    void ResumeMP3();
    void StopMP3();
    void CloseMP3();
    void RenameFile2(const QString& path);
    // The poll's wait: returns after `seconds` (0.5), running events on a
    // timer meanwhile, or sooner when the program quits. Tests may replace
    // it to drive the poll themselves.
    std::function<void(double seconds)> PollWait;

    // ---- recording and encoding (record_recording.cpp)
    void CmdrecordSNG_Click();
    void CmdStopRecording_Click();
    void Command20_Click();
    void DispatchRecordSource();
    // Shows the toolbar for the window it is opened from, every time it is
    // shown: for the keyboard synthesizer it is the synthesizer's (owned by
    // it, the keyboard its only source: the main window's score is hidden
    // and not what is played); for any other window (the main window, its
    // menu, the tutorial) it is the main window's, owned by it and offering
    // every source.
    void ShowFor(ui::Form& opener);
    // A shown toolbar goes on serving `window` without being shown again
    // (the synthesizer handing over to the main window): its owner and the
    // sources it offers as ShowFor gives them; a hidden one is left as is.
    void ServeWindow(ui::Form& window);
    // The keyboard synthesizer as the only recording source: its option
    // enabled and selected, the score and MIDI-file options disabled, until
    // the toolbar serves another window or unloads.
    void OfferKeyboardSourceOnly();
    // Every source offered again, and the one chosen before the keyboard
    // was made the only one chosen again.
    void OfferEverySource();
    void RecordWav();
    void RecordWavFromMid();
    // Opens and sets up the capture and starts it; with `withScorePlay` the
    // start waits for the score play's clock (StartCaptureWithScorePlay).
    void StartTrackRecording(bool withScorePlay = false);
    // Called as the score play starts its clock: a capture waiting for it
    // starts now, so the play's preparation (redrawing the main window) is
    // not recorded as silence before the first note.
    void StartCaptureWithScorePlay();
    void CheckCaptureCanSave();
    void Recordcontrol2();
    void CloseCap();
    // Called when a score or file recording has ended and its WAV is saved.
    void AutoEncode();

private:
    void CreateControls();
    void CreatePlayerControls();
    void CreatePreferenceControls();
    void DesignPlayerControls();
    void DesignPreferenceControls();
    // Shows the status line's caption so that it fits its two lines: the
    // folders of long paths shortened, the whole text in its tooltip.
    void FitStatusLine();
    void FillLists();
    void ReadSettings();
    void SaveSettings();
    // The open dialog of both choosers; true when a file was chosen.
    bool ChooseFile(const QString& filter, const QString& title);
    void SetBarShare(double share);
    // Set while Design and loading fill the lists: their choices are not the
    // user's and save nothing, except where the load saves on purpose.
    bool filling_ = false;

    // ---- recording (record_recording.cpp)
    // Prepares the temporary file, the flags and the play-position choice;
    // false when the recording cannot start.
    bool PrepareRecording(bool keepFileBox);
    // The source stopped playing without the recording being stopped (the
    // player failed to start or failed while playing): the capture is
    // thrown away and the window is idle again.
    void CancelRecording();
    // The save under the chosen name failed: saves the take under a free
    // recording name in Songs; false when that failed too (the take stays
    // in the capture's buffer file for the next start).
    bool SaveTakeElsewhere();
    void ApplyPlayPositionChoice();
    void RestorePlayPosition();
    bool captureWaitsForPlay_ = false;
    void OfferSourcesFor(bool synthesizer);
    // Set while the keyboard is the only source offered; the source chosen
    // before it was made so.
    bool keyboardOnly_ = false;
    ui::OptionButton* sourceBeforeKeyboard_ = nullptr;
    // Why the last take could not be saved anywhere; empty once it was.
    // The stop's last word then names it instead of "Recording Stopped!",
    // and nothing is encoded.
    QString takeNotSaved_;
    int16_t savedShowPlayPosition_ = -1;
    int savedChkGraphics_ = -1;  // -1: the Editing toolbar was not open
};

// The one Recording toolbar, loaded (hidden) on first touch.
Record& record();

// The start-up rule of the recorder: takes an earlier run left unsaved in
// the temporary folder are saved in Songs; what was done goes into the
// recording log (and the status line) when the toolbar loads.
void SaveLeftRecordingsAtStart();

// The score play starts its clock: starts a capture that waits for it, when
// the Recording toolbar is loaded.
void ScorePlayClockStarting();

// Installs the program's multimedia devices and the status queries the
// shell's end test reads; runs once, at the first touch of the toolbar.
void InstallMultimediaDevices();

}  // namespace zl
