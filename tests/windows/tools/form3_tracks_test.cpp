// The Setup toolbar's tracks: a hidden track cannot be selected and the
// current track cannot be hidden; a hidden track leaves the grid at once;
// the buttons' tooltips; a percussion track forwards both instruments.
#include "form3_fixture.h"
#include "ui/ui_test_util.h"

namespace zl {
namespace {

using testing::SetupToolbarTest;

TEST_F(SetupToolbarTest, SelectingATrackLocksItsOwnHideBoxOnly) {
    form1();
    Form3& f = form3();
    for (int16_t track : {3, 0, 12, 9}) {
        f.SelectTrack(track);
        for (int t = 0; t <= 12; ++t) EXPECT_EQ(f.TrackHide(t)->isEnabled(), t != track) << t << " selected " << track;
        EXPECT_EQ(f.SelectedChannel, track);
        EXPECT_EQ(Shared().Run.CurrentTrack, track);
    }
}

TEST_F(SetupToolbarTest, HidingATrackLocksItsButtonBlackensTheBoxAndRedrawsWithoutIt) {
    Form1& w = form1();
    Form3& f = form3();
    SharedState& s = Shared();
    f.SelectTrack(0);
    // A note of track 5 on row 50, drawn pale (it is not the current track).
    s.Score.TrackUsed.set(5, -1);
    s.Score.TrackDrawn.set(5, -1);
    s.Score.NoteArray.set(5, 2, 50);
    for (int c = 3; c <= 4; ++c) s.Score.NoteArray.set(5, c, 1050);
    w.DrawNoteArray();
    const int x = 3 * 12 + 6, y = (50 - s.Main.FirstVisibleRow) * s.Run.LineHeight + 5;
    const QRgb pale = ui::FromVbColor(static_cast<int32_t>(s.Main.TrackPaleColor.get(5))).rgb();
    ASSERT_EQ(w.MusicBox->Surface().pixel(x, y), pale);

    f.TrackHide(5)->SetValue(1);
    EXPECT_FALSE(f.TrackSel(5)->isEnabled());
    EXPECT_EQ(f.TrackHide(5)->BackColor(), QColor(0, 0, 0));
    EXPECT_TRUE(f.TrackHide(5)->Picture().isNull());
    EXPECT_NE(w.MusicBox->Surface().pixel(x, y), pale) << "the grid was redrawn without the track";

    f.TrackHide(5)->SetValue(0);
    EXPECT_TRUE(f.TrackSel(5)->isEnabled());
    EXPECT_EQ(f.TrackHide(5)->BackColor(), QColor(255, 255, 255));
    EXPECT_TRUE(f.TrackHide(5)->Picture().isNull()) << "the marker stays with the current track";
    EXPECT_EQ(w.MusicBox->Surface().pixel(x, y), pale);
}

// A hide box takes the click anywhere on its face, not only on its tick.
TEST_F(SetupToolbarTest, AHideBoxTakesTheClickAcrossItsWholeFace) {
    form1();
    Form3& f = form3();
    f.SelectTrack(0);
    ui::CheckBox* box = f.TrackHide(3);
    const int width = box->width(), middle = box->height() / 2;
    for (int x : {1, 8, 16, 24, 32, width - 2}) {
        box->SetValue(0);
        ui::testing::Press(box, QPoint(x, middle));
        ui::testing::Release(box, QPoint(x, middle));
        EXPECT_EQ(box->Value(), 1) << "x " << x << " of " << width;
    }
    box->SetValue(0);
}

TEST_F(SetupToolbarTest, TrackButtonsSayWhichChannelTheyAreAndWhetherActive) {
    form1();
    Form3& f = form3();
    f.SelectTrack(2);
    const struct {
        int track;
        const char* tip;
    } cases[] = {{2, "Channel 3 (Active)"}, {0, "Channel 1"}, {7, "Channel 8"},
                 {8, "Percussion Channel 1"}, {12, "Percussion Channel 5"}};
    for (const auto& c : cases) {
        f.TrackSel(c.track)->MouseUp(1, 0, 0, 0);
        EXPECT_EQ(f.TrackSel(c.track)->ToolTipText(), c.tip) << c.track;
    }
}

TEST_F(SetupToolbarTest, APercussionTrackAppliesTheDrumSoundThenTheMelodicInstrument) {
    form1();
    SharedState& s = Shared();
    s.Run.CurrentInstrument = 33;
    s.Run.CurrentInstrumentName = "x";  // keeps 33 from being read again
    s.Run.CurrentDrumSound = 140;
    s.Run.CurrentDrumName = "y";
    form3().SelectTrack(10);
    EXPECT_EQ(s.Score.TrackInstrument.get(10), 140) << "the drum sound went to the track";
    EXPECT_EQ(s.Main.LastDrumChoice, 140);
    EXPECT_EQ(s.Main.ActiveInstrument, 33) << "the melodic forwarder ran last";
    EXPECT_TRUE(s.Score.TrackIsPercussion.get(10));
}

}  // namespace
}  // namespace zl
