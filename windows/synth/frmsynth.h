#pragma once
// The keyboard synthesizer `frmsynth`: the program's second main window. A
// borderless window with its own title strip, border pieces and resize
// handles, a control strip of six picture buttons with the octave slider, the
// 44-key on-screen keyboard in its rounded panel with the panic bar under it,
// and a tabbed setup panel (device list, instrument, channel, volume and the
// four effect sliders).
//
// The window is thin: the channel table, the output opening, the key notes
// and the key geometry are core/synth's; handlers read their controls, call
// that logic and write the result back.
//
// Where the computer keyboard, chords, strumming and composing join:
//   NoteDown3 / NoteUp3   sound and release one on-screen key (NoteDown3
//                         with its own repeat test on the key state texts)
//   PlayComputerKey / EndComputerKey   the same for the key handlers, which
//                         follow the keys that are down (HeldKeys) instead,
//                         and end every note a key started at its release
//   StartKeySound(k)      the one place a computer key's note goes out: the
//                         root's note-on, then the chord and strum stage
//   StopKeySound(k)       the one place a computer key's release goes out:
//                         the root's note-off, then the chord release stage
//   Form_KeyDown / Form_KeyPress / Form_KeyUp   play the letter boxes'
//                         scheme from the computer keyboard (key preview is
//                         on); they and NoteDown3 keep ComposeKeys, the key
//                         state the compose loop samples
//   Frame2 (tab "Setup") holds the scheme file, the edit switch and the
//                         chord panel Picture3 (modes, strum, chord type);
//   Frame4 (tab "Compose") holds composing, replay and the take's save;
//   Frame9 (tab "Sound  2") holds the metronome panel beside the effect
//   sliders (frmsynth_metronome.cpp)
class QPainter;

#include <functional>
#include <memory>

#include "core/synth/compose_loop.h"
#include "core/synth/key_holds.h"
#include "core/synth/key_scheme.h"
#include "core/synth/keyboard_notes.h"
#include "core/synth/metronome.h"
#include "core/synth/metronome_panel.h"
#include "core/synth/synth_chords.h"
#include "core/synth/take_replay.h"
#include "core/synth/synth_output.h"
#include "core/synth/take.h"
#include "platform/ui/controls.h"
#include "windows/shell/window_frame.h"

namespace zl {

class FrmSynth : public ui::Form {
public:
    FrmSynth();
    ~FrmSynth() override;

    // ---- frame and title
    ui::Label* lblTitle = nullptr;
    ui::Image* Image22 = nullptr;  // title picture
    ui::Image* imgTitleHelp = nullptr;
    ui::Image* imgTitleMinimize = nullptr;
    ui::Image* imgTitleMaxRestore = nullptr;
    ui::Image* imgTitleClose = nullptr;
    ui::Image* imgTitleMaximize = nullptr;  // hidden holders of the two looks
    ui::Image* imgTitleRestore = nullptr;
    ui::ControlArray<ui::Image> Winedge{this, "Winedge"};
    ui::ControlArray<ui::Image> Resizer{this, "Resizer"};

    // ---- control strip
    ui::PictureBox* Picture6 = nullptr;
    ui::Frame* Frame1 = nullptr;
    ui::ControlArray<ui::CommandButton> Cmd2{this, "Cmd2"};  // 1..6
    ui::ControlArray<ui::Image> ImgPic{this, "ImgPic"};       // their icons
    ui::CommandButton* CmdEdit = nullptr;                     // "E": the setup panel
    ui::Label* LblOct = nullptr;                              // octave slider track
    ui::Shape* LblOctPtr = nullptr;
    ui::Label* LblOctave = nullptr;
    ui::ControlArray<ui::OptionButton> OptOct{this, "OptOct"};

    // ---- keyboard panel
    ui::PictureBox* Picture5 = nullptr;
    ui::Image* Image1 = nullptr;  // strip across the panel's top
    ui::PictureBox* Picture1 = nullptr;  // the keys' backdrop
    ui::ControlArray<ui::PictureBox> CmdKey{this, "CmdKey"};  // 0..43
    ui::ControlArray<ui::TextBox> NoteX{this, "NoteX"};       // letter boxes 0..43
    ui::Label* Label4 = nullptr;                               // the panic bar

