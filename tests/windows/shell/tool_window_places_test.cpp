// Where the windows open. At their first-start places on the common
// screens no tool window lies over another or the main window's command
// bar, so none hides another's title strip or buttons. A stored place that
// shows less than a title bar on the screens present (a second monitor
// unplugged, a hand-edited value) gives way to the window's first-start
// place, so every window can be reached; a place on the screen is kept as
// stored.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/main_window_fixture.h"
#include "windows/shell/window_places.h"
#include "windows/recorder/record.h"
#include "windows/synth/frmsynth.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"
#include "windows/tutorial/wiz.h"

namespace zl {
namespace {

struct PlacedWindow {
    const char* name;
    const char* leftKey;
    const char* topKey;
    std::function<ui::Form&()> open;
};

const PlacedWindow kWindows[] = {
    {"Setup toolbar", "form3 left", "form3 top", [] { return std::ref(static_cast<ui::Form&>(form3())); }},
    {"Editing toolbar", "form2 left", "form2 top", [] { return std::ref(static_cast<ui::Form&>(form2())); }},
    {"Recording toolbar", "record left", "record top", [] { return std::ref(static_cast<ui::Form&>(record())); }},
    {"tutorial", "Wiz left", "Wiz top", [] { return std::ref(static_cast<ui::Form&>(wiz())); }},
    {"synthesizer", "formS left", "formS top", [] { return std::ref(static_cast<ui::Form&>(frmsynth())); }},
};

class StoredWindowPlaces : public testing::MainWindowTest {
protected:
    static QPoint openedAt(const PlacedWindow& w) {
        // The tutorial writes the demo songs afresh, waiting after each
        // deletion: with none there it has nothing to wait for.
        dropSampleSongs();
        ui::Form& f = w.open();
        const QPoint at(f.LeftPx(), f.TopPx());
        EXPECT_TRUE(TitleBarOnAScreen(f)) << w.name;
        f.Unload();
        // The next load starts where a window the program just made stands.
        f.MovePx(0, 0, f.WidthPx(), f.HeightPx());
        return at;
    }
};

// The share of `box`'s title strip that none of `above` covers, counted
// pixel by pixel.
double stripShown(const WindowBox& box, const std::vector<WindowBox>& above) {
    const int width = ui::TwipsToPixels(box.width), height = ui::TwipsToPixels(kTitleStrip);
    int shown = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const double px = box.left + ui::PixelsToTwips(x + 0.5), py = box.top + ui::PixelsToTwips(y + 0.5);
            const auto covers = [&](const WindowBox& b) {
                return px > b.left && px < b.left + b.width && py > b.top && py < b.top + b.height;
            };
            if (std::none_of(above.begin(), above.end(), covers)) ++shown;
        }
    }
    return double(shown) / (width * height);
}

bool inside(const WindowBox& a, const WindowBox& b) {
    return a.left >= b.left && a.top >= b.top && a.left + a.width <= b.left + b.width &&
           a.top + a.height <= b.top + b.height;
}

