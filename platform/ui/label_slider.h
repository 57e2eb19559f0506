#pragma once
// The label slider: a track (a label that takes the mouse), a knob (a shape
// drawn over the track that takes no input) and a value label or box.
//
// The track's Tag is the drag flag: "1" from a press on the track until the
// release, "0" otherwise. A press sets the flag and is then handled exactly as
// a move with the same arguments; a release clears it (and runs Released); a
// move does nothing while the flag is "0". While the flag is set, the pointer
// coordinate along the slider's axis places the knob (see slider_math.h) and
// the owner's formula turns f = d / R into the value text.
//
// A slider with a reset (SetReset) drags on the left button only and resets
// on the right one: the knob goes to its home position, the value label to
// the default; other buttons do nothing. A slider without a reset drags on
// every button.
//
// The window keeps its named handlers and forwards them:
//
//     void LblMod_MouseDown(int b, int s, float x, float y) { ModSlider.MouseDown(b, s, x, y); }
//
// or calls ConnectTrack() to have the track's hooks call the slider directly.
// What a window does with the value goes in Dragged (while dragging) and
// Released (at the release), so every window's sound sliders behave alike.
#include <QString>
#include <functional>
#include <optional>

#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/slider_math.h"

namespace zl::ui {

class LabelSlider {
public:
    enum class Axis { Horizontal, Vertical };
    using Formula = std::function<QString(double f)>;

    // `value` may be a Label (its caption is written), a TextBox (its text is
    // written) or nullptr (the owner shows the value in Changed).
    LabelSlider(Label* track, Control* knob, Control* value, Axis axis, Formula formula);

    // Enables the right-button reset: the knob goes to `homeFraction` of the
    // travel and the value label shows `defaultText` (the formula's value at
    // home when empty); `afterReset` runs last.
    void SetReset(double homeFraction, const QString& defaultText = QString(),
                  std::function<void()> afterReset = {});
    void ClearReset() { reset_.reset(); }
    bool HasReset() const { return reset_.has_value(); }

    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    // Connects the track's mouse hooks to the three calls above.
    void ConnectTrack();

    bool Dragging() const;
    double Travel() const;
    // The knob's current offset from the track's edge along the axis.
    double Offset() const;
    // Puts the knob at offset d (clamped to the travel) and shows the value
    // for d / R; runs Changed.
    void PlaceAt(double offset);
    void PlaceAtFraction(double f);
    // Puts the knob at fraction f of the travel and nothing more (no value
    // shown, no Changed): the knob follows a value set by other means.
    void MoveKnobToFraction(double f);
    void Reset();

    Label* Track() const { return track_; }
    Control* Knob() const { return knob_; }
    Control* ValueControl() const { return value_; }

    // After every placement (drag step, reset, PlaceAt), with f.
    std::function<void(double f)> Changed;
    // After every press and move while the flag is set, whatever the button
    // (one that neither drags nor resets included), once the slider has
    // handled it: the owner reads the value shown and applies it.
    std::function<void()> Dragged;
    // After a release cleared the flag.
    std::function<void()> Released;

private:
    struct ResetRule {
        double home;
        QString text;
        std::function<void()> after;
    };
    double TrackExtent() const;
    void MoveKnob(double offset);
    double KnobExtent() const;
    void Show(const QString& text);
    void Place(double offset, const QString& text, double f);

    Label* track_;
    Control* knob_;
    Control* value_;
    Axis axis_;
    Formula formula_;
    std::optional<ResetRule> reset_;
};

}  // namespace zl::ui
