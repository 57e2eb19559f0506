#pragma once
// The four label sliders of the compose panel, free of widgets: the text each
// writes into its box for a fraction f of its travel, and its right-button
// reset. The window's LabelSlider (platform/ui) does the dragging and calls
// these as its formula; the boxes hold the values the compose loop, the
// replay and the export read.
//
//   slider          box      while dragging                 reset
//   playing speed   Text2    13 - 12 f (ms per tick)        "10", knob at 1/4
//   pauses          Text11   13 - 12 f (pause factor)       "1", knob at the end
//   file tempo      Text8    4 x Round(125 f), also Tempo   "200", knob at 2/5,
//                                                           Tempo unchanged
//   compression     Text12   6 f + 1                        "2.5", knob at 1/4
//
// The speed and compression resets put the knob where the dragging rule reads
// the value they write, so the box and the knob always agree.
#include <cstdint>

#include <QString>

namespace zl::takes {

// Track 945 twips, knob 105: 840 twips of travel.
inline constexpr double kPanelTrackTwips = 945;
inline constexpr double kPanelKnobTwips = 105;

// A fractional value as the boxes show it: the single-precision number with
// up to seven significant digits ("10.21429"); a whole number plainly.
QString SliderNumberText(double value);

QString PlayingSpeedText(double f);
QString PausesText(double f);
QString CompressionText(double f);
// The file tempo, 0..500 in steps of 4.
int FileTempoValue(double f);
QString FileTempoText(double f);

struct PanelSliderReset {
    double homeFraction;
    const char* text;
};
inline constexpr PanelSliderReset kPlayingSpeedReset{0.25, "10"};
inline constexpr PanelSliderReset kPausesReset{1.0, "1"};
inline constexpr PanelSliderReset kFileTempoReset{50.0 / 125.0, "200"};
inline constexpr PanelSliderReset kCompressionReset{0.25, "2.5"};

// The boxes' design values.
inline constexpr const char* kDesignPlayingSpeed = "10";
inline constexpr const char* kDesignPauses = "13";
inline constexpr const char* kDesignFileTempo = "200";
inline constexpr const char* kDesignCompression = "2.5";

}  // namespace zl::takes
