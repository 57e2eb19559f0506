#include "windows/shell/window_places.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/base/vb_math.h"
#include "core/editing/editing_toolbar_rules.h"
#include "core/score/midi_helpers.h"
#include "platform/ui/form.h"
#include "platform/ui/twips.h"
#include "windows/main/form1.h"
#include "platform/files/settings_store.h"
#include "windows/recorder/record.h"
#include "windows/synth/frmsynth.h"
#include "windows/shell/window_frame_layout.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"
#include "windows/tutorial/wiz.h"

namespace zl {

static_assert(kTitleStrip == kTitleBarPx * ui::kTwipsPerPixel);

// ---------------------------------------------------------------- the limit

bool WindowSystemHolds(double twips) { return std::abs(twips) / ui::kTwipsPerPixel <= ui::kMaxWindowPx; }

bool WindowSystemHolds(const WindowBox& place) {
    return WindowSystemHolds(place.left) && WindowSystemHolds(place.top) && WindowSystemHolds(place.width) &&
           WindowSystemHolds(place.height);
}

// ---------------------------------------------------------------- the title strip

bool TitleBarOnAScreen(const QRect& windowPx) {
    const QRect titleBar(windowPx.left(), windowPx.top(), windowPx.width(), kTitleBarPx);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = titleBar.intersected(screen->availableGeometry());
        if (shown.height() >= kTitleBarPx && shown.width() >= 2 * kTitleBarPx) return true;
    }
    return false;
}

bool TitleBarOnAScreen(const ui::Form& window) {
    return TitleBarOnAScreen(QRect(window.LeftPx(), window.TopPx(), window.WidthPx(), window.HeightPx()));
}

// ---------------------------------------------------------------- the rescue

QSize LeastUsableSizePx() { return {shell::kMinResizeWidthPx, shell::kMinResizeHeightPx}; }

namespace {

bool textBeyondTheWindowSystem(const QString& text) {
    bool number = false;
    const double twips = text.trimmed().toDouble(&number);
    return number && !WindowSystemHolds(twips);
}

QRect pixels(const WindowBox& twips) {
    return {ui::TwipsToPixels(twips.left), ui::TwipsToPixels(twips.top), ui::TwipsToPixels(twips.width),
            ui::TwipsToPixels(twips.height)};
}

// The screen that shows most of the window's title bar; none when it shows
// on no screen at all.
const QScreen* screenOfTitleBar(const QRect& windowPx) {
    const QRect titleBar(windowPx.left(), windowPx.top(), windowPx.width(), kTitleBarPx);
    const QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = titleBar.intersected(screen->availableGeometry());
        const qint64 area = shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
        if (area > bestArea) best = screen, bestArea = area;
    }
    return best;
}

// A box larger than `area` takes its size, and moves just far enough to lie
// on it; a box that fits is left as it is.
QRect fitted(QRect box, const QRect& area) {
    if (box.width() <= area.width() && box.height() <= area.height()) return box;
    box.setSize(box.size().boundedTo(area.size()));
    box.moveLeft(std::clamp(box.left(), area.left(), area.right() - box.width() + 1));
    box.moveTop(std::clamp(box.top(), area.top(), area.bottom() - box.height() + 1));
    return box;
}

}  // namespace

PlaceTaken RestorePlace(ui::Form& window, const WindowBox& stored, std::initializer_list<QString> texts,
                        const WindowBox& first) {
    const bool refused =
        !WindowSystemHolds(stored) || std::any_of(texts.begin(), texts.end(), textBeyondTheWindowSystem);
    if (!refused) {
        const QRect wanted = pixels(stored);
        QRect usable = wanted;
        usable.setSize(wanted.size().expandedTo(LeastUsableSizePx()));
        if (const QScreen* screen = screenOfTitleBar(usable)) {
            const QRect place = fitted(usable, screen->availableGeometry());
            if (TitleBarOnAScreen(place) && window.MovePx(place.x(), place.y(), place.width(), place.height()))
                return place == wanted ? PlaceTaken::Stored : PlaceTaken::FittedToScreen;
        }
    }
    const QRect place = pixels(first);
    window.MovePx(place.x(), place.y(), place.width(), place.height());
    return PlaceTaken::FirstStart;
}