// At their first places, on the small screens too, no tool window covers
// the main window's command bar (at its own first place) or lies inside
// another, and every title strip shows at least four fifths of itself under
// the windows opened after it; from 1024x768 up no tool window lies over
// another at all.
TEST_F(StoredWindowPlaces, AtTheirFirstPlacesNoToolWindowLiesOverAnotherOrTheCommandBar) {
    form1();
    const struct {
        int widthPx, heightPx;
        bool apart, rulesHold;
    } screens[] = {{800, 600, false, false},   {1024, 768, true, false}, {1152, 864, true, false},
                   {1280, 800, true, false},   {1366, 768, true, true},  {1600, 1200, true, true},
                   {1920, 1080, true, true}};
    for (const auto& sc : screens) {
        const double sw = ui::PixelsToTwips(sc.widthPx), sh = ui::PixelsToTwips(sc.heightPx);
        const WindowBox bar = FirstStartCommandBar(sw, sh);
        const struct {
            const char* name;
            WindowBox box;
        } windows[] = {{"Setup toolbar", Form3::DefaultPlace(sw, sh)},
                       {"Editing toolbar", Form2::DefaultPlace(sw, sh)},
                       {"Recording toolbar", Record::DefaultPlace(sw, sh)},
                       {"tutorial", Wiz::DefaultPlace(sw, sh)}};
        const std::string screen = std::to_string(sc.widthPx) + "x" + std::to_string(sc.heightPx) + ": ";
        for (const auto& a : windows) {
            const WindowBox& b = a.box;
            EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.left + b.width <= sw && b.top + b.height <= sh)
                << screen << a.name << " lies wholly on the screen";
            EXPECT_FALSE(b.Overlaps(bar)) << screen << a.name << " covers the command bar";
            std::vector<WindowBox> above;
            for (const auto& other : windows) {
                if (&other > &a) above.push_back(other.box);
                if (&other == &a) continue;
                EXPECT_FALSE(inside(b, other.box)) << screen << a.name << " inside " << other.name;
                if (sc.apart) {
                    EXPECT_FALSE(b.Overlaps(other.box)) << screen << a.name << " and " << other.name;
                }
            }
            EXPECT_GE(stripShown(b, above), 0.8) << screen << a.name << "'s title strip";
        }
        if (!sc.rulesHold) continue;
        // Where the rules can hold they do: the Setup toolbar stays centred,
        // and the Recording toolbar keeps its height above the screen's foot.
        EXPECT_EQ(windows[0].box.left, (sw - ui::PixelsToTwips(Form3::kDesignWidth)) / 2) << screen;
        EXPECT_EQ(windows[2].box.top, sh - ui::PixelsToTwips(Record::kDesignHeight) - 400) << screen;
    }
}

// A coordinate beyond what the window system holds (about 2.5e8 twips) is
// refused there, and the window would stay where it stood before its load.
TEST_F(StoredWindowPlaces, APlaceOffEveryScreenGivesWayToTheFirstStartsPlace) {
    form1();
    struct Place {
        std::string what;
        QString left;
        QString top;
        bool kept;
    };
    std::vector<Place> places = {
        {"far to the left", "-100000", "750", false},
        {"far to the right", "99999999", "750", false},
        {"far above", "1500", "-100000", false},
        {"far below", "1500", "99999999", false},
        {"on the screen", "1500", "750", true},
    };
    for (const char* beyond : {"300000000", "-300000000", "1e30", "-1e30", "1e300"}) {
        places.push_back({std::string("left ") + beyond, beyond, "750", false});
        places.push_back({std::string("top ") + beyond, "1500", beyond, false});
    }
    for (const PlacedWindow& w : kWindows) {
        settings::DeleteSetting(w.leftKey);
        settings::DeleteSetting(w.topKey);
        const QPoint first = openedAt(w);
        for (const Place& p : places) {
            settings::SaveSetting(w.leftKey, p.left);
            settings::SaveSetting(w.topKey, p.top);
            const QPoint at = openedAt(w);
            EXPECT_EQ(at, p.kept ? QPoint(100, 50) : first) << w.name << ", " << p.what;
        }
    }
}

// The synthesizer keeps its size like the main window: a stored size larger
// than the screen (or huge) is fitted to it, and a size the window system
// refuses gives way to the first start's place.
TEST_F(StoredWindowPlaces, TheSynthesizersStoredSizeFitsTheScreen) {
    form1();
    const QRect screen = ui::ScreenAvailablePx();
    const struct {
        const char *width, *height;
        bool firstStart;
    } cases[] = {{"99999999", "600000", false}, {"600000", "4500", false}, {"300000000", "4500", true},
                 {"1e30", "4500", true}};
    settings::DeleteSetting("formS left");
    settings::DeleteSetting("formS top");
    const QRect first = [] {
        settings::DeleteSetting("formS width");
        settings::DeleteSetting("formS Height");
        const QRect at = frmsynth().geometry();
        frmsynth().Unload();
        return at;
    }();
    for (const auto& c : cases) {
        settings::SaveSetting("formS left", "105");
        settings::SaveSetting("formS top", "195");
        settings::SaveSetting("formS width", c.width);
        settings::SaveSetting("formS Height", c.height);
        const QRect at = frmsynth().geometry();
        frmsynth().Unload();
        EXPECT_TRUE(screen.contains(at)) << c.width;
        if (c.firstStart) EXPECT_EQ(at, first) << c.width;
        else EXPECT_EQ(at.width(), screen.width()) << c.width;
    }
}

