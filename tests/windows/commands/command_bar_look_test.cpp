// The main window as it looks with its command bar, track labels and sliders:
// a picture for the developer to look at, and the geometry that keeps the
// icons centred on their buttons.
#include <QPixmap>
#include <cstdlib>

#include "support/main_window_fixture.h"
#include "core/score/command_bar_tables.h"

namespace zl {
namespace {

using CommandBarLook = testing::MainWindowTest;

TEST_F(CommandBarLook, IconsSitCentredAcrossAndAtFortyPercentDown) {
    Form1& w = form1();
    for (const commandbar::ButtonPlace& place : commandbar::Buttons()) {
        const ui::CommandButton* b = w.Cmd2(place.index);
        const ui::Image* icon = w.ImgPic(place.index);
        ASSERT_TRUE(b && icon) << place.index;
        EXPECT_EQ(icon->Left(), ui::RoundPixel(b->Left() + (b->Width() - icon->Width()) * 0.5)) << place.index;
        EXPECT_EQ(icon->Top(), ui::RoundPixel(b->Top() + (b->Height() - icon->Height()) * 0.4)) << place.index;
        EXPECT_EQ(b->Width(), 26);
        EXPECT_EQ(b->Left(), ui::TwipsToPixels(place.leftTwips));
    }
}

TEST_F(CommandBarLook, GrabOfTheMainWindow) {
    Form1& w = form1();
    w.MovePx(20, 20, 1000, 640);
    w.ImgPic_MouseMove(6, 0, 0, 3, 3);  // the hover look of one button
    const QPixmap shot = w.grab();
    ASSERT_FALSE(shot.isNull());
    // The hovered button is raised over its icon, the others are not shown.
    EXPECT_TRUE(w.Cmd2(6)->isVisible());
    EXPECT_FALSE(w.Cmd2(5)->isVisible());
    // ZEMBRIO_SHOT_DIR=<folder> keeps the picture for a look by eye.
    if (const char* dir = std::getenv("ZEMBRIO_SHOT_DIR")) shot.save(QString::fromLocal8Bit(dir) + "/commands_check.png");
}

}  // namespace
}  // namespace zl