// ---------------------------------------------------------------- sized windows

QString TwipsSettingText(double twips) { return QString::number(static_cast<float>(twips)); }

SizeRule SizeRuleOf(SizedWindow window, double screenWidth, double screenHeight) {
    const double sw = screenWidth, sh = screenHeight;
    const double leastWidth = static_cast<float>(0.3 * sw);
    if (window == SizedWindow::Main)
        return {Form1::FirstStartPlace(sw, sh), leastWidth, ui::PixelsToTwips(Form1::LeastHeightShowingGridPx()),
                {500, 500, sw - 1001, sh - 1001}, "form1"};
    // The main window hides while the synthesizer shows: it must open where
    // the user can reach it and play.
    return {{100, 200, static_cast<float>(sw - 200), static_cast<float>(sh - 400)}, leastWidth,
            ui::PixelsToTwips(FrmSynth::LeastHeightShowingKeysPx()), {500, 500, sw - 1000, sh - 1000}, "formS"};
}

bool TooSmallToUse(const WindowBox& stored, const SizeRule& rule) {
    if (!WindowSystemHolds(stored)) return false;
    const double width = ui::PixelsToTwips(ui::TwipsToPixels(stored.width));
    const double height = ui::PixelsToTwips(ui::TwipsToPixels(stored.height));
    return width < rule.leastWidth || height < rule.leastHeight;
}

namespace {

void saveBox(const SizeRule& rule, const WindowBox& box) {
    const QString keys = QString::fromLatin1(rule.keys);
    settings::SaveSetting(keys + " left", TwipsSettingText(box.left));
    settings::SaveSetting(keys + " top", TwipsSettingText(box.top));
    settings::SaveSetting(keys + " Width", TwipsSettingText(box.width));
    settings::SaveSetting(keys + " Height", TwipsSettingText(box.height));
}

}  // namespace

PlaceTaken RestoreSizedPlace(ui::Form& window, SizedWindow kind) {
    const SizeRule rule = SizeRuleOf(kind, ui::ScreenWidthTwips(), ui::ScreenHeightTwips());
    // Each value converted to a 32-bit float; one missing or that does not
    // convert keeps the first start's.
    const QString keys = QString::fromLatin1(rule.keys);
    const QString texts[] = {settings::GetSetting(keys + " left"), settings::GetSetting(keys + " top"),
                             settings::GetSetting(keys + " width"), settings::GetSetting(keys + " Height")};
    float left = rule.first.left, top = rule.first.top, width = rule.first.width, height = rule.first.height;
    StoreSingle(left, texts[0]);
    StoreSingle(top, texts[1]);
    StoreSingle(width, texts[2]);
    StoreSingle(height, texts[3]);
    WindowBox place{left, top, width, height};
    if (TooSmallToUse(place, rule)) {
        // The rule's own values are stored, not the window's whole-pixel
        // read-back.
        place = rule.rescue;
        saveBox(rule, place);
    }
    return RestorePlace(window, place, {texts[0], texts[1], texts[2], texts[3]}, rule.first);
}

void SaveSizedPlace(const ui::Form& window, SizedWindow kind) {
    saveBox(SizeRuleOf(kind, ui::ScreenWidthTwips(), ui::ScreenHeightTwips()),
            {window.Left(), window.Top(), window.Width(), window.Height()});
}

// ---------------------------------------------------------------- first-start places