    // ---- setup panel
    ui::PictureBox* Picture2 = nullptr;
    ui::TabContainer* SSTab1 = nullptr;
    ui::Frame* Frame2 = nullptr;  // "Setup"
    ui::Frame* Frame4 = nullptr;  // "Compose"
    ui::Frame* Frame7 = nullptr;  // "Sound 1"
    ui::Frame* Frame9 = nullptr;  // "Sound  2"
    ui::ComboBox* Combo1 = nullptr;  // output devices
    ui::Label* Label3 = nullptr;     // keyboard scheme file name
    ui::CheckBox* Check1 = nullptr;  // edit switch of the letter boxes
    ui::CommandButton* CmdEd = nullptr;  // toggles Check1
    ui::Label* LblInstrument = nullptr;
    ui::CommandButton* Command5 = nullptr;  // "Select"
    ui::Label* LblCh = nullptr;
    ui::Shape* LblChPtr = nullptr;
    ui::Label* LblChannel = nullptr;
    ui::Label* lblVolume = nullptr;
    ui::Shape* lblVolumePtr = nullptr;
    ui::Label* Label11 = nullptr;
    ui::Label* LblChorus = nullptr;
    ui::Shape* LblChorusPtr = nullptr;
    ui::Label* LChorus = nullptr;
    ui::Label* LblMod = nullptr;
    ui::Shape* lblModPtr = nullptr;
    ui::Label* LMod = nullptr;
    ui::Label* LblPan = nullptr;
    ui::Shape* LblPanPtr = nullptr;
    ui::Label* LPan = nullptr;
    ui::Label* LblReverb = nullptr;
    ui::Shape* LblReverbPtr = nullptr;
    ui::Label* LReverb = nullptr;

    // ---- hidden state boxes
    ui::TextBox* Text14 = nullptr;  // the keyboard's natural width (twips)
    ui::Label* Label5 = nullptr;    // space-bar chord state

    // ---- values of the window
    int32_t SynthDeviceId = 0;
    int32_t OpenResult = 0;
    int16_t SynthVolume = 127;
    int32_t SynthStopwatch = 0;
    synth::SynthKeyState Keys;
    // The computer keyboard's state as the compose loop reads it
    // (KeyDownFlag, CurrentKeyChar, the pitch row in Text7).
    takes::ComposeKeyState ComposeKeys;
    // The computer keys that are down and what each sounded: the keyboard's
    // own test for auto-repeat, and what each key-up ends.
    synth::KeyHolds HeldKeys;
    int16_t SpaceKeyCode = 0;  // 32 while the space bar is held
    // How long a key-up waits for the same key's next press before it
    // counts. Where the X server refuses detectable auto-repeat it sends a
    // held key's repeats as release and press pairs, and a release sometimes
    // arrives unmarked: a press within the grace shows it was a repeat, so
    // the note keeps sounding. 0 = at once, as where the server agreed (the
    // window's load asks it). The server sends the pair together; on a busy
    // machine the press was seen up to a few milliseconds after the release,
    // while taps 10 ms apart must still sound apart.
    static constexpr int kRefusedRepeatGraceMs = 5;
    // The keyboard panel (Picture5) as designed, pixels: the window shows
    // what it is for when it is at least as high as the panel's foot and
    // the frame's edge below it.
    static constexpr int kKeyboardPanelTopPx = 74, kKeyboardPanelHeightPx = 168, kBottomEdgePx = 20;
    static constexpr int LeastHeightShowingKeysPx() {
        return kKeyboardPanelTopPx + kKeyboardPanelHeightPx + kBottomEdgePx;
    }
    int KeyReleaseGraceMs = kRefusedRepeatGraceMs;

    // ---- life cycle and device (frmsynth_lifecycle.cpp)
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override {}
    // The key-ups of keys held now go to another window: they end here.
    void Form_Deactivate() override;
    void Form_Unload(int& Cancel) override;
    void ListMidiDevices();
    void Combo1_Click();
    void LblInstrument_DblClick();
    void Command5_Click();
    // Toolbar: 1 Setup, 2 Stop, 3 Help, 4 Exit, 5 Recording Toolbar, 6 Composer.
    void Cmd2_Click(int Index);
    void CmdEdit_Click();

    // ---- frame (frmsynth_frame.cpp)
    void Form_Resize() override;
    void LayoutButtonImages();
    void ResetButtonHover();
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void Frame1_MouseDown(int Button, int Shift, float X, float Y);
    void Frame1_MouseMove(int Button, int Shift, float X, float Y);
    void Picture5_MouseDown(int Button, int Shift, float X, float Y);
    void Picture5_MouseMove(int Button, int Shift, float X, float Y);
    void Picture1_MouseMove(int Button, int Shift, float X, float Y);
    void Image1_MouseMove(int Button, int Shift, float X, float Y);
    void SSTab1_MouseMove(int Button, int Shift, float X, float Y);
    void Winedge_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Resizer_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Resizer_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ImgPic_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void ImgPic_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void ImgPic_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void imgTitleClose_Click();
    void imgTitleMinimize_Click();

