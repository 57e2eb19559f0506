// The note panel's five sliders: the values at the ends and in the middle of
// each track, the right-button resets, the drag flag, and ResetAll.
#include "support/main_window_fixture.h"
#include "core/score/command_bar_tables.h"

namespace zl {
namespace {

// Each test in this fixture begins with the base fixture's setup, then reaches the main window
// through form1() before the test body runs.
class Sliders : public testing::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form1();
    }
    // A press and release at `pos` along the track's axis.
    static void click(ui::Label* track, int button, float pos, bool horizontal = false) {
        // The tested coordinate goes on the axis the track reads (x for the horizontal volume
        // track, y for the others), and the other coordinate stays at 5 pixels.
        const float x = horizontal ? pos : 5.0f, y = horizontal ? 5.0f : pos;
        // The press and the release use the same point, so the value comes from the press, and the
        // release clears the drag flag that the press set (see the Tag checks further down).
        track->MouseDown(button, 0, x, y);
        track->MouseUp(button, 0, x, y);
    }
};

// Each row names a slider and holds pointers to members of Form1 for its track, knob and caption,
// so one loop can reach the same controls on whichever window `w` is. The last three fields are
// the captions expected at the top, middle and bottom of the track.
struct VerticalSlider {
    const char* name;
    ui::Label* Form1::*track;
    ui::Shape* Form1::*knob;
    ui::Label* Form1::*caption;
    const char* top;
    const char* middle;
    const char* bottom;
};

// Tracks 24 pixels high, knobs 5: a travel of 19 pixels.
const VerticalSlider kVertical[] = {
    {"modulation", &Form1::LblMod, &Form1::lblModPtr, &Form1::T1, "0", "63", "127"},
    {"pan", &Form1::LblPan, &Form1::LblPanPtr, &Form1::T2, "-64", "0", "64"},
    {"reverb", &Form1::LblReverb, &Form1::LblReverbPtr, &Form1::T3, "0", "63", "127"},
    {"chorus", &Form1::LblChorus, &Form1::LblChorusPtr, &Form1::T4, "0", "63", "127"},
};

// Each press is read as the knob's middle, so half a knob (2.5 pixels) comes off the position. For
// example, 12 − 2.5 = 9.5 is half of the 19-pixel travel, which reads 63 on a 0..127 slider and 0
// on pan.
TEST_F(Sliders, VerticalSlidersShowTheirValueAtTheEndsAndTheMiddle) {
    Form1& w = form1();
    for (const VerticalSlider& v : kVertical) {
        ui::Label* track = w.*v.track;
        ASSERT_EQ(track->Height(), 24) << v.name;
        ASSERT_EQ((w.*v.knob)->Height(), 5) << v.name;
        click(track, 1, 0);
        EXPECT_EQ((w.*v.caption)->Caption(), v.top) << v.name;
        EXPECT_EQ((w.*v.knob)->Top(), track->Top()) << v.name;
        click(track, 1, 12);  // the knob's middle at the track's middle
        EXPECT_EQ((w.*v.caption)->Caption(), v.middle) << v.name;
        click(track, 1, 24);
        EXPECT_EQ((w.*v.caption)->Caption(), v.bottom) << v.name;
        EXPECT_EQ((w.*v.knob)->Top(), track->Top() + 19) << v.name;
        // 21.5 − 2.5 = 19, the whole travel, so the caption is still the bottom value.
        click(track, 1, 24 - 2.5f);  // half a knob above the bottom: the clamp
        EXPECT_EQ((w.*v.caption)->Caption(), v.bottom) << v.name;
        // A press far above the track is held to the top end.
        click(track, 1, -30);
        EXPECT_EQ((w.*v.caption)->Caption(), v.top) << v.name;
    }
}

TEST_F(Sliders, RightButtonResetsEachEffectToItsDefault) {
    Form1& w = form1();
    for (const VerticalSlider& v : kVertical) {
        ui::Label* track = w.*v.track;
        click(track, 1, 24);
        // The right button at pixel 3 resets the slider. Its position is not used, so each effect
        // reads "0" afterwards, and for pan that 0 is the middle of the track.
        click(track, 2, 3);
        EXPECT_EQ((w.*v.caption)->Caption(), "0") << v.name;
    }
    EXPECT_EQ(w.lblModPtr->Top(), w.LblMod->Top());
    EXPECT_EQ(w.LblReverbPtr->Top(), w.LblReverb->Top());
    // The pan knob goes to the track's centre (9.5 pixels, shown on a whole pixel).
    EXPECT_NEAR(w.LblPanPtr->Top() - w.LblPan->Top(), 9.5, 0.5);
}

