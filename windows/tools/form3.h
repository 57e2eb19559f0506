#pragma once
// The Setup toolbar: the song-wide settings (MIDI device, tempo, beats per
// measure, song length, row height, sharp-note guides) and the per-track
// state of the song (current track, hidden tracks, chord and strum boxes,
// the chord type, the instruments, the channel's volume and effects).
//
// Its four pages: 0 "Channels, Instruments", 1 "Polyphonics", 2 "Sound
// Control", 3 "Setup". Other windows read its boxes directly (TrackHide, Ch,
// Chkstrum, the track buttons' colours, Combo3's rows, TxBeats, Text3) and
// write TempoLabel's caption to set the tempo; writing a control's value
// runs the same handler a user's change runs.
//
// Split by concern: form3.cpp (life cycle, frame, device, song length, row
// height, guides), form3_design.cpp (controls and layout), form3_tracks.cpp
// (tracks, hide boxes, chord boxes and rows, instruments), form3_sliders.cpp
// (tempo, beats, volume and effect sliders, channel reset and sync).
#include <memory>

#include "core/score/setup_toolbar.h"
#include "platform/ui/controls.h"
#include "windows/shell/window_places.h"

namespace zl {

class Form3 : public ui::Form {
public:
    Form3();
    ~Form3() override;

    // The window's size as designed, in pixels.
    static constexpr int kDesignWidth = 456;
    static constexpr int kDesignHeight = 300;
    // Where the toolbar opens on this screen (or on a screen of the given
    // size, in twips) when no position is stored.
    static WindowBox DefaultPlace();
    static WindowBox DefaultPlace(double screenWidth, double screenHeight);

    // ---- title strip and frame
    ui::Image* Image1 = nullptr;         // the title strip: drag area
    ui::Image* imgTitleClose = nullptr;  // hides the toolbar
    ui::ControlArray<ui::Image> Resizer{this, "Resizer"};
    ui::TabContainer* SSTab1 = nullptr;

    // ---- page 0: tracks and instruments
    ui::ControlArray<ui::OptionButton> TrackSel{this, "TrackSel"};
    ui::ControlArray<ui::CheckBox> TrackHide{this, "TrackHide"};
    ui::Image* Image3 = nullptr;  // holds the current-track marker picture
    ui::Label* LblMelodyTracks = nullptr;
    ui::Label* LblDrumTracks = nullptr;
    ui::Label* LblInst1 = nullptr;  // the melodic instrument's name
    ui::Label* LblInst2 = nullptr;  // the percussion sound's name
    ui::CommandButton* Command2 = nullptr;  // "Inst" (melodic)
    ui::CommandButton* Command3 = nullptr;  // "Inst" (percussion)

    // ---- page 1: chords
    ui::ControlArray<ui::CheckBox> Ch{this, "Ch"};
    ui::ControlArray<ui::CheckBox> Chkstrum{this, "Chkstrum"};
    ui::Label* LblChordRow = nullptr;
    ui::Label* LblStrumRow = nullptr;
    ui::ComboBox* Combo3 = nullptr;  // chord type of the chord boxes

    // ---- page 2: tempo, beats, volume, effects
    ui::Label* LblTempoCaption = nullptr;  // "Tempo"
    ui::Label* TempoLabel = nullptr;
    ui::Label* LblTempo = nullptr;  // slider track
    ui::Shape* LblTempoPtr = nullptr;
    ui::Label* LblSlowFast = nullptr;  // "< Slow  |  Fast >"
    ui::Label* LblBeatsCaption = nullptr;  // "Beats"
    ui::Label* TxBeats = nullptr;
    ui::Label* Lblbeats = nullptr;  // slider track
    ui::Shape* LblBeatsPtr = nullptr;
    ui::Label* Label15 = nullptr;  // volume heading
    ui::Label* Label2 = nullptr;   // volume value
    ui::Label* lblVolume = nullptr;
    ui::Shape* lblVolumePtr = nullptr;
    ui::Label* LblMod = nullptr;
    ui::Shape* lblModPtr = nullptr;
    ui::Label* LMod = nullptr;
    ui::Label* LblPan = nullptr;
    ui::Shape* LblPanPtr = nullptr;
    ui::Label* LPan = nullptr;
    ui::Label* LblReverb = nullptr;
    ui::Shape* LblReverbPtr = nullptr;
    ui::Label* LReverb = nullptr;
    ui::Label* LblChorus = nullptr;
    ui::Shape* LblChorusPtr = nullptr;
    ui::Label* LChorus = nullptr;
    ui::ControlArray<ui::Label> LblEffectCaption{this, "LblEffectCaption"};