// A stored height too small to use (a hand-edited value, a window squeezed
// by another program) would open a window without its title strip: the
// synthesizer hides the main window while it shows, so the user would have
// no button left to go back by, nor one to end the program. Every window
// that keeps its size opens at least as large as it can be used at, and the
// synthesizer, squeezed that far, at its rescue place, stored at once.
TEST_F(StoredWindowPlaces, AStoredSizeTooSmallToUseIsRaisedOrRescued) {
    const QSize least = LeastUsableSizePx();
    const auto store = [](const QString& window, const char* height) {
        settings::SaveSetting(window + " left", "1500");
        settings::SaveSetting(window + " top", "750");
        settings::SaveSetting(window + " width", "12000");
        settings::SaveSetting(window + " Height", height);
    };
    for (const char* height : {"0", "15", "300"}) {
        if (ui::IsLoaded<Form1>()) form1().Unload();
        store("form1", height);
        store("formS", height);
        const struct {
            const char* name;
            ui::Form& window;
        } windows[] = {{"main window", form1()}, {"synthesizer", frmsynth()}};
        for (const auto& w : windows) {
            EXPECT_GE(w.window.HeightPx(), least.height()) << w.name << ", " << height;
            EXPECT_TRUE(TitleBarOnAScreen(w.window)) << w.name << ", " << height;
        }
        EXPECT_GE(settings::GetSetting("formS Height").toDouble(), ui::PixelsToTwips(least.height()))
            << "synthesizer, " << height << ": the rescue is stored";
        frmsynth().Unload();
        EXPECT_GE(settings::GetSetting("formS Height").toDouble(), ui::PixelsToTwips(least.height()))
            << "synthesizer, " << height << ": the unload stores a usable height";
    }
}