void PlaceForm(QWidget* window) {
    if (!window) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    const TwipsPoint p = PlaceFormPosition(double(area.width()) * ui::kTwipsPerPixel,
                                           double(area.height()) * ui::kTwipsPerPixel,
                                           double(size.width()) * ui::kTwipsPerPixel,
                                           double(size.height()) * ui::kTwipsPerPixel);
    // Twips to pixels, rounded half to even like every other conversion.
    const auto x = VbToInteger<int>(static_cast<double>(p.left) / ui::kTwipsPerPixel);
    const auto y = VbToInteger<int>(static_cast<double>(p.top) / ui::kTwipsPerPixel);
    if (x && y) window->move(area.left() + *x, area.top() + *y);
}

WindowBox SetupToolbarOwnPlace(double screenWidth, double screenHeight, double width, double height) {
    return {screenWidth / 2 - width / 2, screenHeight - height - 400, width, height};
}

WindowBox EditingToolbarOwnPlace(double screenWidth, double screenHeight, double width, double height,
                                 const WindowBox& setup) {
    WindowBox box{editbar::DefaultLeft(screenWidth, width), editbar::DefaultTop(screenHeight, height), width, height};
    if (!box.Overlaps(setup)) return box;
    const double above = setup.top - height - toolplaces::kGap;
    if (above >= 0) box.top = above;
    return box;
}

WindowBox FirstStartCommandBar(double screenWidth, double screenHeight) {
    return Form1::FirstStartCommandBar(screenWidth, screenHeight);
}

WindowBox FirstStartPlace(ToolWindowKind window, double screenWidth, double screenHeight) {
    using toolplaces::Prefer;
    const double sw = screenWidth, sh = screenHeight;
    const double setupWidth = ui::PixelsToTwips(Form3::kDesignWidth);
    const double setupHeight = ui::PixelsToTwips(Form3::kDesignHeight);
    const double editWidth = ui::PixelsToTwips(Form2::kDesignWidth);
    const double editHeight = ui::PixelsToTwips(Form2::kDesignHeight);
    const double recordWidth = ui::PixelsToTwips(Record::kDesignWidth);
    const double recordHeight = ui::PixelsToTwips(Record::kDesignHeight);
    const QSize tutorial = Wiz::DesignSize();
    const double tutorialWidth = ui::PixelsToTwips(tutorial.width());
    const double tutorialHeight = ui::PixelsToTwips(tutorial.height());
    // In the order they open on the first start of a tutorial: the later
    // ones move for the earlier.
    const std::vector<toolplaces::ToolWindow> windows = {
        {SetupToolbarOwnPlace(sw, sh, setupWidth, setupHeight), Prefer::Up},
        // 200 right of the centre, 700 above the screen's bottom; above the
        // Setup toolbar when that covers it.
        {{editbar::DefaultLeft(sw, editWidth), editbar::DefaultTop(sh, editHeight), editWidth, editHeight},
         Prefer::Up},
        // Its own rule gives the Setup toolbar's place: it stands beside it
        // and keeps its height above the screen's foot.
        {{(sw - recordWidth) / 2, sh - recordHeight - 400, recordWidth, recordHeight}, Prefer::Sideways},
        // Centred, unless that covers one of the toolbars (the Editing
        // toolbar's buttons, on most screens).
        {{sw / 2 - tutorialWidth / 2, sh / 2 - tutorialHeight / 2, tutorialWidth, tutorialHeight},
         Prefer::UpThenSideways},
    };
    const std::vector<WindowBox> places = toolplaces::Arrange(windows, FirstStartCommandBar(sw, sh), sw, sh);
    return places[static_cast<std::size_t>(window)];
}

// ---------------------------------------------------------------- the arrangement

