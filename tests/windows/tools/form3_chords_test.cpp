// The Setup toolbar's chord boxes write the selected chord type into every
// column of their track, follow a change of the type, and make the track's
// notes sound as chords.
#include "form3_fixture.h"

namespace zl {
namespace {

using testing::SetupToolbarTest;

// Every column of `track`'s chord row holds `mark`.
::testing::AssertionResult rowMarked(int track, int16_t mark) {
    const ScoreModel& m = Shared().Score;
    for (int c = 0; c <= m.SongLength; ++c)
        if (m.ChordArray.get(track + 1, c) != mark)
            return ::testing::AssertionFailure() << "column " << c << " holds " << m.ChordArray.get(track + 1, c);
    return ::testing::AssertionSuccess();
}

TEST_F(SetupToolbarTest, ChordBoxesWriteTheSelectedTypeAndFollowItsChanges) {
    form1();
    Form3& f = form3();
    f.Ch(0)->SetValue(1);  // row 1 (Minor) is selected at load
    EXPECT_TRUE(rowMarked(0, 2));
    EXPECT_TRUE(rowMarked(1, 0)) << "other tracks keep their marks";

    f.Combo3->SetListIndex(0);
    EXPECT_EQ(Shared().Run.ChordIntervals.get(1), 7);
    f.Ch(2)->SetValue(1);
    EXPECT_TRUE(rowMarked(2, 1));
    f.Combo3->SetListIndex(6);
    EXPECT_TRUE(rowMarked(0, 7)) << "ticked boxes take the new type";
    EXPECT_TRUE(rowMarked(2, 7));
    EXPECT_EQ(Shared().Run.ChordIntervals.get(0), -12);
    EXPECT_EQ(Shared().Run.ChordIntervals.get(1), 12);

    f.Ch(2)->SetValue(0);
    EXPECT_TRUE(rowMarked(2, 0));
    EXPECT_TRUE(rowMarked(0, 7));
}

TEST_F(SetupToolbarTest, TheCurrentTracksChordBoxFillsTheChordStrip) {
    Form1& w = form1();
    Form3& f = form3();
    f.SelectTrack(3);
    const QPoint cell(5 * 12 + 6, 5);
    f.Ch(3)->SetValue(1);
    EXPECT_EQ(w.Pic3->Surface().pixel(cell), f.TrackSel(3)->BackColor().rgb());
    f.Ch(3)->SetValue(0);
    EXPECT_EQ(w.Pic3->Surface().pixel(cell), QColor(0, 0, 0).rgb());
}

TEST_F(SetupToolbarTest, ANoteOfATrackWithItsChordBoxTickedSoundsItsChordTones) {
    Form1& w = form1();
    SharedState& s = Shared();
    form3().Ch(1)->SetValue(1);  // Minor: 3, 7 and 12 semitones above the root
    s.Main.PlayColumn = 10;
    clearMidiLog();
    w.StartNote(67, 1);  // key 60
    w.StopNote(67, 1);
    QStringList ons, offs;
    for (const QString& c : midiCalls()) {
        if (c.startsWith("short 91 ")) ons << c.mid(9, 2);
        if (c.startsWith("short 81 ")) offs << c.mid(9, 2);
    }
    EXPECT_EQ(ons, (QStringList{"3C", "3F", "43", "48"}));
    EXPECT_EQ(offs, (QStringList{"3C", "3F", "43", "48"}));
}

}  // namespace
}  // namespace zl
