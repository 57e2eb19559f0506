/*
 * Turns a label into a slider track whose Tag holds "1" while a drag is on and "0" otherwise.
 * ConnectTrack routes the track's mouse events here, and each move maps the pointer to a knob
 * offset and a fraction. It then moves the knob, writes the formula's text into the value control
 * and calls Changed. PlaceAt, PlaceAtFraction and Reset place the knob from code in the same way,
 * while MoveKnobToFraction only moves the knob.
 */
#include "platform/ui/label_slider.h"

#include <algorithm>

#include "platform/ui/text_box.h"
#include "platform/ui/virtual_keys.h"

namespace zl::ui {

LabelSlider::LabelSlider(Label* track, Control* knob, Control* value, Axis axis, Formula formula)
    : track_(track), knob_(knob), value_(value), axis_(axis), formula_(std::move(formula)) {
    // The slider starts as not dragging, so moves before a press are ignored.
    if (track_) track_->SetTag(QStringLiteral("0"));
}

void LabelSlider::SetReset(double homeFraction, const QString& defaultText, std::function<void()> afterReset) {
    reset_ = ResetRule{std::clamp(homeFraction, 0.0, 1.0), defaultText, std::move(afterReset)};
}

void LabelSlider::ConnectTrack() {
    if (!track_) return;
    track_->MouseDown = [this](int b, int s, float x, float y) { MouseDown(b, s, x, y); };
    track_->MouseMove = [this](int b, int s, float x, float y) { MouseMove(b, s, x, y); };
    track_->MouseUp = [this](int b, int s, float x, float y) { MouseUp(b, s, x, y); };
}

bool LabelSlider::Dragging() const { return track_ && track_->Tag() == QLatin1String("1"); }

double LabelSlider::TrackExtent() const {
    if (!track_) return 0;
    return axis_ == Axis::Horizontal ? track_->Width() : track_->Height();
}

double LabelSlider::KnobExtent() const {
    if (!knob_) return 0;
    return axis_ == Axis::Horizontal ? knob_->Width() : knob_->Height();
}

double LabelSlider::Travel() const { return SliderTravel(TrackExtent(), KnobExtent()); }

double LabelSlider::Offset() const {
    if (!track_ || !knob_) return 0;
    return axis_ == Axis::Horizontal ? knob_->Left() - track_->Left() : knob_->Top() - track_->Top();
}

void LabelSlider::Show(const QString& text) {
    // Only a Label or TextBox value control gets the text; any other control, or none, is left
    // unchanged.
    if (auto* label = dynamic_cast<Label*>(value_))
        label->SetCaption(text);
    else if (auto* box = dynamic_cast<TextBox*>(value_))
        box->SetText(text);
}

void LabelSlider::MoveKnob(double offset) {
    if (!track_ || !knob_) return;
    if (axis_ == Axis::Horizontal)
        knob_->SetLeft(track_->Left() + offset);
    else
        knob_->SetTop(track_->Top() + offset);
}

void LabelSlider::Place(double offset, const QString& text, double f) {
    MoveKnob(offset);
    Show(text);
    if (Changed) Changed(f);
}

// A press starts the drag and is handled as a move, so a click jumps the knob to the pointer.
void LabelSlider::MouseDown(int Button, int Shift, float X, float Y) {
    if (!track_) return;
    track_->SetTag(QStringLiteral("1"));
    MouseMove(Button, Shift, X, Y);
}

void LabelSlider::MouseMove(int Button, int, float X, float Y) {
    if (!Dragging()) return;
    // With a reset rule the right button resets and only the left button drags; other buttons do
    // nothing but still raise Dragged. Without a rule any button drags.
    if (reset_ && Button == kButtonRight) {
        Reset();
    } else if (!reset_ || Button == kButtonLeft) {
        const double pointer = axis_ == Axis::Horizontal ? X : Y;
        const SliderStop stop = SliderStopAt(pointer, TrackExtent(), KnobExtent());
        Place(stop.offset, formula_ ? formula_(stop.fraction) : QString(), stop.fraction);
    }
    if (Dragged) Dragged();
}

void LabelSlider::MouseUp(int, int, float, float) {
    if (!track_) return;
    track_->SetTag(QStringLiteral("0"));
    if (Released) Released();
}

void LabelSlider::PlaceAt(double offset) {
    const double travel = Travel();
    // Offsets are clamped to the travel: with travel 200, an offset of 250 gives offset 200 and
    // fraction 1. A travel of 0 or less places the knob at offset 0 with fraction 0.
    const double d = travel > 0 ? std::clamp(offset, 0.0, travel) : 0.0;
    const double f = travel > 0 ? d / travel : 0.0;
    Place(d, formula_ ? formula_(f) : QString(), f);
}

void LabelSlider::PlaceAtFraction(double f) {
    const double travel = Travel();
    PlaceAt(travel > 0 ? std::clamp(f, 0.0, 1.0) * travel : 0.0);
}

void LabelSlider::MoveKnobToFraction(double f) {
    // This only moves the knob: the value text stays as it is and Changed is not called.
    MoveKnob(std::max(0.0, Travel()) * std::clamp(f, 0.0, 1.0));
}

void LabelSlider::Reset() {
    if (!reset_) return;
    const double travel = std::max(0.0, Travel());
    const double f = reset_->home;
    // A non-empty default text wins over the formula's text for the home fraction.
    const QString text = !reset_->text.isEmpty() ? reset_->text : (formula_ ? formula_(f) : QString());
    Place(f * travel, text, f);
    if (reset_->after) reset_->after();
}

}  // namespace zl::ui
