// The compose panel's sliders: the text each writes for a knob position, and
// resets that put the knob where the box's value lies.
#include <gtest/gtest.h>

#include "core/synth/take_panel.h"

using namespace zl;

TEST(TakePanel, SliderTextsAlongTheTravel) {
    const double travel = takes::kPanelTrackTwips - takes::kPanelKnobTwips;
    // Travel is the track minus the knob, so an offset of d twips is the fraction d / 840 used
    // below.
    ASSERT_EQ(travel, 840);
    struct Case {
        double d;  // knob offset in twips
        const char* speed;
        const char* compression;
        int tempo;
    };
    // Speed falls as 13 − 12f and compression rises as 1 + 6f; at f = 195/840 these give 10.21429
    // and 2.392857, and the tempo is four times the rounded 125f.
    const Case cases[] = {
        {0, "13", "1", 0},
        {195, "10.21429", "2.392857", 116},  // f = 0.2321...: 125 f = 29.02 -> 29
        {420, "7", "4", 248},                 // 125 f = 62.5 -> 62 (halves to even)
        {840, "1", "7", 500},
    };
    for (const Case& c : cases) {
        const double f = c.d / travel;
        EXPECT_EQ(takes::PlayingSpeedText(f), c.speed) << c.d;
        // The pauses slider shares the speed formula.
        EXPECT_EQ(takes::PausesText(f), c.speed) << c.d;
        EXPECT_EQ(takes::CompressionText(f), c.compression) << c.d;
        EXPECT_EQ(takes::FileTempoValue(f), c.tempo) << c.d;
        EXPECT_EQ(takes::FileTempoText(f), QString::number(c.tempo)) << c.d;
    }
}

TEST(TakePanel, EachResetPutsTheKnobWhereItsTextLies) {
    struct Case {
        const char* name;
        takes::PanelSliderReset reset;
        QString (*formula)(double);
    };
    const Case cases[] = {
        {"speed", takes::kPlayingSpeedReset, takes::PlayingSpeedText},
        {"pauses", takes::kPausesReset, takes::PausesText},
        {"tempo", takes::kFileTempoReset, takes::FileTempoText},
        {"compression", takes::kCompressionReset, takes::CompressionText},
    };
    // Feeding each reset's home fraction through its own formula must give the reset's text, so
    // the knob and the box agree.
    for (const Case& c : cases) EXPECT_EQ(c.formula(c.reset.homeFraction), c.reset.text) << c.name;
    // The speed and compression resets also match the design defaults.
    EXPECT_STREQ(takes::kPlayingSpeedReset.text, takes::kDesignPlayingSpeed);
    EXPECT_STREQ(takes::kCompressionReset.text, takes::kDesignCompression);
}
