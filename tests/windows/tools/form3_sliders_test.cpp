// The Setup toolbar's sliders as a user drags them: tempo, beats per measure
// (which rescale the tempo), the current track's volume and the selected
// channel's effects (sent at once, copied into the score on release).
#include <functional>

#include "form3_fixture.h"

namespace zl {
namespace {

using testing::SetupToolbarTest;

// Button codes passed to MouseDown and MouseUp: 1 for left, 2 for right, 4 for middle.
constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

TEST_F(SetupToolbarTest, TempoAndBeatsSlidersSetTheTempoAndTheMeasure) {
    form1();
    Form3& f = form3();
    SharedState& s = Shared();
    // The pointer holds the knob at its middle.
    const double travel = f.LblTempo->Width() - f.LblTempoPtr->Width();
    // The pointer holds the knob at its middle, so a point half a knob width plus a fifth of the
    // travel sets the knob a fifth of the way along; on the 0 to 500 tempo range that is tempo
    // 100.
    const double half = f.LblTempoPtr->Width() / 2.0;
    struct Step {
        ui::Label* track;
        int button;
        double x, y;
        const char* tempo;
        const char* beats;
    };
    // Steps run in order on one toolbar, each starting from the state the previous one left. The
    // beats drag to 16 scales tempo 100 by 16/4 to 400, and the drag back to 4 scales 400 by 4/16
    // to 100. Points far past either end give the range's limits: 0 and 500 for tempo, 4 and 16
    // for beats.
    const Step steps[] = {
        {f.LblTempo, kLeft, 0, 5, "0", "4"},
        {f.LblTempo, kRight, 1000, 5, "500", "4"},      // every button drags
        {f.LblTempo, kLeft, half + travel / 5, 5, "100", "4"},
        {f.Lblbeats, kLeft, 5, 1000, "400", "16"},      // 4 -> 16 beats: four times the tempo
        {f.Lblbeats, kMiddle, 5, 0, "100", "4"},
    };
    for (const Step& st : steps) {
        drag(*st.track, st.button, st.x, st.y);
        // Each step checks the shown caption and the score's value, both as text, so the label and
        // the model cannot drift apart.
        EXPECT_EQ(f.TempoLabel->Caption(), st.tempo) << st.track->Name().toStdString() << " " << st.x << "," << st.y;
        EXPECT_EQ(QString::number(s.Score.Tempo), st.tempo);
        EXPECT_EQ(f.TxBeats->Caption(), st.beats);
        EXPECT_EQ(QString::number(s.Score.MeasureBeats), st.beats);
    }
    // The beats as another window writes them: 4 -> 8 doubles tempo 100.
    f.TxBeats->SetCaption("8");
    EXPECT_EQ(f.TempoLabel->Caption(), "200");
    // A zero tempo scaled by 4/8 must stay 0 rather than be replaced by a default.
    s.Score.Tempo = 0;
    f.TxBeats->SetCaption("4");
    EXPECT_EQ(s.Score.Tempo, 0) << "no tempo stays no tempo";
}

TEST_F(SetupToolbarTest, TheVolumeSliderFillsTheCurrentTracksVelocities) {
    form1();
    Form3& f = form3();
    SharedState& s = Shared();
    f.SelectTrack(2);
    // Half the track width gives 63 on the 0 to 127 volume range.
    const double middle = f.lblVolume->Width() / 2.0;
    const struct {
        int button;
        double x;
        int16_t volume;
    } cases[] = {{kLeft, 0, 0}, {kLeft, 1000, 127}, {kLeft, middle, 63}, {kRight, 0, 127}};
    for (const auto& c : cases) {
        drag(*f.lblVolume, c.button, c.x, 5);
        EXPECT_EQ(s.Score.TrackVolume.get(2), c.volume) << c.x;
        for (int col : {0, 500, s.Score.SongLength}) EXPECT_EQ(s.Score.VolumeArray.get(2, col), c.volume) << col;
        EXPECT_EQ(f.Label2->Caption(), QString::number(c.volume));
        // Track 2 is labelled as channel number 3.
        EXPECT_EQ(f.Label15->Caption(), "Ch #3 Volume");
    }
    // Only the selected track's row is filled; track 1 keeps the default velocity in every column.
    EXPECT_EQ(s.Score.VolumeArray.get(1, 500), kDefaultVelocity) << "other tracks keep theirs";
}

TEST_F(SetupToolbarTest, EffectSlidersSendAtOnceAndReachTheScoreOnRelease) {
    form1();
    Form3& f = form3();
    SharedState& s = Shared();
    f.SelectTrack(4);
    const struct {
        ui::Label* track;
        ui::Label* value;
        int button;
        double y;
        const char* shown;
        const char* sent;
        const Grid* row;
        int16_t stored;
    } cases[] = {
        {f.LblPan, f.LPan, kLeft, 1000, "64", "short B4 0A 7F", &s.Score.PanArray, 128},
        {f.LblPan, f.LPan, kRight, 1000, "0", "short B4 0A 40", &s.Score.PanArray, 64},
        {f.LblPan, f.LPan, kLeft, 0, "-64", "short B4 0A 00", &s.Score.PanArray, 0},
        {f.LblMod, f.LMod, kLeft, 1000, "127", "short B4 01 7F", &s.Score.ModulationArray, 127},
        {f.LblReverb, f.LReverb, kLeft, 1000, "127", "short B4 5B 7F", &s.Score.ReverbArray, 127},
        {f.LblChorus, f.LChorus, kLeft, 1000, "127", "short B4 5D 7F", &s.Score.ChorusArray, 127},
        {f.LblChorus, f.LChorus, kRight, 1000, "0", "short B4 5D 00", &s.Score.ChorusArray, 0},
    };
    for (const auto& c : cases) {
        const std::string name = c.track->Name().toStdString() + " " + c.shown;
        clearMidiLog();
        // The press alone must update the caption and send exactly one control change: status B4
        // on channel 4, with controller 0A for pan, 01 for modulation, 5B for reverb and 5D for
        // chorus.
        c.track->MouseDown(c.button, 0, 5, static_cast<float>(c.y));
        EXPECT_EQ(c.value->Caption(), c.shown) << name;
        EXPECT_EQ(midiCalls(), QStringList{c.sent}) << name;
        c.track->MouseUp(c.button, 0, 5, static_cast<float>(c.y));
        // Only after the release is the value written into every column of track 4. Track 3's row
        // stays at its empty value.
        for (int col : {0, 700, s.Score.SongLength}) EXPECT_EQ(c.row->get(4, col), c.stored) << name << " " << col;
        EXPECT_EQ(c.row->get(3, 700), c.row->emptyValue()) << name;
    }
    // The channel record keeps the last value sent for each effect: pan stored 0 from the third
    // pan case, and modulation 127.
    EXPECT_EQ(s.ChannelTable.get(4).Pan, 0);
    EXPECT_EQ(s.ChannelTable.get(4).Modulation, 127);
    // Another track's record is shown when it is selected and the toolbar syncs.
    f.SelectTrack(5);
    // Track 5 was never dragged, so after the sync its captions show 0 modulation and centre pan.
    f.SyncTrackEffects();
    EXPECT_EQ(f.LMod->Caption(), "0");
    EXPECT_EQ(f.LPan->Caption(), "0");
}

// Only a value the user changes on the toolbar reaches the score: showing,
// activating and leaving the toolbar keep the per-note effects of the
// current track.
TEST_F(SetupToolbarTest, ActivationAndDeactivationKeepTheTracksNoteEffects) {
    form1();
    Form3& f = form3();
    SharedState& s = Shared();
    f.SelectTrack(0);
    // Every column of track 0 is given values that differ from the channel record, so any copy
    // from the channel into the score would show up.
    for (int col = 0; col <= s.Score.SongLength; ++col) {
        s.Score.ModulationArray.set(0, col, 50);
        s.Score.PanArray.set(0, col, 30);
    }
    const struct {
        const char* what;
        std::function<void()> touch;
    } touches[] = {
        {"shown", [&] { f.Show(ui::kModeless, &form1()); }},
        {"activated", [&] { f.Form_Activate(); }},
        {"deactivated", [&] { f.Form_Deactivate(); }},
        {"main window activated", [&] { form1().Form_Activate(); }},
    };
    for (const auto& t : touches) {
        t.touch();
        for (int col : {0, 500, s.Score.SongLength}) {
            EXPECT_EQ(s.Score.ModulationArray.get(0, col), 50) << t.what << " " << col;
            EXPECT_EQ(s.Score.PanArray.get(0, col), 30) << t.what << " " << col;
        }
    }
    // The captions show the channel record, which still holds modulation 0, and not the score's
    // 50.
    EXPECT_EQ(f.LMod->Caption(), "0") << "the labels still show the channel";
}

TEST_F(SetupToolbarTest, AddAndSubtResizeTheSongWithinItsBounds) {
    Form1& w = form1();
    Form3& f = form3();
    SharedState& s = Shared();
    ASSERT_EQ(s.Score.SongLength, 1000);
    s.Score.NoteArray.set(0, 950, 60);
    s.Score.VolumeArray.set(3, 100, 5);
    s.Score.PanArray.set(3, 950, 5);
    const struct {
        const char* total;
        const char* step;
        void (Form3::*command)();
        int32_t length;
    } steps[] = {
        {"1000", "100", &Form3::Command4_Click, 900},
        {"900", "100", &Form3::Command1_Click, 1000},
        {"1000", "100", &Form3::Command1_Click, 1100},
        {"1100", "5000", &Form3::Command4_Click, kMinSongLength},
        {"32700", "100", &Form3::Command1_Click, kMaxSongLength},
    };
    for (const auto& st : steps) {
        f.Text1->SetText(st.total);
        f.Text2->SetText(st.step);
        (f.*st.command)();
        EXPECT_EQ(s.Score.SongLength, st.length) << st.total << " " << st.step;
        EXPECT_EQ(f.Text1->Text(), QString::number(st.length));
        EXPECT_EQ(settings::GetSetting("NumNotes"), QString::number(st.length));
        // Columns run from 0 to SongLength inclusive, so each grid holds length + 1 columns.
        for (const Grid* g : {&s.Score.NoteArray, &s.Score.VolumeArray, &s.Score.ChordArray, &s.Score.PanArray})
            EXPECT_EQ(g->columns(), st.length + 1);
        // The view stays inside the song.
        EXPECT_LE(s.Main.LastVisibleColumn, st.length);
        // Shrinking to 900 dropped column 950, so growing back to 1000 must refill it with empty
        // values rather than the old note and pan.
        if (st.length == 1000) {
            // Columns cut off and added again come back empty.
            EXPECT_EQ(s.Score.NoteArray.get(0, 950), kEmptyNote);
            EXPECT_EQ(s.Score.PanArray.get(3, 950), kCentrePan);
        }
        // Columns added beyond the old end take each grid's default: no note, default velocity,
        // centre pan and chord 0.
        if (st.length == 1100)
            for (int t = 0; t < kTableSize; ++t)
                for (int c : {1001, 1100}) {
                    EXPECT_EQ(s.Score.NoteArray.get(t, c), kEmptyNote);
                    EXPECT_EQ(s.Score.VolumeArray.get(t, c), kDefaultVelocity);
                    EXPECT_EQ(s.Score.PanArray.get(t, c), kCentrePan);
                    EXPECT_EQ(s.Score.ChordArray.get(t, c), 0);
                }
    }
    EXPECT_EQ(s.Score.VolumeArray.get(3, 100), 5) << "kept columns keep their values";
    // With the song at kMaxSongLength, scrolling to the scrollbar's maximum must keep the last
    // visible column inside the song.
    w.HScroll1->SetValue(w.HScroll1->Max());  // scrolling to the end of the longest song
    EXPECT_LE(s.Main.LastVisibleColumn, kMaxSongLength);
}

}  // namespace
}  // namespace zl
