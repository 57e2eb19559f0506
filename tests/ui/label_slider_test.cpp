// The label slider: drag flag, knob travel, the owner's formula, and the
// right-button reset.
#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>
#include <cmath>

#include "platform/ui/frame_shape.h"
#include "platform/ui/label.h"
#include "platform/ui/label_slider.h"
#include "ui/ui_test_util.h"

namespace zl::ui {
namespace {

// A vertical effect slider as the note panel has: a 24-pixel track with a
// 5-pixel knob, value 0 at the top and 127 at the bottom, reset to the top.
struct EffectSlider {
    QWidget host;
    Label* track = new Label(&host);
    Shape* knob = new Shape(&host);
    Label* value = new Label(&host);
    int resets = 0;
    LabelSlider slider{track, knob, value, LabelSlider::Axis::Vertical,
                       [](double f) { return QString::number(static_cast<int>(std::floor(f * 127))); }};
    EffectSlider() {
        track->Move(40, 100, 14, 24);
        knob->Move(40, 100, 14, 5);
        value->SetCaption(QStringLiteral("0"));
    }
};

TEST(LabelSlider, EndsAndMiddleFollowThePointerHeldAtTheKnobsMiddle) {
    struct Case {
        float y;
        int knobTop;
        const char* caption;
    };
    const Case cases[] = {
        {0, 100, "0"},        // above the travel: clamped to the top
        {2.5, 100, "0"},      // half a knob down: still the top
        {12, 110, "63"},      // d = 9.5 of R = 19: f = 0.5
        {21.5, 119, "127"},   // half a knob above the bottom edge
        {24, 119, "127"},     // the very bottom
        {200, 119, "127"},
    };
    for (const Case& c : cases) {
        EffectSlider s;
        s.slider.MouseDown(1, 0, 7, c.y);
        EXPECT_EQ(s.knob->Top(), c.knobTop) << c.y;
        EXPECT_EQ(s.value->Caption(), QLatin1String(c.caption)) << c.y;
    }
}

TEST(LabelSlider, TheDragFlagGatesMovesAndTheReleaseClearsIt) {
    EffectSlider s;
    int released = 0;
    s.slider.Released = [&] { ++released; };
    s.slider.ConnectTrack();
    s.slider.MouseMove(1, 0, 7, 24);  // no press on the track yet
    EXPECT_EQ(s.value->Caption(), QStringLiteral("0"));
    EXPECT_EQ(s.track->Tag(), QStringLiteral("0"));

    testing::Press(s.track, QPoint(7, 24));
    EXPECT_EQ(s.track->Tag(), QStringLiteral("1"));
    EXPECT_EQ(s.value->Caption(), QStringLiteral("127"));
    testing::MoveTo(s.track, QPoint(7, 2), Qt::LeftButton);
    EXPECT_EQ(s.value->Caption(), QStringLiteral("0"));
    testing::Release(s.track, QPoint(7, 2));
    EXPECT_EQ(s.track->Tag(), QStringLiteral("0"));
    EXPECT_EQ(released, 1);
    testing::MoveTo(s.track, QPoint(7, 24), Qt::LeftButton);  // entering with the button held
    EXPECT_EQ(s.value->Caption(), QStringLiteral("0"));
}

// The owner's step runs after every press and move while dragging, with the
// value already shown, whatever the button; never outside a drag.
TEST(LabelSlider, TheOwnersDragStepSeesEveryPressAndMoveOfADrag) {
    EffectSlider s;
    s.slider.SetReset(0.0, QStringLiteral("0"));
    QStringList seen;
    s.slider.Dragged = [&] { seen << s.value->Caption(); };
    s.slider.MouseMove(1, 0, 7, 24);  // no drag yet
    s.slider.MouseDown(1, 0, 7, 24);  // left: drags
    s.slider.MouseMove(4, 0, 7, 2);   // middle: neither drags nor resets
    s.slider.MouseMove(2, 0, 7, 2);   // right: resets
    s.slider.MouseUp(2, 0, 7, 2);
    s.slider.MouseMove(1, 0, 7, 24);  // after the release
    EXPECT_EQ(seen, (QStringList{"127", "127", "0"}));
}

TEST(LabelSlider, RightButtonResetsToHomeAndRunsTheOwnersStep) {
    // Pan: -64 at the top, +64 at the bottom, reset to the middle ("0").
    EffectSlider s;
    LabelSlider pan(s.track, s.knob, s.value, LabelSlider::Axis::Vertical, [](double f) {
        double v = f * 128 - 64;
        return QString::number(static_cast<int>(std::nearbyint(v)));
    });
    pan.SetReset(0.5, QString(), [&] { ++s.resets; });
    pan.MouseDown(1, 0, 7, 0);
    EXPECT_EQ(s.value->Caption(), QStringLiteral("-64"));
    pan.MouseDown(2, 0, 7, 0);  // a right press resets at once
    EXPECT_EQ(s.value->Caption(), QStringLiteral("0"));
    EXPECT_EQ(s.knob->Top(), 110);  // 100 + 9.5, halves to even
    EXPECT_EQ(s.resets, 1);
    pan.MouseMove(3, 0, 7, 24);  // two buttons at once: nothing
    pan.MouseMove(4, 0, 7, 24);
    EXPECT_EQ(s.value->Caption(), QStringLiteral("0"));
    // A default text overrides the formula at home (the volume slider shows
    // the track volume it restores).
    QWidget host;
    Label track(&host), value(&host);
    Shape knob(&host);
    track.Move(0, 0, 80, 14);
    knob.Move(0, 0, 5, 14);
    LabelSlider volume(&track, &knob, &value, LabelSlider::Axis::Horizontal,
                       [](double f) { return QString::number(static_cast<int>(std::floor(f * 127))); });
    volume.SetReset(1.0, QStringLiteral("127"));
    volume.MouseDown(1, 0, 2, 7);
    EXPECT_EQ(value.Caption(), QStringLiteral("0"));
    volume.MouseDown(2, 0, 2, 7);
    EXPECT_EQ(value.Caption(), QStringLiteral("127"));
    EXPECT_EQ(knob.Left(), 75);
}

TEST(LabelSlider, WithoutAResetEveryButtonDrags) {
    EffectSlider s;
    s.slider.MouseDown(2, 0, 7, 24);
    EXPECT_EQ(s.value->Caption(), QStringLiteral("127"));
    s.slider.MouseMove(4, 0, 7, 0);
    EXPECT_EQ(s.value->Caption(), QStringLiteral("0"));
    double lastF = -1;
    s.slider.Changed = [&](double f) { lastF = f; };
    s.slider.PlaceAt(9.5);
    EXPECT_DOUBLE_EQ(lastF, 0.5);
    EXPECT_EQ(s.value->Caption(), QStringLiteral("63"));
}

TEST(SliderMath, TravelAndFraction) {
    const SliderStop mid = SliderStopAt(12, 24, 5);
    EXPECT_DOUBLE_EQ(mid.offset, 9.5);
    EXPECT_DOUBLE_EQ(mid.fraction, 0.5);
    // A knob as large as its track never divides by zero.
    const SliderStop none = SliderStopAt(12, 5, 5);
    EXPECT_DOUBLE_EQ(none.offset, 0);
    EXPECT_DOUBLE_EQ(none.fraction, 0);
}

}  // namespace
}  // namespace zl::ui
