/*
 * Decides where a window opens from its stored place in twips. RestorePlace refuses values the
 * window system cannot hold, converts the rest to pixels, picks the screen showing most of the
 * title bar, and shrinks and shifts an oversized box onto that screen. When any check or the move
 * fails, it falls back to the first-start place.
 */
#include "windows/shell/stored_place.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>
#include <algorithm>

#include "platform/ui/form.h"
#include "platform/ui/twips.h"
#include "windows/shell/place_form.h"

namespace zl {

bool WindowSystemHolds(const setupbar::WindowBox& place) {
    return ui::WindowSystemHolds(place.left) && ui::WindowSystemHolds(place.top) &&
           ui::WindowSystemHolds(place.width) && ui::WindowSystemHolds(place.height);
}

namespace {

// Text that does not read as a number is not refused here; only a number too large for the window
// system is.
bool textBeyondTheWindowSystem(const QString& text) {
    bool number = false;
    const double twips = text.trimmed().toDouble(&number);
    return number && !ui::WindowSystemHolds(twips);
}

QRect pixels(const setupbar::WindowBox& twips) {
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
        // An empty intersection counts as zero, so a title bar off every screen leaves `best`
        // null.
        const qint64 area = shown.isEmpty() ? 0 : qint64(shown.width()) * shown.height();
        // The comparison is strictly greater, so on a tie the screen listed first wins.
        if (area > bestArea) best = screen, bestArea = area;
    }
    return best;
}

// A box larger than `area` takes its size, and moves just far enough to lie
// on it; a box that fits is left as it is.
QRect fitted(QRect box, const QRect& area) {
    if (box.width() <= area.width() && box.height() <= area.height()) return box;
    box.setSize(box.size().boundedTo(area.size()));
    // Example: area 0,0 1920x1080 and box at 1500,100 sized 2560x1440. The size becomes 1920x1080,
    // and left is clamped between 0 and 1919-1920+1 = 0; top likewise becomes 0.
    box.moveLeft(std::clamp(box.left(), area.left(), area.right() - box.width() + 1));
    box.moveTop(std::clamp(box.top(), area.top(), area.bottom() - box.height() + 1));
    return box;
}

}  // namespace

PlaceTaken RestorePlace(ui::Form& window, const setupbar::WindowBox& stored, std::initializer_list<QString> texts,
                        const setupbar::WindowBox& first) {
    const bool refused = !WindowSystemHolds(stored) || stored.width < 0 || stored.height < 0 ||
                         std::any_of(texts.begin(), texts.end(), textBeyondTheWindowSystem);
    if (!refused) {
        const QRect wanted = pixels(stored);
        if (const QScreen* screen = screenOfTitleBar(wanted)) {
            const QRect place = fitted(wanted, screen->availableGeometry());
            // The title bar is checked again after fitting, and a refused move also falls through
            // to the first-start place.
            if (TitleBarOnAScreen(place) && window.MovePx(place.x(), place.y(), place.width(), place.height()))
                return place == wanted ? PlaceTaken::Stored : PlaceTaken::FittedToScreen;
        }
    }
    // The first-start place gets no checks, and the result of its move is not looked at.
    const QRect place = pixels(first);
    window.MovePx(place.x(), place.y(), place.width(), place.height());
    return PlaceTaken::FirstStart;
}

}  // namespace zl
