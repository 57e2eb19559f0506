#pragma once
// The Setup toolbar: device, tempo, beats per measure, song length, row
// height, and the per-track buttons and switches that the rest of the program
// reads directly (TrackSel colours, TrackHide, Ch, Chkstrum).
#include "platform/ui/controls.h"

namespace zl {

class Form3 : public ui::Form {
public:
    Form3();

    ui::TabContainer* SSTab1 = nullptr;
    // Tracks page.
    ui::ControlArray<ui::OptionButton> TrackSel{this, "TrackSel"};
    ui::ControlArray<ui::CheckBox> TrackHide{this, "TrackHide"};
    ui::ControlArray<ui::CheckBox> Ch{this, "Ch"};
    ui::ControlArray<ui::CheckBox> Chkstrum{this, "Chkstrum"};
    ui::Image* Image3 = nullptr;  // the current-track marker picture
    // Sound control page.
    ui::Label* TempoLabel = nullptr;
    ui::Label* TxBeats = nullptr;
    // Setup page.
    ui::ComboBox* Combo2 = nullptr;
    ui::TextBox* Text1 = nullptr;
    ui::TextBox* Text2 = nullptr;
    ui::TextBox* Text3 = nullptr;
    ui::VScrollBar* VScroll3 = nullptr;
    ui::CheckBox* Check1 = nullptr;
    ui::ControlArray<ui::Image> Resizer{this, "Resizer"};

    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload(int& Cancel) override;

    void Combo2_Click();
    void TempoLabel_Change();
    void TxBeats_Change();
    void Text3_Change();
    void VScroll3_Change();
    void Check1_Click();
    void TrackSel_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void TrackSel_Click(int Index);

    // What the other windows ask of this toolbar.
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

private:
    void SelectStoredDevice();
    void SetLabelIfBuilt(const char* name, const QString& caption);
    int32_t deviceCount_ = 0;
    int32_t storedDevice_ = 0;
};

// The one Setup toolbar, loaded (hidden) on first touch.
Form3& form3();
// The toolbar if it was ever created, without loading it.
Form3* form3IfCreated();

}  // namespace zl