    // ---- keys (frmsynth_keys.cpp)
    void LayoutKeys(float Scale);
    void NoteDown3(int16_t& k);
    void NoteUp3(int16_t& k);
    void CmdKey_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void CmdKey_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void Label4_MouseDown(int Button, int Shift, float X, float Y);
    void Label4_MouseMove(int Button, int Shift, float X, float Y);
    void Label4_MouseUp(int Button, int Shift, float X, float Y);
    void LblOct_MouseDown(int Button, int Shift, float X, float Y);
    void LblOct_MouseMove(int Button, int Shift, float X, float Y);
    void LblOct_MouseUp(int Button, int Shift, float X, float Y);
    void OptOct_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;
    // The key-up itself, once its grace has passed.
    void ReleaseKey(int KeyCode);
    // Every computer key that is down goes up.
    void ReleaseAllKeys();
    // No key-up or mouse release will come here for what is held now (the
    // keyboard went elsewhere, the window went away): the keys that are down
    // go up, and the mouse's key ends its note.
    void EndHeldNotes();

    // ---- keyboard scheme (frmsynth_scheme.cpp)
    void Check1_Click();
    void CmdEd_Click();
    void NoteX_Change(int Index);
    void NoteX_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void CmdKey_MouseMove(int Index, int Button, int Shift, float X, float Y);
    // Open / Save: a ".key" file chosen in a dialog (Command1, Command6).
    ui::CommandButton* Command1 = nullptr;
    ui::CommandButton* Command6 = nullptr;
    void Command1_Click();
    void Command6_Click();
    // Reads a scheme file into the letter boxes and shows its name in Label3.
    void OpenKeyScheme(const QString& path);
    // Writes the letter boxes to a scheme file; a failed save keeps the old
    // file and tells the user why.
    void SaveKeyScheme(const QString& path);
    // The full path of the scheme last opened; empty while none was.
    QString KeySchemePath;
    // The 44 letter boxes' texts.
    keyscheme::KeyScheme Scheme() const;
    void ShowScheme(const keyscheme::KeyScheme& scheme);

    // ---- channel table and sound sliders (frmsynth_sliders.cpp)
    void UpdateControls();
    void LblCh_MouseDown(int Button, int Shift, float X, float Y);
    void LblCh_MouseMove(int Button, int Shift, float X, float Y);
    void LblCh_MouseUp(int Button, int Shift, float X, float Y);
    void LblChorus_MouseDown(int Button, int Shift, float X, float Y);
    void LblChorus_MouseMove(int Button, int Shift, float X, float Y);
    void LblChorus_MouseUp(int Button, int Shift, float X, float Y);
    void LblMod_MouseDown(int Button, int Shift, float X, float Y);
    void LblMod_MouseMove(int Button, int Shift, float X, float Y);
    void LblMod_MouseUp(int Button, int Shift, float X, float Y);
    void LblPan_MouseDown(int Button, int Shift, float X, float Y);
    void LblPan_MouseMove(int Button, int Shift, float X, float Y);
    void LblPan_MouseUp(int Button, int Shift, float X, float Y);
    void LblReverb_MouseDown(int Button, int Shift, float X, float Y);
    void LblReverb_MouseMove(int Button, int Shift, float X, float Y);
    void LblReverb_MouseUp(int Button, int Shift, float X, float Y);
    void lblVolume_MouseDown(int Button, int Shift, float X, float Y);
    void lblVolume_MouseMove(int Button, int Shift, float X, float Y);
    void lblVolume_MouseUp(int Button, int Shift, float X, float Y);

