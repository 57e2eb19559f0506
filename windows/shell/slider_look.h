#pragma once
// The look every label slider of the program shares: a grey-blue sunken
// track and a dark blue knob with a light rim. Windows lay the parts out;
// this only paints them alike.
#include "platform/ui/controls.h"

namespace zl::shell {

// A slider's track: no caption, the tooltip, the grey-blue face, a border,
// and Tag "0" (the drag flag the slider reads).
void DesignSliderTrack(ui::Label& track, const QString& tip);
// A slider's knob: a filled dark blue shape with a light border.
void DesignSliderKnob(ui::Shape& knob);

}  // namespace zl::shell
