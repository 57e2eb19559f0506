/*
 * Sets shared colours and styles on a slider's track label and knob shape. Positions and sizes are
 * left to the calling window, and every call resets the track's tag to "0".
 */
#include "windows/shell/slider_look.h"

namespace zl::shell {

void DesignSliderTrack(ui::Label& track, const QString& tip) {
    track.SetCaption(QString());
    track.SetToolTipText(tip);
    track.SetBackColor(ui::Rgb(176, 184, 200));
    track.SetBorderStyle(1);
    track.SetTag(QStringLiteral("0"));
}

void DesignSliderKnob(ui::Shape& knob) {
    knob.SetBackStyle(1);
    knob.SetBackColor(ui::Rgb(40, 60, 120));
    knob.SetFillStyle(0);
    knob.SetFillColor(ui::Rgb(40, 60, 120));
    knob.SetBorderColor(ui::Rgb(230, 230, 240));
}

}  // namespace zl::shell
