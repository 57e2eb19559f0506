#pragma once
// The Editing toolbar's rules, free of widgets: the texts its seventeen
// buttons show, how its number boxes turn into the duplication values, the
// rule that keeps "Beats" within "Repeat", the track range of a duplication
// and the two on/off toggles of the play position and the loop.
//
// The window reads its boxes and settings, asks these, and writes the
// answers back into its boxes and the shared state.
#include <QString>
#include <cstdint>
#include <optional>

#include "core/score/setup_toolbar.h"

namespace zl::editbar {

inline constexpr int kFirstButton = 1;
inline constexpr int kLastButton = 17;

// The commands behind the button numbers.
enum Command : int {
    kClear = 1,
    kOpen = 2,
    kSaveAs = 3,
    kPlay = 4,
    kPlaySelection = 5,
    kPause = 6,
    kStop = 7,
    kRewind = 8,
    kPlayPosition = 9,
    kLoop = 10,
    kDrawSelect = 11,
    kCopy = 12,
    kCut = 13,
    kPasteOver = 14,
    kPasteInsert = 15,
    kInsertSpaces = 16,
    kDuplicate = 17,
};
// Buttons 12 to 17 work only in the selecting state.
inline constexpr int kFirstEditButton = kCopy;
inline constexpr int kLastEditButton = kDuplicate;

// The tooltip of button `index`; empty outside 1..17. The texts are exact,
// blanks included ("Save as  Score ...", "Insert # Space(s) ").
QString ButtonToolTip(int index);
// The tooltip of the icon on button `index`: the button's, but for the play
// button's icon, which reads "Play score".
QString IconToolTip(int index);

// The one-track box tells its state in its tooltip.
QString OneTrackToolTip(bool oneTrackOnly);

// Icons sit at 40 % of the free width and half the free height of their
// button.
inline constexpr double kIconXFraction = 0.4;
inline constexpr double kIconYFraction = 0.5;

// A number box's value as the duplication reads it: the number the text
// starts with (0 when none), rounded half to even; empty when that does not
// fit 16 bits, so the value it would set stays as it was.
std::optional<int16_t> BoxValue(const QString& text);

// After a change of "Repeat" or "Beats": the text "Beats" must take so that
// it never exceeds "Repeat" (the text of "Repeat" itself), or empty when
// "Beats" may stay as it is.
std::optional<QString> BeatsWithinRepeat(const QString& repeatText, const QString& beatsText);

// The spinners beside the three boxes: their ranges and design values.
struct SpinnerRange {
    int low;
    int high;
    int start;
};
inline constexpr SpinnerRange kNotesSpinner{0, 99, 60};
inline constexpr SpinnerRange kCycleSpinner{0, 60, 28};

// The boxes' texts before the stored ones are applied.
inline constexpr const char* kDesignNotes = "60";
inline constexpr const char* kDesignCycle = "28";
inline constexpr const char* kDesignSpaces = "1";
// The defaults of the stored "Notes", "Repeat", "Beats" and "Spaces".
inline constexpr const char* kDefaultNotes = "60";
inline constexpr const char* kDefaultRepeat = "12";
inline constexpr const char* kDefaultBeats = "12";
inline constexpr const char* kDefaultSpaces = "1";

// The tracks a duplication passes to the repeated copy: from 0 with the
// melody ticked, else from 8; up to 12 with the percussion ticked, else up
// to 7. With neither ticked the range is 8 to 7, which copies nothing.
struct TrackRange {
    int16_t first;
    int16_t last;
};
TrackRange DuplicateTracks(bool melody, bool percussion);

// The play-position and loop toggles: 0 becomes -1 and -1 becomes 0; any
// other value is left alone (empty).
std::optional<int16_t> ToggledFlag(int16_t flag);

// Where the toolbar opens when no position is stored (twips): 200 right of
// the screen's centre, 700 above the screen's bottom edge.
double DefaultLeft(double screenWidth, double windowWidth);
double DefaultTop(double screenHeight, double windowHeight);

}  // namespace zl::editbar