namespace toolplaces {

namespace {

bool onScreen(const WindowBox& b, double screenWidth, double screenHeight) {
    return b.left >= 0 && b.top >= 0 && b.left + b.width <= screenWidth && b.top + b.height <= screenHeight;
}

WindowBox strip(const WindowBox& b) { return {b.left, b.top, b.width, std::min(b.height, kTitleStrip)}; }

bool inside(const WindowBox& a, const WindowBox& b) {
    return a.left >= b.left && a.top >= b.top && a.left + a.width <= b.left + b.width &&
           a.top + a.height <= b.top + b.height;
}

// More than this many places per window are never needed on a real screen,
// and it bounds the search.
constexpr std::size_t kMaxCandidates = 32;

// Where `w` may stand with `taken` placed before it: its rule's place, the
// places its preference moves it to, then every place whose edges line up
// with the screen's, `reserved`'s or a taken window's, nearest to the rule
// first; only places on the screen and clear of `reserved`.
std::vector<WindowBox> candidates(const ToolWindow& w, const std::vector<WindowBox>& taken, const WindowBox& reserved,
                                  double screenWidth, double screenHeight) {
    const WindowBox& rule = w.rule;
    std::vector<WindowBox> preferred{rule};
    const std::vector<Side> sides =
        w.prefer == Prefer::Up         ? std::vector<Side>{Side::Above}
        : w.prefer == Prefer::Sideways ? std::vector<Side>{Side::Right, Side::Left, Side::Above}
                                       : std::vector<Side>{Side::Above, Side::Left, Side::Right};
    for (Side side : sides) preferred.push_back(Beside(rule, taken, side));

    std::vector<double> lefts{rule.left, 0, screenWidth - rule.width};
    std::vector<double> tops{rule.top, reserved.top + reserved.height + kGap, screenHeight - rule.height};
    for (const WindowBox& t : taken) {
        lefts.insert(lefts.end(), {t.left, t.left + t.width + kGap, t.left - kGap - rule.width});
        // Level with it, below it, above it, or just below its title strip.
        tops.insert(tops.end(), {t.top, t.top + t.height + kGap, t.top - kGap - rule.height, t.top + kTitleStrip});
    }
    std::vector<WindowBox> lined;
    for (double top : tops)
        for (double left : lefts) lined.push_back({left, top, rule.width, rule.height});
    const auto distance = [&](const WindowBox& b) { return std::hypot(b.left - rule.left, b.top - rule.top); };
    std::stable_sort(lined.begin(), lined.end(),
                     [&](const WindowBox& a, const WindowBox& b) { return distance(a) < distance(b); });
    preferred.insert(preferred.end(), lined.begin(), lined.end());

    std::vector<WindowBox> out;
    for (const WindowBox& c : preferred) {
        if (!onScreen(c, screenWidth, screenHeight) || c.Overlaps(reserved)) continue;
        if (std::any_of(out.begin(), out.end(), [&](const WindowBox& o) { return o.left == c.left && o.top == c.top; }))
            continue;
        out.push_back(c);
        if (out.size() == kMaxCandidates) break;
    }
    return out;
}

// The share of `area` that `boxes` cover together.
double coveredShare(const WindowBox& area, const std::vector<WindowBox>& boxes) {
    std::vector<WindowBox> parts;
    std::vector<double> xs{area.left, area.left + area.width};
    for (const WindowBox& b : boxes) {
        const double l = std::max(b.left, area.left), r = std::min(b.left + b.width, area.left + area.width);
        const double t = std::max(b.top, area.top), d = std::min(b.top + b.height, area.top + area.height);
        if (l >= r || t >= d) continue;
        parts.push_back({l, t, r - l, d - t});
        xs.insert(xs.end(), {l, r});
    }
    std::sort(xs.begin(), xs.end());
    double covered = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const double x0 = xs[i], x1 = xs[i + 1];
        if (x1 <= x0) continue;
        std::vector<std::pair<double, double>> spans;
        for (const WindowBox& p : parts)
            if (p.left <= x0 && p.left + p.width >= x1) spans.emplace_back(p.top, p.top + p.height);
        std::sort(spans.begin(), spans.end());
        double height = 0, reached = -1e300;
        for (const auto& [top, bottom] : spans) {
            height += std::max(0.0, bottom - std::max(top, reached));
            reached = std::max(reached, bottom);
        }
        covered += height * (x1 - x0);
    }
    const double whole = area.width * area.height;
    return whole > 0 ? covered / whole : 0;
}

// How well a window at `c` sits with those opened before it: 0 apart from
// all; 1 clear of their title strips and inside none; 2 over some of their
// title strips, yet every strip still shows at least the share
// kStripShownAtLeast under all the windows opened after its own, and no
// window lies inside another; 3 none of these.
int level(const WindowBox& c, const std::vector<WindowBox>& placed) {
    int worst = 0;
    for (const WindowBox& p : placed) {
        if (!c.Overlaps(p)) continue;
        if (inside(c, p) || inside(p, c)) return 3;
        worst = std::max(worst, c.Overlaps(strip(p)) ? 2 : 1);
    }
    if (worst < 2) return worst;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        std::vector<WindowBox> above(placed.begin() + static_cast<std::ptrdiff_t>(i) + 1, placed.end());
        above.push_back(c);
        if (1 - coveredShare(strip(placed[i]), above) < kStripShownAtLeast) return 3;
    }
    return 2;
}

