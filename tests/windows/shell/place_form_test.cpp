// A window placed on the primary screen keeps its size and lands where the
// placement rule puts it.
#include "windows/shell/window_places.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/score/midi_helpers.h"

namespace zl {
namespace {

TEST(PlaceForm, MovesTheWindowKeepingItsSize) {
    QWidget w;
    w.setWindowFlag(Qt::FramelessWindowHint);
    w.resize(300, 120);
    PlaceForm(&w);
    PlaceForm(nullptr);  // skipped
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const TwipsPoint p = PlaceFormPosition(screen.width() * 15.0, screen.height() * 15.0, 300 * 15.0, 120 * 15.0);
    EXPECT_EQ(w.size(), QSize(300, 120));
    EXPECT_NEAR(w.pos().x(), screen.left() + p.left / 15.0, 1.0);
    EXPECT_NEAR(w.pos().y(), screen.top() + p.top / 15.0, 1.0);
}

}  // namespace
}  // namespace zl