    // ---- composing and replaying a take (frmsynth_compose*.cpp), tab "Compose"
    ui::CommandButton* CmdRec = nullptr;   // start / stop composing
    ui::Label* Label8 = nullptr;           // the compose lamp: "ON" / "OFF"
    ui::CheckBox* Check7 = nullptr;        // Play
    ui::CheckBox* Check6 = nullptr;        // Pause
    ui::CheckBox* Check5 = nullptr;        // Loop
    ui::CheckBox* Check4 = nullptr;        // Stop
    ui::Frame* Frame3 = nullptr;           // "File Saving Options"
    ui::CommandButton* CmdRecord = nullptr;  // Save
    ui::TextBox* Text8 = nullptr;   // file tempo
    ui::TextBox* Text2 = nullptr;   // playing speed, ms per compose tick (hidden)
    ui::TextBox* Text11 = nullptr;  // pause factor (hidden)
    ui::TextBox* Text12 = nullptr;  // compression (hidden)
    ui::Label* LblSpeed = nullptr;
    ui::Shape* LblSpeedPtr = nullptr;
    ui::Label* LblPauses = nullptr;
    ui::Shape* LblPausesPtr = nullptr;
    ui::Label* LblTempo = nullptr;
    ui::Shape* LblTempoPtr = nullptr;
    ui::Label* LblFileSpeed = nullptr;
    ui::Shape* LblFileSpeedPtr = nullptr;
    // The take (List1, List3) and the cells made from it (List4, List5).
    zl::takes::TakeLists Takes;
    zl::takes::ComposeState ComposeRun;
    // One tick wait of composing or replay, `seconds` long. Empty: the
    // window's stopwatch slot. Tests put a fake clock here.
    std::function<void(float seconds)> TakeTickWait;

    void CmdRec_Click();
    void Comp2_Click();
    void Check7_Click();
    void Check4_Click();
    void Check6_Click();
    void CmdRecord_Click();

    // ---- metronome (frmsynth_metronome.cpp), tab "Sound  2"
    ui::CheckBox* chkRunning = nullptr;  // "Metronome": ticked = beating
    ui::TextBox* txtValue = nullptr;     // tempo, beats per minute
    ui::Label* Lblbeats = nullptr;       // tempo slider track, 0..300
    ui::Shape* LblBeatsptr = nullptr;
    ui::ControlArray<ui::OptionButton> Optbeat{this, "Optbeat"};  // presets 30..240
    ui::CheckBox* Check9 = nullptr;      // "Tone": each beat clicks
    ui::PictureBox* Picmetro = nullptr;  // the lamp panel
    ui::ControlArray<ui::PictureBox> pctBeat{this, "pctBeat"};  // lamps 0..3
    metro::Metronome cMetronome1;

    void chkRunning_Click();
    void txtValue_Change();
    void Optbeat_Click(int Index);
    void Lblbeats_MouseDown(int Button, int Shift, float X, float Y);
    void Lblbeats_MouseMove(int Button, int Shift, float X, float Y);
    void Lblbeats_MouseUp(int Button, int Shift, float X, float Y);
    void cMetronome1_onBeat(int32_t beat);
    // All lamps at rest.
    void ResetColors();

    // ---- chords and strum (frmsynth_chords.cpp), tab "Setup"
    ui::PictureBox* Picture3 = nullptr;  // the mode boxes' panel
    ui::CheckBox* Check10 = nullptr;     // mode 1: single notes
    ui::CheckBox* Check2 = nullptr;      // mode 2: chords while the space bar is down
    ui::CheckBox* Check8 = nullptr;      // mode 3: every key sounds its chord
    ui::CheckBox* Chkstrum = nullptr;
    ui::Label* LblCrd = nullptr;  // chord slider track
    ui::Shape* LblCrdPtr = nullptr;
    ui::Label* LblChord = nullptr;  // the chord type's name
    ui::Label* LblStrum = nullptr;  // strum slider track
    ui::Shape* LblStrumPtr = nullptr;
    ui::TextBox* Text4 = nullptr;  // chord index "0".."10" (hidden)
    ui::TextBox* Text1 = nullptr;  // strum value "1".."11" (hidden)
    // What the chord stages read, refreshed from the controls at every press
    // and release, and the chord's note words (word 1 the root).
    synthchords::ChordPanel ChordControls;
    synthchords::KeyboardChordState ChordKeyboard;
    synthchords::NoteWords ChordWords{};
    // The strum's wait; tests put a fake clock here.
    strum::WaitIo StrumWait;

    void Check10_Click();
    void Check2_Click();
    void Check8_Click();
    void LblCrd_MouseDown(int Button, int Shift, float X, float Y);
    void LblCrd_MouseMove(int Button, int Shift, float X, float Y);
    void LblCrd_MouseUp(int Button, int Shift, float X, float Y);
    void LblStrum_MouseDown(int Button, int Shift, float X, float Y);
    void LblStrum_MouseMove(int Button, int Shift, float X, float Y);
    void LblStrum_MouseUp(int Button, int Shift, float X, float Y);