// Depth first, each window's candidates in order. An arrangement is better
// than another when, at the first window where the two differ in how well
// it sits with those before it (level), its level is lower; of equal ones
// the first found wins. A branch already worse than the best found is left.
struct Search {
    const std::vector<ToolWindow>& windows;
    const WindowBox& reserved;
    double screenWidth, screenHeight;
    std::vector<WindowBox> placed, best;
    std::vector<int> levels, bestLevels;

    bool worseThanBest() const {
        if (best.empty()) return false;
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i] != bestLevels[i]) return levels[i] > bestLevels[i];
        return placed.size() == windows.size();  // equal: the first found stays
    }

    // True when the best can be bettered no more (every window apart).
    bool from() {
        if (worseThanBest()) return false;
        if (placed.size() == windows.size()) {
            best = placed;
            bestLevels = levels;
            return std::all_of(levels.begin(), levels.end(), [](int l) { return l == 0; });
        }
        for (const WindowBox& c : candidates(windows[placed.size()], placed, reserved, screenWidth, screenHeight)) {
            levels.push_back(level(c, placed));
            placed.push_back(c);
            const bool done = from();
            placed.pop_back();
            levels.pop_back();
            if (done) return true;
        }
        return false;
    }
};

}  // namespace

std::vector<WindowBox> Arrange(const std::vector<ToolWindow>& windows, const WindowBox& reserved,
                               double screenWidth, double screenHeight) {
    Search search{windows, reserved, screenWidth, screenHeight, {}, {}, {}, {}};
    search.from();
    if (search.best.size() == windows.size()) return search.best;
    // No place on the screen clear of `reserved` at all: the rules' places.
    std::vector<WindowBox> rules;
    for (const ToolWindow& w : windows) rules.push_back(w.rule);
    return rules;
}

WindowBox Beside(const WindowBox& own, const std::vector<WindowBox>& taken, Side side) {
    WindowBox b = own;
    if (taken.empty()) return b;
    switch (side) {
        case Side::Right: {
            double right = taken.front().left + taken.front().width;
            for (const WindowBox& t : taken) right = std::max(right, t.left + t.width);
            b.left = right + kGap;
            break;
        }
        case Side::Left: {
            double left = taken.front().left;
            for (const WindowBox& t : taken) left = std::min(left, t.left);
            b.left = left - kGap - own.width;
            break;
        }
        case Side::Above: {
            double top = taken.front().top;
            for (const WindowBox& t : taken) top = std::min(top, t.top);
            b.top = top - kGap - own.height;
            break;
        }
    }
    return b;
}

}  // namespace toolplaces

}  // namespace zl
