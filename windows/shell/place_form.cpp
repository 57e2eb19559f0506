/*
 * Decides whether a window can still be reached and places windows on the primary screen.
 * TitleBarOnAScreen tests a strip kTitleBarPx high at the window's top against each screen's
 * available area. PlaceForm converts the primary screen's size and the window's frame size to
 * twips, asks PlaceFormPosition for a position, and converts that back to pixels.
 */
#include "windows/shell/place_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/base/vb_math.h"
#include "core/score/midi_helpers.h"
#include "platform/ui/form.h"
#include "platform/ui/twips.h"

namespace zl {

bool TitleBarOnAScreen(const QRect& windowPx) {
    const QRect titleBar(windowPx.left(), windowPx.top(), windowPx.width(), kTitleBarPx);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = titleBar.intersected(screen->availableGeometry());
        // One screen must hold the strip's full height and at least 48 pixels of its width; a
        // strip split across two screens does not count. A window whose top is 10 pixels above
        // every screen shows only 14 rows and fails.
        if (shown.height() >= kTitleBarPx && shown.width() >= 2 * kTitleBarPx) return true;
    }
    return false;
}

bool TitleBarOnAScreen(const ui::Form& window) {
    return TitleBarOnAScreen(QRect(window.LeftPx(), window.TopPx(), window.WidthPx(), window.HeightPx()));
}

void PlaceForm(QWidget* window) {
    if (!window) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // The full geometry is used, not the available area, so the position does not allow for task
    // bars.
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    const TwipsPoint p = PlaceFormPosition(double(area.width()) * ui::kTwipsPerPixel,
                                           double(area.height()) * ui::kTwipsPerPixel,
                                           double(size.width()) * ui::kTwipsPerPixel,
                                           double(size.height()) * ui::kTwipsPerPixel);
    // Twips to pixels, rounded half to even like every other conversion.
    const auto x = VbToInteger<int>(static_cast<double>(p.left) / ui::kTwipsPerPixel);
    const auto y = VbToInteger<int>(static_cast<double>(p.top) / ui::kTwipsPerPixel);
    // A position that cannot convert to an int leaves the window where it is. The result is offset
    // by the screen's origin to give desktop coordinates.
    if (x && y) window->move(area.left() + *x, area.top() + *y);
}

}  // namespace zl
