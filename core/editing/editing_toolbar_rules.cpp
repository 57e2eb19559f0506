/*
 * Answers the Editing toolbar's questions with plain values. Tooltips come from a fixed text table
 * indexed by button number, and the boxes are read numerically through Val and VbToInteger. Small
 * rules cover the duplication range, the toggles and the default position.
 */
#include "core/editing/editing_toolbar_rules.h"

#include <array>

#include "core/base/vb_math.h"

namespace zl::editbar {
namespace {

const std::array<const char*, kLastButton> kToolTips = {
    "Clear all notes",
    "Open File",
    "Save as  Score (sng) or MIDI file (mid)",
    "Play notes",
    "Play Selection",
    "Pause",
    "Stop",
    "Return to Start",
    "Show playing position",
    "Loop song",
    "Draw/Select mode toggle",
    "Copy Selection",
    "Cut Selection",
    "Paste (Overwrite)",
    "Paste (Insert)",
    "Insert # Space(s) ",
    "Duplicate notes",
};

}  // namespace

QString ButtonToolTip(int index) {
    if (index < kFirstButton || index > kLastButton) return QString();
    // Buttons count from 1 and the table from 0, so button 12 reads entry 11, "Copy Selection".
    return QString::fromLatin1(kToolTips[static_cast<size_t>(index - 1)]);
}

QString IconToolTip(int index) {
    if (index == kPlay) return QStringLiteral("Play score");
    return ButtonToolTip(index);
}

QString OneTrackToolTip(bool oneTrackOnly) {
    return oneTrackOnly ? QStringLiteral("Edit Selected Track Only") : QStringLiteral("Edit All Tracks");
}

std::optional<int16_t> BoxValue(const QString& text) { return VbToInteger<int16_t>(Val(text)); }

std::optional<QString> BeatsWithinRepeat(const QString& repeatText, const QString& beatsText) {
    // Numbers, not texts, are compared. Repeat "8" with Beats "12" gives "8", while Repeat "12"
    // with Beats "9" leaves Beats alone.
    if (Val(repeatText) < Val(beatsText)) return repeatText;
    return std::nullopt;
}

TrackRange DuplicateTracks(bool melody, bool percussion) {
    return {static_cast<int16_t>(melody ? 0 : 8), static_cast<int16_t>(percussion ? 12 : 7)};
}

std::optional<int16_t> ToggledFlag(int16_t flag) {
    if (flag == 0) return int16_t{-1};
    if (flag == -1) return int16_t{0};
    return std::nullopt;
}

// Example: a screen of 19200 and a window of 4800 give a left of 7400.
double DefaultLeft(double screenWidth, double windowWidth) { return (screenWidth - windowWidth) / 2 + 200; }

double DefaultTop(double screenHeight, double windowHeight) { return screenHeight - windowHeight - 700; }

}  // namespace zl::editbar
