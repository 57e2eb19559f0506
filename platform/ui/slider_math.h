#pragma once
// The geometry of a label slider, free of widgets: where the knob goes for a
// pointer position along the track, and the fraction of the travel it marks.
//
// The pointer holds the knob at its middle: the offset d is the pointer's
// coordinate (from the track's own edge) minus half the knob's extent,
// clamped to 0..R, where the travel R is the track's extent minus the knob's.
// The slider's value is then computed by its owner from f = d / R.
#include <algorithm>

namespace zl::ui {

struct SliderStop {
    double offset = 0;    // d: knob edge relative to the track edge
    double fraction = 0;  // f = d / R (0 when there is no travel)
};

inline double SliderTravel(double trackExtent, double knobExtent) { return trackExtent - knobExtent; }

inline SliderStop SliderStopAt(double pointer, double trackExtent, double knobExtent) {
    const double travel = SliderTravel(trackExtent, knobExtent);
    SliderStop s;
    if (!(travel > 0)) return s;  // a knob as large as its track cannot move
    s.offset = std::clamp(pointer - knobExtent / 2, 0.0, travel);
    s.fraction = s.offset / travel;
    return s;
}

}  // namespace zl::ui
