#pragma once
// Where the program's windows open: everything about a window's place on the
// screen lives here.
//
// - WindowBox, a window's place and size in twips (the unit of the stored
//   settings).
// - The window system's limit: the values a place may hold at all.
// - The title-strip test: whether a place shows enough of a window's top for
//   the user to reach and drag it.
// - RestorePlace, the rescue every window that keeps its place goes
//   through: a stored place it cannot use (beyond the window system, off
//   every screen, larger than the screen, smaller than the window can be
//   used at) is met the same way everywhere, so the user always finds the
//   window on the screen, whole enough to use.
// - RestoreSizedPlace, the rule of each window that keeps its size (the
//   main window, the synthesizer): a stored size too small for the window
//   to show what it is for, either way, opens it at its rescue place, which
//   is stored at once.
// - The first-start places: the tool windows' own rules, arranged together
//   (FirstStartPlace), and the centred place of the help and synthesizer
//   windows (PlaceForm).
#include <QSize>
#include <initializer_list>
#include <vector>

class QRect;
class QString;
class QWidget;

namespace zl {
namespace ui {
class Form;
}

// ---- the rectangle

struct WindowBox {
    double left = 0, top = 0, width = 0, height = 0;
    bool Overlaps(const WindowBox& o) const {
        return left < o.left + o.width && o.left < left + width && top < o.top + o.height && o.top < top + height;
    }
};

// ---- the window system's limit

// Whether the window system holds a length or coordinate in twips: finite,
// and at most ui::kMaxWindowPx pixels either way (a window asked for more
// refuses the whole move).
bool WindowSystemHolds(double twips);
// The same for every value of a place, each taken by its size (a negative
// size is the window's own affair).
bool WindowSystemHolds(const WindowBox& place);

// ---- the title strip

// The height of a window's title bar in pixels: what must show of a window's
// top, on some screen, for the user to reach and drag it.
inline constexpr int kTitleBarPx = 24;
// The same in twips.
inline constexpr double kTitleStrip = 360;

// True when a window at `windowPx` (pixels, desktop coordinates) shows at
// least a title bar's worth of its top (kTitleBarPx high, twice that wide) on
// one of the screens present.
bool TitleBarOnAScreen(const QRect& windowPx);
// The same for a window where it stands now.
bool TitleBarOnAScreen(const ui::Form& window);

// ---- the rescue of a stored place

// The smallest window the program's windows can be used at: what a resize by
// the frame's handles leaves (every window that keeps its size has them), so
// the title strip with its buttons shows and the handles can be grabbed.
QSize LeastUsableSizePx();

enum class PlaceTaken { Stored, FittedToScreen, FirstStart };

// Puts `window` at `stored`, the place (twips) its settings give by the
// window's own reading rules; `texts` are the stored texts it was read from.
// - A value beyond what the window system holds, in `stored` or among
//   `texts` (a number too large to read at all): the window system would
//   refuse the move and leave the window wherever the toolkit put it, so the
//   window opens at `first`, its first-start place.
// - A size smaller than the window can be used at (a height of a few
//   pixels leaves no title strip and no button to press; a negative one) is
//   raised to LeastUsableSizePx().
// - A size larger than the screen where its title bar shows (a place stored
//   on a larger monitor, since unplugged) is fitted to that screen, and the
//   window moved onto it: a window larger than the screen hides its title
//   buttons and scroll bars, and a huge one costs memory without bound.
// - A place that shows not even a title bar on any screen: `first`.
// Returns which of the three it took (a raised size counts as fitted).
PlaceTaken RestorePlace(ui::Form& window, const WindowBox& stored, std::initializer_list<QString> texts,
                        const WindowBox& first);

// ---- the windows that keep their size

enum class SizedWindow { Main, Synthesizer };

// The rule of a window that keeps its size (twips).
struct SizeRule {
    WindowBox first;      // the first start's place
    double leastWidth;    // below 0.3 x the screen's width (as a 32-bit float) it is too narrow
    double leastHeight;   // below this it does not show what it is for
    WindowBox rescue;     // where it opens when its stored size is too small
    const char* keys;     // its settings: keys + " left", " top", " Width", " Height"
};
// The main window: first at 100, 200 with the screen's size less 200 and
// 400; too low to show a few rows of its grid, or too narrow, it opens at
// 500, 500 with the screen's size less 1001. The synthesizer: the same first
// place; too low to show its keyboard, or too narrow, at 500, 500 with the
// screen's size less 1000.
SizeRule SizeRuleOf(SizedWindow window, double screenWidth, double screenHeight);

// Whether the window, sized as `stored` (on whole pixels, as a window is),
// is too small to use by `rule`. A place beyond what the window system holds
// is RestorePlace's affair, never too small.
bool TooSmallToUse(const WindowBox& stored, const SizeRule& rule);

// Puts a window that keeps its size where its settings (its rule's keys)
// say: a value missing or unreadable keeps the first start's; too small to
// use, it takes its rule's rescue place, which is stored at once, so the
// next start and the window's own saving at Exit find a sane size; then
// RestorePlace as for every window.
PlaceTaken RestoreSizedPlace(ui::Form& window, SizedWindow kind);
// Stores the window's place under its rule's keys (as it unloads).
void SaveSizedPlace(const ui::Form& window, SizedWindow kind);

// A place value as the settings keep it: the text of a 32-bit float.
QString TwipsSettingText(double twips);

// ---- first-start places

// Moves the window to the centre of the primary screen across and a third of
// the way down (15 twips per pixel), keeping its size. A null window is
// skipped.
void PlaceForm(QWidget* window);

// The Setup toolbar's own rule: centred across the screen, its bottom 400
// above the screen's bottom edge.
WindowBox SetupToolbarOwnPlace(double screenWidth, double screenHeight, double width, double height);
// The Editing toolbar's own rule: 200 right of the screen's centre, 700
// above the screen's bottom edge; just above the Setup toolbar at its own
// place (`setup`) when that would cover it, as long as it stays on the
// screen.
WindowBox EditingToolbarOwnPlace(double screenWidth, double screenHeight, double width, double height,
                                 const WindowBox& setup);

enum class ToolWindowKind { Setup, Editing, Recording, Tutorial };

// Where the four tool windows open when no place is stored: the Setup
// toolbar, the Editing toolbar, the Recording toolbar and the tutorial, each
// by its own rule where that leaves them apart, arranged together
// (toolplaces::Arrange) so that none covers the main window's command bar
// and, on a screen too small for them all, none covers another's title
// strip. The window's place on a screen of this size (twips).
WindowBox FirstStartPlace(ToolWindowKind window, double screenWidth, double screenHeight);

// The box the main window's command bar takes at the main window's
// first-start place on a screen of this size (twips).
WindowBox FirstStartCommandBar(double screenWidth, double screenHeight);

// The arrangement itself, free of windows. Each window keeps its own rule
// where it can; where the rule would put it over a window already placed
// (the Recording toolbar's rule gives the Setup toolbar's own place, the
// tutorial's centre lies over the Editing toolbar) or over the main window's
// command bar, it takes the nearest free place that lies wholly on the
// screen, so no window opens over another's title strip or buttons (on a
// screen too small for that, none over more than a fifth of a strip, and
// none inside another). All values in twips.
namespace toolplaces {

// Eight pixels between two windows placed side by side.
inline constexpr double kGap = 120;

enum class Side { Right, Left, Above };

// `own` moved just beside all of `taken`: right of the rightmost or left of
// the leftmost (keeping its top), or above the topmost (keeping its left).
WindowBox Beside(const WindowBox& own, const std::vector<WindowBox>& taken, Side side);

// Where windows must overlap that far, each title strip still shows at
// least this share of itself: enough to read the title and drag it.
inline constexpr double kStripShownAtLeast = 0.8;

// Which way a window leaves its rule's place first when that is taken.
enum class Prefer { Up, Sideways, UpThenSideways };

struct ToolWindow {
    WindowBox rule;  // its own place on this screen
    Prefer prefer;
};

// The first-start places of `windows`, in the order they open (a window
// opened later lies over those before it); `reserved` is what none may
// cover (the main window's command bar). Each keeps its rule's place where
// it can and otherwise moves the way it prefers (Up: above the windows
// placed before it; Sideways: right of them, left, then above;
// UpThenSideways: above, left, then right), then to the nearest place in
// line with the screen's edges, the bottom of `reserved`, the others'
// edges and the foot of their title strips, always wholly on the screen and
// clear of `reserved`. Each window sits with those opened before it at one
// of four levels: apart from all; overlapping some only below their title
// strips and inside none (every strip shows, every window can be reached
// and raised); over parts of their strips, yet with each strip showing at
// least kStripShownAtLeast of itself under all the windows opened after it
// and no window inside another (a screen too small for the first two); or
// none of these. Of all arrangements the one taken has the best level for
// the first window, then for the second, and so on (of equal ones, the
// first in that order): on a screen with room the windows lie apart, and a
// window placed earlier gives up its rule's place only when that makes room
// for a later one. With no place at all clear of `reserved`, the rules'
// places.
std::vector<WindowBox> Arrange(const std::vector<ToolWindow>& windows, const WindowBox& reserved,
                               double screenWidth, double screenHeight);

}  // namespace toolplaces

}  // namespace zl
