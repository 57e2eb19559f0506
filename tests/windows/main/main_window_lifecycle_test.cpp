
#include <QDir>

#include "support/main_window_fixture.h"
#include "platform/ui/twips.h"
#include "platform/ui/form.h"
#include "windows/shell/window_frame.h"
#include "windows/tools/form3.h"
#include "windows/tools/form5.h"

using namespace zl;
using zl::testing::MainWindowTest;

namespace {
// The current melodic instrument goes to track 0 again after every reopening.
const QStringList kInstrument{"short B0 00 00", "short B0 20 00", "short C0 18 00"};
const QStringList kActivation = QStringList{"reset", "close", "open 0", "short C9 00 00"}  // stop all sound
                                + kInstrument + QStringList{"close", "open 0", "short C9 00 00"};
}

TEST_F(MainWindowTest, StartUpOpensTheStoredDeviceAndActivationTakesTheOutputBack) {
    form1();
    const QStringList calls = midiCalls();
    // The Setup toolbar's device list opens the first device while it loads,
    // then the main window opens it again, and its first showing activates
    // it. (Track selections in between give track 0 its instrument.)
    const QStringList expected = QStringList{"open 0", "short C9 00 00", "reset", "close", "open 0",
                                             "short C9 00 00"} + kActivation;
    EXPECT_TRUE(zl::testing::InOrder(calls, expected)) << calls.join(" | ").toStdString();
    EXPECT_EQ(calls.mid(calls.size() - kActivation.size()), kActivation);
    EXPECT_EQ(settings::GetSetting("Devices"), "0");
    EXPECT_EQ(Shared().Main.Busy, 0);
    EXPECT_TRUE(form1().Visible());

    // Every later activation coming from another of our windows does the same.
    activateAnotherOfOurWindows();
    clearMidiLog();
    ui::NotifyWindowActivated(form1());
    EXPECT_EQ(midiCalls(), kActivation);
}

TEST_F(MainWindowTest, ComingBackFromAnotherApplicationIsNoActivation) {
    form1();
    ui::NotifyWindowActivated(form1());
    clearMidiLog();
    ui::NotifyApplicationActive(false);
    ui::NotifyApplicationActive(true);
    ui::NotifyWindowActivated(form1());
    EXPECT_TRUE(midiCalls().isEmpty());
}

TEST_F(MainWindowTest, ActivationStopsPlaybackAndOpensTheMapperWhenNoDeviceIsStored) {
    form1();
    settings::DeleteSetting("Devices");
    Shared().Run.ScorePlaying = -1;
    activateAnotherOfOurWindows();
    clearMidiLog();
    ui::NotifyWindowActivated(form1());
    EXPECT_EQ(Shared().Run.ScorePlaying, 0);
    // Stop-all-sound opens device 0 (its default); the activation then opens
    // the mapper (its own default).
    EXPECT_EQ(midiCalls(), (QStringList{"reset", "close", "open 0", "short C9 00 00"} + kInstrument +
                            QStringList{"close", "open -1", "short C9 00 00"}));
}

TEST_F(MainWindowTest, AMissingStoredDeviceFallsBackToTheMapperRow) {
    settings::SaveSetting("Devices", "3");
    form1();
    // The Setup toolbar shows the mapper and stores it; the output is open.
    EXPECT_EQ(form3().Combo2->ListIndex(), 0);
    EXPECT_EQ(settings::GetSetting("Devices"), "-1");
    EXPECT_GT(Shared().MidiOutHandle, 0);
    clearMidiLog();
    form1().Device_Click(0);
    EXPECT_EQ(midiCalls(), (QStringList{"reset", "close", "open -1", "short C9 00 00"}));
}

TEST_F(MainWindowTest, WithoutAnyMidiDeviceTheWindowStillOpensAndWorks) {
    useDevices("none");
    form1();
    EXPECT_TRUE(form1().Visible());
    EXPECT_TRUE(midiCalls().isEmpty());
    EXPECT_EQ(form3().Combo2->ListCount(), 1);  // the mapper row alone
    form1().Command32_Click();                 // stop all sound: no device, no loop
    form1().resize(900, 650);
    EXPECT_GT(Shared().Main.VisibleColumns, 0);
}

