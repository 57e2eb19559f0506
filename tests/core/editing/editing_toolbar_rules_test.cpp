// The Editing toolbar's rules: the duplication boxes' values, "Beats" kept
// within "Repeat", the duplication's track range and the on/off toggles.
#include <gtest/gtest.h>

#include "core/editing/editing_toolbar_rules.h"

namespace zl::editbar {
namespace {

TEST(EditingToolbarRules, BoxValueReadsTheLeadingNumberRoundedToSixteenBits) {
    const struct {
        const char* text;
        std::optional<int16_t> value;
    } cases[] = {
        {"60", 60},       {" 12", 12},          {"7.5", 8},  {"6.5", 6},  // halves to even
        {"12abc", 12},    {"abc", 0},           {"", 0},     {"-3", -3},
        {"32767", 32767}, {"32768", std::nullopt}, {"1e9", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(BoxValue(c.text), c.value) << c.text;
}

TEST(EditingToolbarRules, BeatsNeverExceedsRepeat) {
    const struct {
        const char* repeat;
        const char* beats;
        std::optional<QString> beatsAfter;
    } cases[] = {
        {"10", "20", QString("10")},  // typing 10 into "Repeat" while "Beats" holds 20
        {"20", "30", QString("20")},  // typing 30 into "Beats" while "Repeat" holds 20
        {"20", "20", std::nullopt},
        {"28", "12", std::nullopt},
        {"x", "5", QString("x")},     // no number counts as 0: the text itself is copied
        {"5", "x", std::nullopt},
        {"9.5", "9.7", QString("9.5")},  // compared as numbers, not as rounded values
    };
    for (const auto& c : cases)
        EXPECT_EQ(BeatsWithinRepeat(c.repeat, c.beats), c.beatsAfter) << c.repeat << " / " << c.beats;
}

TEST(EditingToolbarRules, DuplicationTracksFollowMelodyAndPercussion) {
    const struct {
        bool melody, percussion;
        int16_t first, last;
    } cases[] = {{true, true, 0, 12}, {true, false, 0, 7}, {false, true, 8, 12}, {false, false, 8, 7}};
    for (const auto& c : cases) {
        const TrackRange r = DuplicateTracks(c.melody, c.percussion);
        EXPECT_EQ(r.first, c.first) << c.melody << c.percussion;
        EXPECT_EQ(r.last, c.last) << c.melody << c.percussion;
    }
}

TEST(EditingToolbarRules, TogglesSwapTrueAndFalseAndLeaveOtherValues) {
    EXPECT_EQ(ToggledFlag(0), int16_t{-1});
    EXPECT_EQ(ToggledFlag(-1), int16_t{0});
    EXPECT_EQ(ToggledFlag(1), std::nullopt);
    EXPECT_EQ(ToggledFlag(-2), std::nullopt);
}

TEST(EditingToolbarRules, ButtonTextsKeepTheirExactBlanks) {
    EXPECT_EQ(ButtonToolTip(3), "Save as  Score (sng) or MIDI file (mid)");
    EXPECT_EQ(ButtonToolTip(16), "Insert # Space(s) ");
    EXPECT_EQ(IconToolTip(4), "Play score");
    EXPECT_EQ(ButtonToolTip(4), "Play notes");
    EXPECT_EQ(IconToolTip(17), ButtonToolTip(17));
    EXPECT_TRUE(ButtonToolTip(0).isEmpty());
    EXPECT_TRUE(ButtonToolTip(18).isEmpty());
    EXPECT_EQ(OneTrackToolTip(true), "Edit Selected Track Only");
    EXPECT_EQ(OneTrackToolTip(false), "Edit All Tracks");
}

}  // namespace
}  // namespace zl::editbar
