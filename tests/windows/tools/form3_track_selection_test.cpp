// The Setup toolbar's track selection as the other windows ask for it: the
// pressed button, the current-track marker on that track's hide box alone,
// and the main window following through the button's Click.
#include <QPixmap>

#include "support/main_window_fixture.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

class SetupTrackSelection : public testing::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form1();
        // A marker that can be told apart from a hide box without one.
        QPixmap marker(8, 8);
        marker.fill(Qt::red);
        form3().Image3->SetPicture(marker);
    }
    void TearDown() override {
        form3().Image3->SetPicture(QPixmap());
        MainWindowTest::TearDown();
    }

    // Only `track`'s button is set and only its hide box carries the marker.
    static void expectSelectedAlone(int track) {
        Form3& setup = form3();
        const qint64 marker = setup.Image3->Picture().cacheKey();
        for (int t = 0; t <= 12; ++t) {
            EXPECT_EQ(setup.TrackSel(t)->Value(), t == track) << "button " << t << ", selected " << track;
            EXPECT_EQ(setup.TrackHide(t)->Picture().cacheKey() == marker, t == track)
                << "marker on " << t << ", selected " << track;
        }
    }
};

TEST_F(SetupTrackSelection, SelectTrackPressesTheButtonAndMovesTheMarker) {
    SharedState& s = Shared();
    for (int16_t track : {5, 0, 8, 12, 3}) {
        form3().SelectTrack(track);
        expectSelectedAlone(track);
        // The button's Click ran and called back the main window.
        EXPECT_EQ(s.Run.CurrentTrack, track);
        EXPECT_EQ(s.Score.TrackDrawn.get(track), -1);
        EXPECT_EQ(s.Main.SelectedTrackNumber, track + 1);
    }
}

TEST_F(SetupTrackSelection, ATrackNumberWithoutAButtonChangesNothing) {
    form3().SelectTrack(4);
    for (int16_t track : {-1, 13, 40}) {
        form3().SelectTrack(track);
        expectSelectedAlone(4);
        EXPECT_EQ(Shared().Run.CurrentTrack, 4) << track;
    }
}

TEST_F(SetupTrackSelection, AGridTakingTheFocusSelectsTheCurrentTrackThere) {
    Form1& w = form1();
    SharedState& s = Shared();
    form3().SelectTrack(0);
    struct Case {
        int16_t current;
        void (Form1::*gotFocus)();
    } cases[] = {{6, &Form1::MusicBox_GotFocus}, {11, &Form1::Beatbox_GotFocus}};
    for (const Case& c : cases) {
        s.Run.CurrentTrack = c.current;  // set without the toolbar knowing
        (w.*c.gotFocus)();
        expectSelectedAlone(c.current);
        EXPECT_EQ(s.Run.CurrentTrack, c.current);
    }
}

}  // namespace
}  // namespace zl
