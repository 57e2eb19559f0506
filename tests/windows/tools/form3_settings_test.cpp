// The Setup toolbar's life cycle: what it reads when it loads (bad stored
// values fall back to their defaults), the device list, the open flag as the
// window is activated, closed and unloaded, and what it stores.
#include "form3_fixture.h"
#include "core/score/setup_toolbar.h"
#include "platform/ui/slider_math.h"

namespace zl {
namespace {

using testing::SetupToolbarTest;

TEST_F(SetupToolbarTest, LoadReadsStoredValuesAndFallsBackOnBadOnes) {
    const struct {
        const char* beats;
        const char* rowHeight;
        const char* guides;
        int16_t wantBeats, wantRowHeight, wantGuides;
    } cases[] = {
        {"8", "12", "0", 8, 12, 0},
        {"99", "0", "7", 4, 8, 1},
        {"abc", "-3", "", 4, 8, 1},
        {"3", "17", "1", 4, 8, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        settings::SaveSetting("Beats per measure", c.beats);
        settings::SaveSetting("Line_Height", c.rowHeight);
        settings::SaveSetting("Show_Sharp_guides", c.guides);
        form1();
        Form3& f = form3();
        const SharedState& s = Shared();
        EXPECT_EQ(s.Score.MeasureBeats, c.wantBeats) << c.beats;
        EXPECT_EQ(f.TxBeats->Caption(), QString::number(c.wantBeats)) << c.beats;
        EXPECT_EQ(s.Run.LineHeight, c.wantRowHeight) << c.rowHeight;
        EXPECT_EQ(f.Text3->Text(), QString::number(c.wantRowHeight)) << c.rowHeight;
        EXPECT_EQ(f.VScroll3->Value(), c.wantRowHeight) << c.rowHeight;
        EXPECT_EQ(s.Run.ShowSharpGuides, c.wantGuides) << c.guides;
        EXPECT_EQ(f.Check1->Value(), c.wantGuides) << c.guides;
        // The load's fixed start: tempo 100, 100 columns a step, the song's
        // length shown, chord row 1 and track 0.
        EXPECT_EQ(s.Score.Tempo, 100);
        EXPECT_EQ(f.TempoLabel->Caption(), "100");
        EXPECT_EQ(f.Text2->Text(), "100");
        EXPECT_EQ(f.Text1->Text(), QString::number(s.Score.SongLength));
        EXPECT_EQ(f.Combo3->ListIndex(), 1);
        EXPECT_TRUE(f.TrackSel(0)->Value());
        EXPECT_EQ(f.SelectedChannel, 0);
        TearDown();
    }
}

// Every knob of the toolbar stands where its value is when the toolbar
// loads: the value a press on the knob's place would give is the one shown.
TEST_F(SetupToolbarTest, EveryKnobStandsWhereItsValueIsAtLoad) {
    for (const char* stored : {"4", "8", "11", "16"}) {
        SetUp();
        settings::SaveSetting("Beats per measure", stored);
        form1();
        Form3& f = form3();
        const auto fraction = [](const ui::Label& track, const ui::Control& knob, bool vertical) {
            const double offset = vertical ? knob.Top() - track.Top() : knob.Left() - track.Left();
            const double travel = vertical ? ui::SliderTravel(track.Height(), knob.Height())
                                           : ui::SliderTravel(track.Width(), knob.Width());
            return offset / travel;
        };
        const struct {
            const char* name;
            int knobValue;
            QString shown;
        } knobs[] = {
            {"beats", setupbar::BeatsFromFraction(fraction(*f.Lblbeats, *f.LblBeatsPtr, true)), f.TxBeats->Caption()},
            {"tempo", setupbar::TempoFromFraction(fraction(*f.LblTempo, *f.LblTempoPtr, false)),
             f.TempoLabel->Caption()},
            {"volume", setupbar::ZeroTo127FromFraction(fraction(*f.lblVolume, *f.lblVolumePtr, false)),
             f.Label2->Caption()},
            {"modulation", setupbar::ZeroTo127FromFraction(fraction(*f.LblMod, *f.lblModPtr, true)), f.LMod->Caption()},
            {"pan", setupbar::PanFromFraction(fraction(*f.LblPan, *f.LblPanPtr, true)), f.LPan->Caption()},
            {"reverb", setupbar::ZeroTo127FromFraction(fraction(*f.LblReverb, *f.LblReverbPtr, true)),
             f.LReverb->Caption()},
            {"chorus", setupbar::ZeroTo127FromFraction(fraction(*f.LblChorus, *f.LblChorusPtr, true)),
             f.LChorus->Caption()},
        };
        for (const auto& k : knobs) EXPECT_EQ(QString::number(k.knobValue), k.shown) << k.name << ", beats " << stored;
        TearDown();
    }
}

TEST_F(SetupToolbarTest, TheStoredDeviceRowIsSelectedAndStoredAgain) {
    const struct {
        const char* stored;  // nullptr: none stored
        int row;
        const char* after;
    } cases[] = {{nullptr, 1, "0"}, {"-1", 0, "-1"}, {"1", 2, "1"}, {"abc", 1, "0"}};
    for (const auto& c : cases) {
        SetUp();
        if (c.stored) settings::SaveSetting("Devices", c.stored);
        form1();
        EXPECT_EQ(form3().Combo2->ListIndex(), c.row) << (c.stored ? c.stored : "none");
        EXPECT_EQ(settings::GetSetting("Devices"), c.after) << (c.stored ? c.stored : "none");
        EXPECT_EQ(form3().Combo2->List(0), "MIDI Mapper");
        TearDown();
    }
}

TEST_F(SetupToolbarTest, ActivationKeepsTheOpenFlagWhileShownAndTheSameDeviceOpen) {
    settings::SaveSetting("Form3", "True");
    form1();
    Form3& f = form3();
    clearMidiLog();
    ui::NotifyWindowActivated(f);
    EXPECT_EQ(Shared().ToolWindowFlags.SetupToolbarOpen, -1);
    // The stored device is the one selected: no re-opening.
    EXPECT_FALSE(midiCalls().contains("close"));
    ui::NotifyWindowActivated(form1());
    EXPECT_EQ(Shared().ToolWindowFlags.SetupToolbarOpen, -1) << "deactivated while shown";

    f.imgTitleClose_Click();
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.Loaded()) << "closing only hides";
    EXPECT_EQ(Shared().ToolWindowFlags.SetupToolbarOpen, 0);

    // Deactivated while hidden, the flag is cleared; either way the selected
    // channel's effects are shown, and the track's notes keep their own.
    Shared().ToolWindowFlags.SetupToolbarOpen = -1;
    Shared().ChannelTable.find(0)->Pan = 100;
    f.Form_Deactivate();
    EXPECT_EQ(Shared().ToolWindowFlags.SetupToolbarOpen, 0);
    EXPECT_EQ(f.LPan->Caption(), "36");
    EXPECT_EQ(Shared().Score.PanArray.get(0, 10), kCentrePan);
}

TEST_F(SetupToolbarTest, WhileHiddenItTakesNoActivationAndClaimsNoOpenFlag) {
    form1();
    Form3& f = form3();
    ASSERT_TRUE(f.Loaded());
    ASSERT_FALSE(f.Visible());
    settings::SaveSetting("Devices", "1");  // a device other than the open one
    clearMidiLog();
    ui::NotifyWindowActivated(f);  // a late report from the platform
    f.Form_Activate();             // or a call from code
    EXPECT_EQ(Shared().ToolWindowFlags.SetupToolbarOpen, 0);
    EXPECT_EQ(midiCalls(), QStringList());
}

TEST_F(SetupToolbarTest, UnloadStoresPlaceDeviceVisibilityAndBeats) {
    form1();
    Form3& f = form3();
    f.Combo2->SetListIndex(0);
    f.TxBeats->SetCaption("6");
    f.Move(1500, 2400);
    ASSERT_TRUE(f.Unload());
    EXPECT_EQ(settings::GetSetting("Devices"), "-1");
    EXPECT_EQ(settings::GetSetting("Form3"), "False");
    EXPECT_EQ(settings::GetSetting("Beats per measure"), "6");
    EXPECT_EQ(settings::GetSetting("form3 left"), "1500");
    EXPECT_EQ(settings::GetSetting("form3 top"), "2400");
    // Loaded again, it comes back where it was and with those beats.
    Form3& again = form3();
    EXPECT_EQ(again.Left(), 1500);
    EXPECT_EQ(again.Top(), 2400);
    EXPECT_EQ(again.TxBeats->Caption(), "6");
}

TEST_F(SetupToolbarTest, LoadResetsTheTrackChannelsInOrder) {
    settings::SaveSetting("Intrumentval", "40");
    Shared().Run.CurrentInstrument = 40;  // also for a toolbar loaded before the main window reads it
    form1();
    const QStringList calls = midiCalls();
    for (int t = 0; t <= 12; ++t) {
        const QString ch = QString::number(t, 16).toUpper();
        EXPECT_TRUE(testing::InOrder(calls, {QString("short C%1 28 00").arg(ch), QString("short B%1 0A 40").arg(ch),
                                            QString("short B%1 5B 00").arg(ch), QString("short B%1 5D 00").arg(ch),
                                            QString("short B%1 01 00").arg(ch)}))
            << "channel " << t;
    }
    // No volume or hold controller is part of the reset.
    for (const QString& c : calls) {
        EXPECT_FALSE(c.startsWith("short B") && (c.mid(9, 2) == "07" || c.mid(9, 2) == "40")) << c.toStdString();
    }
    EXPECT_EQ(Shared().ChannelTable.get(8).Program, 128);
    EXPECT_EQ(form3().LPan->Caption(), "0");
}

}  // namespace
}  // namespace zl