TEST_F(MainWindowTest, LoadSetsTheStartStateAndTheChordListLeavesNoTones) {
    form1();
    const SharedState& s = Shared();
    EXPECT_EQ(s.Score.Tempo, 100);
    EXPECT_EQ(s.Run.CurrentTrack, 0);
    EXPECT_EQ(s.Main.CurrentTrackColor, 0xFFu);  // track 0 is red
    EXPECT_EQ(s.Main.TrackColor.get(12), 0xC0C0u);
    EXPECT_EQ(s.Score.NoteNames.get(67), "5C");
    EXPECT_EQ(s.Score.NoteArray.get(0, 0), -1);
    EXPECT_EQ(s.Score.PanArray.get(3, 500), 64);
    EXPECT_EQ(s.Main.MenuBarTop, 33);
    EXPECT_EQ(form1().Text5->Text(), "Nylon Guitar");  // program 24
    EXPECT_TRUE(QDir(s.SongsFolder).exists());
    EXPECT_EQ(s.SongsFolder, QDir::currentPath() + "/Songs");
}

TEST_F(MainWindowTest, BadDividingSettingsFallBackToTheirDefaults) {
    struct Case { const char* lineHeight; const char* beats; int16_t wantHeight; int16_t wantBeats; };
    const Case cases[] = {{"0", "0", 8, 4}, {"-3", "99", 8, 4}, {"abc", "3", 8, 4}, {"12", "7", 12, 7}};
    for (const Case& c : cases) {
        if (ui::IsLoaded<Form1>()) form1().Unload();
        settings::SaveSetting("Line_Height", c.lineHeight);
        settings::SaveSetting("Beats per measure", c.beats);
        form1();
        EXPECT_EQ(Shared().Run.LineHeight, c.wantHeight) << c.lineHeight;
        EXPECT_EQ(Shared().Score.MeasureBeats, c.wantBeats) << c.beats;
    }
}

TEST_F(MainWindowTest, SettingsOutOfTheirRangeFallBackBeforeAnyArithmetic) {
    // Device numbers whose next number or list row would not fit, and
    // instruments the lists do not hold.
    for (const char* device : {"2147483647", "-2147483648", "32767", "-32769"}) {
        if (ui::IsLoaded<Form1>()) form1().Unload();
        settings::SaveSetting("Devices", device);
        settings::SaveSetting("Intrumentval", "200");
        settings::SaveSetting("Intrumentval2", "-5");
        clearMidiLog();
        form1();
        // The Setup toolbar and the main window both keep their default:
        // device 0, which the device list then stores.
        EXPECT_EQ(settings::GetSetting("Devices"), "0") << device;
        EXPECT_TRUE(zl::testing::InOrder(midiCalls(), {"open 0"})) << device;
        EXPECT_EQ(Shared().Run.CurrentInstrument, 24) << device;
        EXPECT_EQ(Shared().Run.CurrentDrumSound, 128) << device;

        // An activation with the value stored meanwhile opens its own default.
        settings::SaveSetting("Devices", device);
        activateAnotherOfOurWindows();
        clearMidiLog();
        ui::NotifyWindowActivated(form1());
        const QStringList calls = midiCalls();
        EXPECT_EQ(calls.mid(calls.size() - 3), (QStringList{"close", "open -1", "short C9 00 00"})) << device;
    }
    settings::DeleteSetting("Intrumentval");
    settings::DeleteSetting("Intrumentval2");
}

// A stored height too low to show the grid (below the resize handles'
// least, or just below the grid's rows) opens the window at the rescue
// place, as a stored width too narrow does; the least height is kept.
TEST_F(MainWindowTest, AStoredHeightTooLowForTheGridIsRescuedAndTheLeastIsKept) {
    settings::SaveSetting("form1 left", "1500");
    settings::SaveSetting("form1 top", "750");
    const double wide = 0.5 * ui::ScreenWidthTwips();
    const double least = ui::PixelsToTwips(Form1::LeastHeightShowingGridPx());
    const struct {
        QString height;
        bool rescued;
    } cases[] = {{"0", true}, {"1", true}, {"-300", true}, {"1349", true},
                 {QString::number(least - 15), true}, {QString::number(least), false}};
    for (const auto& c : cases) {
        if (ui::IsLoaded<Form1>()) form1().Unload();
        settings::SaveSetting("form1 left", "1500");
        settings::SaveSetting("form1 top", "750");
        settings::SaveSetting("form1 width", QString::number(wide));
        settings::SaveSetting("form1 Height", c.height);
        form1();
        const std::string what = c.height.toStdString();
        if (c.rescued) {
            EXPECT_EQ(QPoint(form1().LeftPx(), form1().TopPx()), QPoint(33, 33)) << what;
            EXPECT_NEAR(form1().Height(), ui::ScreenHeightTwips() - 1001, 15) << what;
        } else {
            EXPECT_EQ(form1().HeightPx(), Form1::LeastHeightShowingGridPx()) << what;
            EXPECT_EQ(form1().WidthPx(), ui::TwipsToPixels(wide)) << what;
        }
    }
}