    // ---- page 3: device and configuration
    ui::Frame* FrameDevice = nullptr;  // "Midi Device"
    ui::ComboBox* Combo2 = nullptr;
    ui::Frame* FrameConfig = nullptr;  // "Configuration"
    ui::Label* LblTotalNotes = nullptr;  // "Total Notes "
    ui::TextBox* Text1 = nullptr;  // the song's columns
    ui::TextBox* Text2 = nullptr;  // the columns "Add" and "Subt" change by
    ui::CommandButton* Command1 = nullptr;  // "Add"
    ui::CommandButton* Command4 = nullptr;  // "Subt"
    ui::Label* LblStaffHeight = nullptr;  // "Staff Height"
    ui::TextBox* Text3 = nullptr;  // row height
    ui::VScrollBar* VScroll3 = nullptr;
    ui::CheckBox* Check1 = nullptr;  // "# Guides"

    // The track whose channel record the effect sliders edit (0..12).
    int16_t SelectedChannel = 0;

    // ---- life cycle and frame
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_LostFocus();
    void Form_Unload(int& Cancel) override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;
    void Image1_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_Click();
    void imgTitleClose_MouseDown(int Button, int Shift, float X, float Y);
    void imgTitleClose_MouseUp(int Button, int Shift, float X, float Y);

    // ---- device, song length, row height, guides
    void Combo2_Click();
    void Command1_Click();
    void Command4_Click();
    void Text3_Change();
    void VScroll3_Change();
    void VScroll3_LostFocus();
    void Check1_Click();

    // ---- tempo and beats
    void TempoLabel_Change();
    void TxBeats_Change();
    void LblTempo_MouseDown(int Button, int Shift, float X, float Y);
    void LblTempo_MouseMove(int Button, int Shift, float X, float Y);
    void LblTempo_MouseUp(int Button, int Shift, float X, float Y);
    void Lblbeats_MouseDown(int Button, int Shift, float X, float Y);
    void Lblbeats_MouseMove(int Button, int Shift, float X, float Y);
    void Lblbeats_MouseUp(int Button, int Shift, float X, float Y);

    // ---- tracks and instruments
    void TrackSel_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void TrackSel_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void TrackSel_Click(int Index);
    void TrackHide_Click(int Index);
    void Combo1_Click();
    void Combo5_Click();
    void LblInst1_DblClick();
    void LblInst2_DblClick();
    void Command2_Click();
    void Command3_Click();

    // ---- chords
    void Ch_Click(int Index);
    void Combo3_Click();

    // ---- channels: volume and effects
    void ResetChannels();
    // Shows the selected channel's effects (nullptr when it has no record).
    const ChannelRecord* ShowTrackEffects();
    // Shows them and copies them into every column of the selected track.
    void SyncTrackEffects();
    // The channels take the effects of the song just read, and show them.
    void TakeSongEffects();

    // ---- what the other windows ask of this toolbar
    // Makes `track` the current track as a press on its button does (its
    // Click calls back the main window), then sets the button and the
    // current-track marker on its hide box once more: the call back pumps
    // input, which may have moved them. A number without a button is skipped.
    void SelectTrack(int16_t track);
    // After a clear: track 0 selected, and its Click run once more for the
    // main window; no chord or strum switch ticked; the first page in front.
    void ResetForClearedScore();
    // The device list on its mapper row; its Click stores -1 and has the main
    // window open the mapper.
    void SelectMapperDevice();
    // The volume page's heading and value for a track, and the names of the
    // chosen instrument and drum sound.
    void ShowTrackVolume(int16_t track, int16_t volume);
    void ShowMelodicInstrument(const QString& name);
    void ShowPercussionInstrument(const QString& name);

    // Whether track t's switch is ticked (value 1); a missing box counts as
    // not ticked, as for the percussion tracks' chord switches.
    bool TrackHidden(int track) const;
    bool ChordTicked(int track) const;
    bool StrumTicked(int track) const;

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void CreateTrackControls();
    void CreateChordControls();
    void CreateSoundControls();
    void CreateSetupControls();
    void DesignTrackPage();
    void DesignChordPage();
    void DesignSoundPage();
    void DesignSetupPage();
    void SelectStoredDevice();
    void ChangeSongLength(int sign);
    // An effect slider's drag step: the value label re-read, stored in the
    // selected channel's record and sent as `controller`.
    void EffectDragged(ui::Label& value, int controller);
    void VolumeDragged();
    void SendToOutput(uint32_t message) const;

    std::unique_ptr<ui::LabelSlider> tempoSlider_;
    std::unique_ptr<ui::LabelSlider> beatsSlider_;
    std::unique_ptr<ui::LabelSlider> volumeSlider_;
    std::unique_ptr<ui::LabelSlider> modSlider_;
    std::unique_ptr<ui::LabelSlider> panSlider_;
    std::unique_ptr<ui::LabelSlider> reverbSlider_;
    std::unique_ptr<ui::LabelSlider> chorusSlider_;
    int32_t deviceCount_ = 0;
    int32_t storedDevice_ = 0;
    bool loading_ = false;
    // Set while Design puts the controls back: their handlers do nothing then.
    bool designing_ = false;
};

// The one Setup toolbar, loaded (hidden) on first touch.
Form3& form3();
// The toolbar if it was ever created, without loading it.
Form3* form3IfCreated();

}  // namespace zl