    // Makes a letter box editable or not; a box that is not lets the mouse
    // through to its key.
    void SetLetterBoxEnabled(int key, bool on);

    // The output as the core logic reaches it: the program's one handle.
    synth::SynthOutput Output() const;
    synth::KeyboardIo KeyIo();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The instrument last chosen (Shared().Run): sent on the window's
    // channel, kept in its channel record, shown and stored.
    void ApplyChosenInstrument();
    void CreateFrameControls();
    void CreateStripControls();
    void CreateKeyboardControls();
    void CreatePanelControls();
    void CreateSliders();
    void DesignFrame();
    void DesignStrip();
    void DesignKeyboard();
    void DesignPanel();
    void DesignSliders();
    void ApplyKeyLayout(const synth::KeyboardLayout& layout);
    void PaintKey(int key, const QColor& colour);
    void PaintKeyAtRest(int key);
    void RepaintAllKeys();
    // The call points of a computer key's note (see the header comment), on
    // the channel its press went to. StartKeySound tells `toneSent` (when
    // given) of every chord note-on its chord stage sends, strummed ones
    // included.
    void StartKeySound(int16_t k, int16_t channel, const std::function<void(int note)>& toneSent);
    void StopKeySound(int16_t k, int16_t channel);
    // A computer key sounds on-screen key k: NoteDown3 without its repeat
    // test (the key handlers know the key went down anew); what it started
    // is kept with the key that is down.
    void PlayComputerKey(int16_t k);
    // NoteUp3 for what a computer key sounded, then the note-offs of the
    // notes it started that NoteUp3 left sounding.
    void EndComputerKey(const synth::SoundedKey& sounded);
    void EffectSliderMoved(ui::Label& value, int effect);
    void VolumeSliderMoved();
    void ShowSynthVolume();
    void DrawSeparator(QPainter& p);
    void CreateComposeControls();
    void DesignCompose();
    void WaitTakeTick(float seconds);
    zl::takes::ComposeIo ComposeIoOf();
    zl::takes::ReplayIo ReplayIoOf();
    void CreateMetronomeControls();
    void DesignMetronome();
    void ShowLamps(const metro::LampColours& colours);

    void CreateChordControls();
    void DesignChords();
    void ModeBoxClicked(ui::CheckBox& clicked);
    // The chord stage after a key's root note-on, the release stage after its
    // note-off, on `channel` throughout: a strum's later tones go where its
    // first went, whatever the channel slider reads meanwhile. The press's
    // stage tells `toneSent` (when given) of each note-on it sends, as it
    // sends it.
    void RunChordStage(int16_t k, int16_t channel, bool release, const std::function<void(int note)>& toneSent);
    std::unique_ptr<ui::LabelSlider> chordSlider_;
    std::unique_ptr<ui::LabelSlider> strumSlider_;

    shell::ResizeGesture resize_;
    std::unique_ptr<ui::LabelSlider> octSlider_;
    std::unique_ptr<ui::LabelSlider> chSlider_;
    std::unique_ptr<ui::LabelSlider> volumeSlider_;
    std::unique_ptr<ui::LabelSlider> chorusSlider_;
    std::unique_ptr<ui::LabelSlider> modSlider_;
    std::unique_ptr<ui::LabelSlider> panSlider_;
    std::unique_ptr<ui::LabelSlider> reverbSlider_;
    std::unique_ptr<ui::LabelSlider> speedSlider_;
    std::unique_ptr<ui::LabelSlider> pausesSlider_;
    std::unique_ptr<ui::LabelSlider> tempoSlider_;
    std::unique_ptr<ui::LabelSlider> compressionSlider_;
    std::unique_ptr<ui::LabelSlider> beatsSlider_;
    // Set while the window closes, so a compose or replay loop running
    // underneath ends.
    bool closing_ = false;
    // The key code of the key-down being handled, and whether it repeats a
    // key that is down (its typed character then sounds nothing either).
    int keyDownCode_ = 0;
    bool repeatKeyDown_ = false;
    // While a key-up is handled: what it sends (Output() records it here).
    synth::ReleaseSends* releaseSends_ = nullptr;
    int tempoButton_ = 0;  // the button of the tempo track's latest press or move
    QString acceptedTempoText_ = QStringLiteral("120");  // the tempo box's last allowed text
};

// The one keyboard synthesizer, loaded (hidden) on first touch.
FrmSynth& frmsynth();

}  // namespace zl