TEST_F(MainWindowTest, PlacementComesFromTheSettingsAndANarrowWindowIsRescued) {
    settings::SaveSetting("form1 left", "1500");
    settings::SaveSetting("form1 top", "750");
    settings::SaveSetting("form1 width", "9000");
    settings::SaveSetting("form1 Height", "6000");
    form1();
    const double screenW = ui::ScreenWidthTwips(), screenH = ui::ScreenHeightTwips();
    if (9000 >= 0.3 * screenW) {
        EXPECT_EQ(form1().LeftPx(), 100);
        EXPECT_EQ(form1().TopPx(), 50);
        EXPECT_EQ(form1().WidthPx(), 600);
    }

    form1().Unload();
    settings::SaveSetting("form1 width", "100");
    form1();
    // A window sits on whole pixels: 500 twips is 33 pixels.
    EXPECT_EQ(form1().LeftPx(), 33);
    EXPECT_EQ(form1().TopPx(), 33);
    EXPECT_NEAR(form1().Width(), screenW - 1001, 15);
    EXPECT_NEAR(form1().Height(), screenH - 1001, 15);
    // The stored values are the rule's own, not the window's whole pixels.
    EXPECT_EQ(settings::GetSetting("form1 left"), "500");
    EXPECT_EQ(settings::GetSetting("form1 top"), "500");
    EXPECT_EQ(settings::GetSetting("form1 width"), QString::number(static_cast<float>(screenW - 1001)));
    EXPECT_EQ(settings::GetSetting("form1 Height"), QString::number(static_cast<float>(screenH - 1001)));
}

// A stored place that shows less than a title bar of the window on the
// screens present takes the first start's place (100, 200, the screen's size
// less 200 and 400); one that shows enough is kept as stored.
TEST_F(MainWindowTest, AStoredPlaceOffEveryScreenTakesTheFirstStartsPlace) {
    const double screenW = ui::ScreenWidthTwips(), screenH = ui::ScreenHeightTwips();
    const double width = 0.5 * screenW, height = 0.5 * screenH;
    const struct {
        const char* name;
        double left, top;
        bool kept;
    } cases[] = {
        {"far to the left", -100000, 750, false},
        {"far below", 1500, 100000, false},
        {"past the right edge", screenW + 15, 750, false},
        {"title bar above the screen", 1500, -15 * 10, false},
        {"only a sliver at the left edge", 15 * 30 - width, 750, false},
        {"on the screen", 1500, 750, true},
        {"its right part on the screen", 15 * 200 - width, 750, true},
    };
    for (const auto& c : cases) {
        if (ui::IsLoaded<Form1>()) form1().Unload();
        settings::SaveSetting("form1 left", QString::number(c.left));
        settings::SaveSetting("form1 top", QString::number(c.top));
        settings::SaveSetting("form1 width", QString::number(width));
        settings::SaveSetting("form1 Height", QString::number(height));
        form1();
        if (c.kept) {
            EXPECT_EQ(form1().LeftPx(), ui::TwipsToPixels(c.left)) << c.name;
            EXPECT_EQ(form1().TopPx(), ui::TwipsToPixels(c.top)) << c.name;
            EXPECT_EQ(form1().WidthPx(), ui::TwipsToPixels(width)) << c.name;
        } else {
            EXPECT_EQ(form1().LeftPx(), ui::TwipsToPixels(100)) << c.name;
            EXPECT_EQ(form1().TopPx(), ui::TwipsToPixels(200)) << c.name;
            EXPECT_EQ(form1().WidthPx(), ui::TwipsToPixels(screenW - 200)) << c.name;
            EXPECT_EQ(form1().HeightPx(), ui::TwipsToPixels(screenH - 400)) << c.name;
        }
    }
}

