// The command bar's fixed data and the small value rules of the track
// labels, chord names, sliders and stored instruments.
#include <gtest/gtest.h>

#include "core/score/command_bar_tables.h"

namespace zl {
namespace {

// Each button index from 1 to 15 has a strip and a left edge in twips; 0 and 16 have none.
TEST(CommandBarTables, ButtonsStandInThreeStripsAtTheirDesignedPlaces) {
    const struct {
        int index;
        commandbar::Strip strip;
        int left;
    } cases[] = {{1, commandbar::Strip::Main, 0},    {6, commandbar::Strip::Main, 2220},
                 {7, commandbar::Strip::Stop, 0},    {8, commandbar::Strip::Stop, 450},
                 {9, commandbar::Strip::Main, 3600}, {13, commandbar::Strip::Main, 5910},
                 {14, commandbar::Strip::Exit, 45},  {15, commandbar::Strip::Main, 4950}};
    for (const auto& c : cases) {
        const auto place = commandbar::ButtonAt(c.index);
        ASSERT_TRUE(place) << c.index;
        EXPECT_EQ(place->strip, c.strip) << c.index;
        EXPECT_EQ(place->leftTwips, c.left) << c.index;
    }
    EXPECT_FALSE(commandbar::ButtonAt(0));
    EXPECT_FALSE(commandbar::ButtonAt(16));
    // Left to right on the main strip: 1..6, 9, 10, 11, 15, 12, 13.
    std::vector<int> mainOrder;
    std::vector<commandbar::ButtonPlace> main;
    for (const auto& p : commandbar::Buttons())
        if (p.strip == commandbar::Strip::Main) main.push_back(p);
    // Sorting the main-strip buttons by left edge turns table order into left-to-right order,
    // which is how button 15 at 4950 lands between 11 and 12.
    std::sort(main.begin(), main.end(), [](auto a, auto b) { return a.leftTwips < b.leftTwips; });
    for (const auto& p : main) mainOrder.push_back(p.index);
    EXPECT_EQ(mainOrder, (std::vector<int>{1, 2, 3, 4, 5, 6, 9, 10, 11, 15, 12, 13}));
}

TEST(CommandBarTables, TooltipsKeepTheirExactTexts) {
    // Texts are compared exactly, the doubled blank and the trailing blank included.
    EXPECT_EQ(commandbar::ButtonToolTip(3), "Save as  Score (sng) or MIDI file (mid)");
    EXPECT_EQ(commandbar::ButtonToolTip(4), "Erase note on right-click");
    EXPECT_EQ(commandbar::ButtonToolTip(12), "Tutorial ");
    EXPECT_EQ(commandbar::IconToolTip(9), "Setup Toolbar");
    EXPECT_EQ(commandbar::ButtonToolTip(9), "Setup");
    // Indices with no text give the empty text instead of failing.
    EXPECT_EQ(commandbar::IconToolTip(0), "");
    EXPECT_EQ(commandbar::RightClickModeToolTip(2), "Set Polynotes on right-click");
    EXPECT_EQ(commandbar::RightClickModeToolTip(3), "");
}

TEST(TrackLabels, CaptionsTooltipsAndTheCurrentTrackNumber) {
    const struct {
        int index;
        const char* label;
        const char* tip;
        const char* current;
    } cases[] = {{0, "1", "Click to change to Channel 1", "1"},
                 {3, "4", "Click to change to Channel 4", "4"},
                 {8, "9", "Click to change to Channel 9", "9"},
                 {9, "", "Click to change to Channel 9", "10"},
                 {10, "10", "Click to change to Channel 10", "10"},
                 {12, "12", "Click to change to Channel 12", "12"}};
    // Slot 9 has an empty label and a tooltip naming channel 9, yet its current-track caption is
    // 10; from slot 10 on the numbers run on from the slot.
    for (const auto& c : cases) {
        EXPECT_EQ(tracks::TrackLabelCaption(c.index), c.label) << c.index;
        EXPECT_EQ(tracks::TrackLabelToolTip(c.index), c.tip) << c.index;
        EXPECT_EQ(tracks::CurrentTrackCaption(c.index), c.current) << c.index;
    }
    // The volume heading counts from one: index 10 is channel 11.
    EXPECT_EQ(tracks::TrackVolumeHeading(10), "Ch #11 Volume");
}

TEST(ChordNames, EachTypeIsSpelledOnMiddleC) {
    EXPECT_EQ(chords::SelectChordCaption(0), "1 note: 5C ");
    EXPECT_EQ(chords::SelectChordCaption(3), "4 note chord: 5C 5E 5G  5B");
    EXPECT_EQ(chords::SelectChordCaption(5), "4 note chord: 5C 5D# 5F# 5A#");
    EXPECT_EQ(chords::SelectChordCaption(7), "3 notes: 5C 4C 6C");
    // Chord types run from 0 to 7; outside that the caption is empty optional.
    EXPECT_FALSE(chords::SelectChordCaption(8));
    EXPECT_FALSE(chords::SelectChordCaption(-1));
}

TEST(SliderValues, EndsMiddleAndRounding) {
    const struct {
        double d, travel;
        int zeroTo127, pan;
    } cases[] = {
        {0, 19, 0, -64},        {19, 19, 127, 64},       {9.5, 19, 63, 0},
        {10, 19, 66, 3},        {9, 19, 60, -3},         {29.5, 59, 63, 0},
        // 1/256 of the travel: 0.5 - 64 is a half, which goes to the even -64.
        {1, 256, 0, -64},
    };
    for (const auto& c : cases) {
        // The zero-to-127 value drops the fraction: 10/19 of 127 is 66.8 and gives 66, 9.5/19
        // gives 63.5 and 63.
        EXPECT_EQ(sliders::ZeroTo127Value(c.d, c.travel), c.zeroTo127) << c.d << "/" << c.travel;
        // The pan value is the share times 128 less 64, rounded: 10/19 gives 3.37 and so 3, 9/19
        // gives -3.37 and -3.
        EXPECT_EQ(sliders::PanValue(c.d, c.travel), c.pan) << c.d << "/" << c.travel;
    }
    EXPECT_EQ(sliders::PanResetOffset(19), 10);  // 9.5 to the even 10
    EXPECT_EQ(sliders::PanResetOffset(21), 10);  // 10.5 to the even 10
    EXPECT_EQ(sliders::PanResetOffset(20), 10);
    EXPECT_EQ(sliders::ZeroTo127Value(5, 0), 0);  // no travel, no division
}

TEST(StoredInstruments, OutOfRangeValuesFallBackToTheDefaults) {
    const struct {
        const char* text;
        int16_t program, drum;
    } cases[] = {{"0", 0, 128},  {"127", 127, 128}, {"128", 24, 128}, {"174", 24, 174},
                 {"175", 24, 128}, {"-1", 24, 128}, {"", 24, 128},   {"40x", 24, 128}};
    for (const auto& c : cases) {
        // A program keeps values 0 to 127, else 24; a drum sound keeps 128 to 174, else 128; text
        // that is not a whole number takes the defaults.
        EXPECT_EQ(instruments::ProgramFromSetting(c.text), c.program) << c.text;
        EXPECT_EQ(instruments::DrumSoundFromSetting(c.text), c.drum) << c.text;
    }
}

TEST(StoredInstruments, NoteProgramChangeIsComputedInSixteenBits) {
    EXPECT_EQ(instruments::NoteProgramChange(40, 2), 40u * 256 + 0xC2);
    // 127 times 256 plus 0xCC is 32716, under the 16-bit limit of 32767, so it is still given.
    EXPECT_EQ(instruments::NoteProgramChange(127, 12), 127u * 256 + 0xCC);
    EXPECT_FALSE(instruments::NoteProgramChange(128, 0));  // 32960 does not fit
}

}  // namespace
}  // namespace zl
