#pragma once
// The fixed data of the main window's command bar, track labels, chord names
// and note-property sliders, free of widgets so it can be checked directly.
//
//   commandbar::Buttons()        where each of the fifteen buttons stands
//   commandbar::ButtonToolTip()  the texts shown over a button and its icon
//   tracks::...                  the track labels' captions and tooltips
//   chords::SelectChordCaption() the chord name shown for a chord type
//   sliders::...                 the values the five sliders show
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace zl {

namespace commandbar {

inline constexpr int kFirstButton = 1;
inline constexpr int kLastButton = 15;
// The hover loops run over this range; indexes without a button are skipped.
inline constexpr int kLastHoverIndex = 17;

// A command button is 390 x 390 twips (26 pixels square).
inline constexpr int kButtonTwips = 390;
inline constexpr int kButtonTopTwips = 15;
// Icons sit centred across and at 40 % of the free height.
inline constexpr double kIconXFraction = 0.5;
inline constexpr double kIconYFraction = 0.4;

// The three strips: only the main one is disabled while a song plays, so
// Stop, Stop all sound and Exit stay usable.
enum class Strip { Main, Stop, Exit };

struct ButtonPlace {
    int index;
    Strip strip;
    int leftTwips;  // inside its strip
};

// The fifteen buttons, in index order.
const std::array<ButtonPlace, 15>& Buttons();
// The place of button `index`; empty for an index without a button.
std::optional<ButtonPlace> ButtonAt(int index);

// The command numbers the dispatcher knows.
enum Command : int {
    kClear = 1,
    kOpen = 2,
    kSaveAs = 3,
    kRightClickMenu = 4,
    kRewind = 5,
    kPlay = 6,
    kStop = 7,
    kStopAllSound = 8,
    kSetupMenu = 9,
    kEditingToolbar = 10,
    kRecordingToolbar = 11,
    kTutorial = 12,
    kHelpMenu = 13,
    kExit = 14,
    kKeyboard = 15,
};

// The tooltip of button `index`; empty for an index without a button.
QString ButtonToolTip(int index);
// The tooltip of icon `index`: the button's, but for index 9; icon 0 has
// none.
QString IconToolTip(int index);

// The right-click modes and the text shown on button 4 for each; empty for
// any other mode.
inline constexpr int kRightClickModes = 3;
QString RightClickModeToolTip(int mode);

}  // namespace commandbar

namespace tracks {

// Tracks 0..12; track 9 has no label on the main window.
inline constexpr int kLastTrack = 12;
inline constexpr int kTrackWithoutLabel = 9;
bool HasTrackLabel(int index);

// The number a track is shown with: index + 1 up to track 8, the index
// itself from track 9 on (so tracks 9 and 10 both read "10").
int ShownTrackNumber(int index);
QString TrackLabelCaption(int index);
// The current-track label's caption: index + 1 up to track 9, the index
// itself from track 10 on.
QString CurrentTrackCaption(int index);
// "Click to change to Channel " and the label's own number.
QString TrackLabelToolTip(int index);
// The colour a track's label is designed with (red in the low byte), the
// same as the Setup toolbar's track buttons; 0 for any other index.
uint32_t DesignTrackColour(int index);

// The Setup toolbar's volume heading for a track: "Ch #" & (index + 1) & " Volume".
QString TrackVolumeHeading(int index);

}  // namespace tracks

namespace instruments {

// The stored instrument choices, validated: "Intrumentval" must be a program
// 0..127 (else 24), "Intrumentval2" a percussion sound 128..174 (else 128).
inline constexpr int16_t kDefaultProgram = 24;
inline constexpr int16_t kDefaultDrumSound = 128;
inline constexpr int16_t kLastDrumSound = 174;
int16_t ProgramFromSetting(const QString& text);
int16_t DrumSoundFromSetting(const QString& text);

// The program change sent for one note's instrument: program x 256 + 0xC0 +
// channel, computed in 16 bits; empty when it does not fit.
std::optional<uint32_t> NoteProgramChange(int program, int channel);

}  // namespace instruments

namespace chords {

// The chord name shown for chord type `index` (0..7), spelled on 5C; empty
// for any other index.
std::optional<QString> SelectChordCaption(int index);

}  // namespace chords

namespace sliders {

// The knob's offset `d` along a track whose travel (track extent minus knob
// extent) is `travel`, turned into the value shown, computed in 32-bit
// floating point as the captions always were.
// Velocity and the effects 0..127: d / travel x 127, rounded down.
int ZeroTo127Value(double d, double travel);
// Pan -64..+64: d / travel x 128 - 64, rounded half to even.
int PanValue(double d, double travel);

// The pan knob's place after a reset of all sliders: half the travel,
// rounded half to even (so an odd travel leaves the caption off centre).
int PanResetOffset(double travel);

}  // namespace sliders

}  // namespace zl