// Any one stored value beyond the screen, or beyond what the window system
// holds, still opens a window wholly on the screen at once: a value the
// window system refuses (or a place off every screen) takes the first
// start's place; a size larger than the screen is fitted to it. A huge size
// taken as it stands would cost memory without end at every start.
TEST_F(MainWindowTest, EveryStoredValueOpensTheWindowOnTheScreen) {
    const double screenW = ui::ScreenWidthTwips(), screenH = ui::ScreenHeightTwips();
    const QRect screen = ui::ScreenAvailablePx();
    const QRect firstStart(ui::TwipsToPixels(100), ui::TwipsToPixels(200), ui::TwipsToPixels(screenW - 200),
                           ui::TwipsToPixels(screenH - 400));
    const char* keys[] = {"form1 left", "form1 top", "form1 width", "form1 Height"};
    for (int k = 0; k < 4; ++k) {
        for (const char* value : {"99999999", "600000", "300000000", "-300000000", "1e30"}) {
            if (ui::IsLoaded<Form1>()) form1().Unload();
            const QString normal[] = {"1500", "750", QString::number(0.5 * screenW), QString::number(0.5 * screenH)};
            for (int i = 0; i < 4; ++i) settings::SaveSetting(keys[i], i == k ? QString(value) : normal[i]);
            form1();
            const QRect at = form1().geometry();
            const std::string what = std::string(keys[k]) + " = " + value;
            EXPECT_TRUE(screen.contains(at)) << what;
            const bool aLargeSize = k >= 2 && value[0] != '-' && QString(value).toDouble() < 3e8;
            if (!aLargeSize) EXPECT_EQ(at, firstStart) << what;
        }
    }
}

// A place stored on a larger screen (a monitor since unplugged) fits the
// screen there is, title buttons and scroll bars on it.
TEST_F(MainWindowTest, AStoredSizeLargerThanTheScreenIsFittedToIt) {
    const QRect screen = ui::ScreenAvailablePx();
    settings::SaveSetting("form1 left", "105");
    settings::SaveSetting("form1 top", "195");
    settings::SaveSetting("form1 width", QString::number(ui::PixelsToTwips(screen.width() * 2.5)));
    settings::SaveSetting("form1 Height", QString::number(ui::PixelsToTwips(screen.height() + 300)));
    form1();
    EXPECT_EQ(form1().geometry(), screen);
    // Only as wide as the screen: a narrower height is kept where it fits.
    form1().Unload();
    settings::SaveSetting("form1 left", "105");
    settings::SaveSetting("form1 top", "195");
    settings::SaveSetting("form1 width", QString::number(ui::PixelsToTwips(screen.width() + 200)));
    settings::SaveSetting("form1 Height", QString::number(ui::PixelsToTwips(300)));
    form1();
    EXPECT_EQ(form1().geometry(), QRect(screen.left(), screen.top() + 13, screen.width(), 300));
}

TEST_F(MainWindowTest, UnloadSavesThePlaceAndThePercussionBandAndEndsTheProgram) {
    int ends = 0;
    form1();
    SetEndProgramHandler([&] { ++ends; });
    form1().Beatbox->SetVisible(false);
    form1().MovePx(60, 40, 800, 600);
    form1().Command3_Click();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ui::IsLoaded<Form1>());
    EXPECT_FALSE(ui::IsLoaded<Form3>());
    EXPECT_EQ(settings::GetSetting("form1 left"), "900");
    EXPECT_EQ(settings::GetSetting("form1 top"), "600");
    EXPECT_EQ(settings::GetSetting("form1 width"), "12000");
    EXPECT_EQ(settings::GetSetting("form1 height"), "9000");
    EXPECT_EQ(settings::GetSetting("Percussion"), "False");
}

TEST_F(MainWindowTest, TheSetupToolbarShowsAtStartUpWhenItsSettingSaysSo) {
    settings::SaveSetting("Form3", "True");
    form1();
    EXPECT_TRUE(form3().Visible());
    EXPECT_EQ(form3().Owner(), &form1());
}