TEST_F(Sliders, VolumeRunsFromNothingAtTheLeftToFullAtTheRight) {
    Form1& w = form1();
    ASSERT_EQ(w.lblVolume->Left(), 0);
    // With a 5-pixel knob, the 59-pixel travel expected below means a 64-pixel track.
    const int travel = w.lblVolume->Width() - w.lblVolumePtr->Width();
    click(w.lblVolume, 1, 0, true);
    EXPECT_EQ(w.vol3->Caption(), "0");
    ASSERT_EQ(travel, 59);
    // 32 − 2.5 = 29.5, half of the travel.
    click(w.lblVolume, 1, 32, true);  // 29.5 / 59 x 127 = 63.5, rounded down
    EXPECT_EQ(w.vol3->Caption(), "63");
    // 64 − 2.5 = 61.5 is past the 59-pixel travel, so it is held at full volume. Because the
    // track's Left is 0, the knob's Left then equals the travel.
    click(w.lblVolume, 1, static_cast<float>(w.lblVolume->Width()), true);
    EXPECT_EQ(w.vol3->Caption(), "127");
    EXPECT_EQ(w.lblVolumePtr->Left(), travel);
}

// Track 4 is made current and given volume 50, and a left press at 10 leaves the slider low. That
// way the right button's 127 can only come from the reset, which also writes the current track's
// entry in TrackVolume.
TEST_F(Sliders, RightButtonOnTheVolumeGivesTheCurrentTrackFullVolume) {
    Form1& w = form1();
    SharedState& s = Shared();
    w.Label8_Click(4);
    s.Score.TrackVolume.set(4, 50);
    click(w.lblVolume, 1, 10, true);
    click(w.lblVolume, 2, 10, true);
    EXPECT_EQ(w.vol3->Caption(), "127");
    EXPECT_EQ(w.lblVolumePtr->Left(), w.lblVolume->Width() - w.lblVolumePtr->Width());
    EXPECT_EQ(s.Score.TrackVolume.get(4), 127);
}

// The track's Tag is the drag flag. It reads "1" only between a press and a release on the track,
// and only moves made while it is set change the value.
TEST_F(Sliders, MovesCountOnlyWhileTheButtonWentDownOnTheTrack) {
    Form1& w = form1();
    click(w.LblMod, 1, 0);
    // The click above already released, so Tag is "0" and this move is ignored even with button 1
    // held.
    w.LblMod_MouseMove(1, 0, 5, 24);  // entering with the button held
    EXPECT_EQ(w.T1->Caption(), "0");
    w.LblMod_MouseMove(0, 0, 5, 24);
    EXPECT_EQ(w.T1->Caption(), "0");
    EXPECT_EQ(w.LblMod->Tag(), "0");

    w.LblMod_MouseDown(1, 0, 5, 0);
    EXPECT_EQ(w.LblMod->Tag(), "1");
    w.LblMod_MouseMove(1, 0, 5, 24);  // a drag
    EXPECT_EQ(w.T1->Caption(), "127");
    w.LblMod_MouseMove(3, 0, 5, 0);  // two buttons match no rule
    EXPECT_EQ(w.T1->Caption(), "127");
    w.LblMod_MouseUp(1, 0, 5, 24);
    EXPECT_EQ(w.LblMod->Tag(), "0");
}

// Every slider is first moved away from its reset value, and the chord list and track volume are
// changed too, so each check below can only pass through ResetAll.
TEST_F(Sliders, ResetAllPutsEverySliderBackAndTheChordListOnItsFirstRow) {
    Form1& w = form1();
    SharedState& s = Shared();
    for (const VerticalSlider& v : kVertical) click(w.*v.track, 1, 24);
    click(w.lblVolume, 1, 0, true);
    w.Combo3->SetListIndex(4);
    s.Score.TrackVolume.set(s.Run.CurrentTrack, 20);
    w.ResetAll();
    EXPECT_EQ(w.T1->Caption(), "0");
    EXPECT_EQ(w.T3->Caption(), "0");
    EXPECT_EQ(w.T4->Caption(), "0");
    // Half of the odd travel 19, rounded: 10 pixels, which reads 3.
    EXPECT_EQ(w.LblPanPtr->Top(), w.LblPan->Top() + 10);
    // The right-button reset shows 0 for pan, but after ResetAll the pan caption reads 3.
    EXPECT_EQ(w.T2->Caption(), "3");
    EXPECT_EQ(w.vol3->Caption(), "127");
    EXPECT_EQ(s.Score.TrackVolume.get(s.Run.CurrentTrack), 127);
    // ResetAll also returns the main chord list to row 0.
    EXPECT_EQ(w.Combo3->ListIndex(), 0);
    EXPECT_EQ(w.lblModPtr->Top(), w.LblMod->Top());
}

TEST_F(Sliders, TheTracksCarryTheirTooltipsAndTheCaptionsTheirDesignValues) {
    Form1& w = form1();
    EXPECT_EQ(w.lblVolume->ToolTipText(), "Note Volume");
    EXPECT_EQ(w.LblMod->ToolTipText(), "Modulation");
    EXPECT_EQ(w.LblPan->ToolTipText(), "Pan");
    EXPECT_EQ(w.LblReverb->ToolTipText(), "Reverb");
    EXPECT_EQ(w.LblChorus->ToolTipText(), "Chorus");
    // The vertical sliders' knob is 14 wide, while the volume knob is 5 wide and 14 high: the same
    // knob turned for a horizontal track.
    EXPECT_EQ(w.lblModPtr->Width(), 14);
    EXPECT_EQ(w.lblVolumePtr->Width(), 5);
    EXPECT_EQ(w.lblVolumePtr->Height(), 14);
}

}  // namespace
}  // namespace zl
