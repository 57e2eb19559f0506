/*
 * Holds the command bar's button places and tooltips, the track labels' numbering, captions and
 * colours, the checks on stored instrument settings, the chord captions and the slider value
 * formulas, with no widgets involved. The table lookups range-check their index and give an empty
 * or zero result outside it, so callers can pass any index from the hover loops.
 */
#include "core/score/command_bar_tables.h"

#include <cmath>

#include "core/base/vb_math.h"

namespace zl {

namespace commandbar {

// Built once on first call. The entries stay in index order, because ButtonAt relies on that order
// to find button i at position i - 1.
const std::array<ButtonPlace, 15>& Buttons() {
    // The main strip runs 1..6, then 9, 10, 11, 15, 12, 13; stop and stop all
    // sound have their own strip, and so has exit.
    static const std::array<ButtonPlace, 15> kButtons{{
        {1, Strip::Main, 0},
        {2, Strip::Main, 435},
        {3, Strip::Main, 885},
        {4, Strip::Main, 1335},
        {5, Strip::Main, 1785},
        {6, Strip::Main, 2220},
        {7, Strip::Stop, 0},
        {8, Strip::Stop, 450},
        {9, Strip::Main, 3600},
        {10, Strip::Main, 4050},
        {11, Strip::Main, 4500},
        {12, Strip::Main, 5445},
        {13, Strip::Main, 5910},
        {14, Strip::Exit, 45},
        {15, Strip::Main, 4950},
    }};
    return kButtons;
}

std::optional<ButtonPlace> ButtonAt(int index) {
    // Catches 0, 16 and 17 from the hover range, which have no button.
    if (index < kFirstButton || index > kLastButton) return std::nullopt;
    return Buttons()[static_cast<size_t>(index - 1)];
}

QString ButtonToolTip(int index) {
    switch (index) {
        case kClear: return QStringLiteral("Clear all notes");
        case kOpen: return QStringLiteral("Open Score File (sng)");
        case kSaveAs: return QStringLiteral("Save as  Score (sng) or MIDI file (mid)");
        // Button 4 starts with the tooltip of mode 0, the start-up right-click mode; the texts for
        // the other modes come from RightClickModeToolTip.
        case kRightClickMenu: return RightClickModeToolTip(0);
        case kRewind: return QStringLiteral("Return to Start");
        case kPlay: return QStringLiteral("Play notes");
        case kStop: return QStringLiteral("Stop");
        case kStopAllSound: return QStringLiteral("Stop all sound");
        case kSetupMenu: return QStringLiteral("Setup");
        case kEditingToolbar: return QStringLiteral("Editing Toolbar");
        case kRecordingToolbar: return QStringLiteral("Recording Toolbar");
        case kTutorial: return QStringLiteral("Tutorial ");
        case kHelpMenu: return QStringLiteral("Help");
        case kExit: return QStringLiteral("Exit");
        case kKeyboard: return QStringLiteral("Keyboard");
        default: return QString();
    }
}

QString IconToolTip(int index) {
    // Only the setup icon differs from its button, reading "Setup Toolbar" instead of "Setup".
    // Index 0 falls through to the default and gets an empty text.
    if (index == kSetupMenu) return QStringLiteral("Setup Toolbar");
    return ButtonToolTip(index);
}

QString RightClickModeToolTip(int mode) {
    switch (mode) {
        case 0: return QStringLiteral("Erase note on right-click");
        case 1: return QStringLiteral("Menu on right-click");
        case 2: return QStringLiteral("Set Polynotes on right-click");
        default: return QString();
    }
}

}  // namespace commandbar

namespace tracks {

bool HasTrackLabel(int index) { return index >= 0 && index <= kLastTrack && index != kTrackWithoutLabel; }

// Track 8 and track 9 both come out as 9, and track 12 comes out as 12. Track 9 carries no label,
// so the labels read 1..9 and then 10..12.
int ShownTrackNumber(int index) { return index < 9 ? index + 1 : index; }

QString TrackLabelCaption(int index) {
    return HasTrackLabel(index) ? QString::number(ShownTrackNumber(index)) : QString();
}

// Unlike ShownTrackNumber, the switch here comes after 9: track 9 reads 10, and track 10 also
// reads 10.
QString CurrentTrackCaption(int index) { return QString::number(index <= 9 ? index + 1 : index); }

QString TrackLabelToolTip(int index) {
    return QStringLiteral("Click to change to Channel ") + QString::number(ShownTrackNumber(index));
}

uint32_t DesignTrackColour(int index) {
    static constexpr uint32_t kColours[13] = {0xFF,     0xFF0000, 0xFF00,   0xFF00FF, 0xFFFF00, 0x80FF,  0xFFFF,
                                              0xFFC0C0, 0xC000C0, 0xFF80FF, 0xC0,     0xC00000, 0xC0C0};
    // Any index outside 0..12 gives 0 instead of reading past the table.
    return index >= 0 && index <= kLastTrack ? kColours[index] : 0;
}

QString TrackVolumeHeading(int index) {
    return QStringLiteral("Ch #") + QString::number(index + 1) + QStringLiteral(" Volume");
}

}  // namespace tracks

namespace instruments {

int16_t ProgramFromSetting(const QString& text) {
    int16_t v = kDefaultProgram;
    // A failed parse or a program outside 0..127, such as "200", falls back to 24.
    if (!StoreInt16(v, text) || v < 0 || v > 127) v = kDefaultProgram;
    return v;
}

int16_t DrumSoundFromSetting(const QString& text) {
    int16_t v = kDefaultDrumSound;
    // Only 128..174 is accepted; "127" or "175" gives 128.
    if (!StoreInt16(v, text) || v < kDefaultDrumSound || v > kLastDrumSound) v = kDefaultDrumSound;
    return v;
}

std::optional<uint32_t> NoteProgramChange(int program, int channel) {
    int16_t message = 0;
    // Program 24 on channel 0 gives 24 * 256 + 192 = 6336. Program 128 gives 32960, which does not
    // fit in 16 bits, so the result is empty.
    if (!StoreInt16(message, static_cast<int64_t>(program) * 256 + 0xC0 + channel) || message < 0)
        return std::nullopt;
    return static_cast<uint32_t>(message);
}

}  // namespace instruments

namespace chords {

std::optional<QString> SelectChordCaption(int index) {
    // The double blanks and the trailing blank are part of the names. Type 5
    // (offsets 3, 6, 10) is spelled with its own notes like every other type.
    static const char* const kCaptions[8] = {
        "1 note: 5C ",
        "4 note chord: 5C 5E 5G 6C",
        "4 note chord: 5C 5D#  5G 6C",
        "4 note chord: 5C 5E 5G  5B",
        "4 note chord: 5C 5D# 5G 5A#",
        "4 note chord: 5C 5D# 5F# 5A#",
        "2 notes: 5C 4C",
        "3 notes: 5C 4C 6C",
    };
    // Any index outside the eight captions gives an empty optional instead of a read outside the
    // array.
    if (index < 0 || index > 7) return std::nullopt;
    return QString::fromLatin1(kCaptions[index]);
}

}  // namespace chords

namespace sliders {

int ZeroTo127Value(double d, double travel) {
    // A zero, negative or NaN travel gives 0 instead of dividing by it.
    if (!(travel > 0)) return 0;
    const float v = static_cast<float>(d) / static_cast<float>(travel) * 127.0f;
    // With d = 50 on a travel of 100, 0.5 * 127 = 63.5, which floors to 63; the full travel gives
    // 127.
    return static_cast<int>(std::floor(v));
}

int PanValue(double d, double travel) {
    if (!(travel > 0)) return 0;
    const float v = static_cast<float>(d) / static_cast<float>(travel) * 128.0f - 64.0f;
    // An offset of 0 gives -64, half the travel gives 0, and the full travel gives +64.
    return static_cast<int>(VbRound(v));
}

// A travel of 101 gives 50.5, which rounds to the even neighbour, 50.
int PanResetOffset(double travel) { return static_cast<int>(VbRound(travel / 2)); }

}  // namespace sliders

}  // namespace zl