// A stored size too small for a window to show what it is for, either way
// (a hand-edited value, a window squeezed by another program), is met the
// same way for the width and the height: the window opens at its rescue
// place (500, 500, the screen's size less 1001 for the main window, less
// 1000 for the synthesizer), the main window with its grid's rows showing
// between the percussion grid and the note selector, the synthesizer with
// its whole keyboard; that place is stored at once, and the window's
// saving at Exit keeps a size as sane.
TEST_F(StoredWindowPlaces, AStoredSizeTooSmallToShowWhatTheWindowIsForOpensItAtItsRescuePlace) {
    const double screenW = ui::ScreenWidthTwips(), screenH = ui::ScreenHeightTwips();
    const struct {
        const char* name;
        const char* keys;
        double less;  // the rescue place's size: the screen's less this
    } windows[] = {{"main window", "form1", 1001}, {"synthesizer", "formS", 1000}};
    const auto shows = [](const char* keys) {
        if (QString(keys) == "form1") {
            Form1& w = form1();
            return w.MusicBox->Height() - w.Beatbox->Height() - w.Pic2->Height() >= 2 * 10 &&
                   w.Picmain->Top() + w.Picmain->Height() <= w.ScaleHeight();
        }
        FrmSynth& w = frmsynth();
        return w.Picture5->Top() + w.Picture5->Height() <= w.ScaleHeight() &&
               w.Picture5->Left() + w.Picture5->Width() <= w.ScaleWidth();
    };
    for (const auto& w : windows) {
        for (const bool height : {false, true}) {
            for (const char* value : {"0", "15", "-3000"}) {
                const std::string what = std::string(w.name) + (height ? ", height " : ", width ") + value;
                if (ui::IsLoaded<Form1>()) form1().Unload();
                const QString keys(w.keys);
                settings::SaveSetting(keys + " left", "1500");
                settings::SaveSetting(keys + " top", "750");
                settings::SaveSetting(keys + " width", height ? QString::number(0.6 * screenW) : QString(value));
                settings::SaveSetting(keys + " Height", height ? QString(value) : QString::number(0.8 * screenH));
                form1();
                ui::Form& f = keys == "form1" ? static_cast<ui::Form&>(form1()) : frmsynth();
                EXPECT_EQ(QPoint(f.LeftPx(), f.TopPx()), QPoint(33, 33)) << what;
                EXPECT_NEAR(f.Width(), screenW - w.less, 15) << what;
                EXPECT_NEAR(f.Height(), screenH - w.less, 15) << what;
                EXPECT_TRUE(shows(w.keys)) << what;
                EXPECT_EQ(settings::GetSetting(keys + " Height"), QString::number(static_cast<float>(screenH - w.less)))
                    << what << ": the rescue is stored";
                EXPECT_EQ(settings::GetSetting(keys + " width"), QString::number(static_cast<float>(screenW - w.less)))
                    << what << ": the rescue is stored";
                f.Unload();  // Exit
                EXPECT_NEAR(settings::GetSetting(keys + " Height").toDouble(), screenH - w.less, 15)
                    << what << ": Exit stores a sane size";
            }
        }
    }
}

// The rule itself, for each window that keeps its size: a size shows what
// the window is for from its least width and height up; one pixel less is
// too small; a place the window system refuses is not the rule's affair.
TEST(SizeRules, EachWindowIsTooSmallBelowItsLeastSizeEitherWay) {
    const double sw = 28800, sh = 18000;
    for (const SizedWindow kind : {SizedWindow::Main, SizedWindow::Synthesizer}) {
        const SizeRule rule = SizeRuleOf(kind, sw, sh);
        const char* name = kind == SizedWindow::Main ? "main window" : "synthesizer";
        EXPECT_EQ(rule.first.left, 100) << name;
        EXPECT_EQ(rule.first.top, 200) << name;
        EXPECT_EQ(rule.first.width, sw - 200) << name;
        EXPECT_EQ(rule.first.height, sh - 400) << name;
        EXPECT_EQ(rule.rescue.left, 500) << name;
        EXPECT_EQ(rule.rescue.top, 500) << name;
        EXPECT_FALSE(TooSmallToUse(rule.first, rule)) << name;
        EXPECT_FALSE(TooSmallToUse(rule.rescue, rule)) << name;
        const double w = rule.leastWidth, h = rule.leastHeight;
        EXPECT_GE(w, 0.3 * sw - 1) << name;
        const struct {
            const char* what;
            WindowBox box;
            bool tooSmall;
        } cases[] = {
            {"the least size", {10, 20, w + 15, h}, false},
            {"a pixel too low", {10, 20, w + 15, h - 15}, true},
            {"a pixel too narrow", {10, 20, w - 15, h}, true},
            {"no height", {10, 20, sw - 200, 0}, true},
            {"a negative height", {10, 20, sw - 200, -3000}, true},
            {"no width", {10, 20, 0, sh - 400}, true},
            {"beyond the window system", {10, 20, 1e30, 0}, false},
        };
        for (const auto& c : cases) EXPECT_EQ(TooSmallToUse(c.box, rule), c.tooSmall) << name << ", " << c.what;
    }
    EXPECT_EQ(SizeRuleOf(SizedWindow::Main, sw, sh).rescue.width, sw - 1001);
    EXPECT_EQ(SizeRuleOf(SizedWindow::Synthesizer, sw, sh).rescue.height, sh - 1000);
}

}  // namespace
}  // namespace zl
