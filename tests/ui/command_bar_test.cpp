// The picture command bar: hover shows one button over its icon, the
// surrounding areas hide them all, icons sit on their buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "platform/ui/command_bar.h"
#include "support/resting_pointer.h"
#include "ui/ui_test_util.h"

namespace zl::ui {
namespace {

struct Bar {
    QWidget strip;
    ControlArray<CommandButton> Cmd2;
    ControlArray<Image> ImgPic;
    PictureCommandBar bar{Cmd2, ImgPic};
    Bar() {
        strip.resize(600, 40);
        QPixmap pic(20, 20);
        pic.fill(Qt::darkBlue);
        for (int i : {1, 2, 3, 4, 5, 7}) {  // no button 6: its icon does nothing
            CommandButton* b = Cmd2.Add(i, new CommandButton(&strip));
            PictureCommandBar::DesignButton(*b);
            b->Move((i - 1) * 30, 1, 26, 26);
        }
        for (int i = 0; i <= 7; ++i) ImgPic.Add(i, new Image(&strip));
        for (int i = 1; i <= 7; ++i) bar.SetPicture(i, pic, QStringLiteral("tip %1").arg(i));
        // What the main window's icon handler does: show its button, hide the rest.
        ImgPic.ForEach([this](int i, Image& icon) {
            icon.MouseMove = [this, i](int, int, float, float) {
                bar.ShowButton(i);
                bar.HideAllExcept(i, 1, 17);
            };
        });
        strip.show();
    }
    std::vector<int> Shown() const {
        std::vector<int> v;
        Cmd2.ForEach([&](int i, CommandButton& b) {
            if (b.Visible()) v.push_back(i);
        });
        return v;
    }
};

TEST(PictureCommandBar, HoverShowsOneButtonAndHidesTheOthers) {
    Bar b;
    EXPECT_TRUE(b.Shown().empty());
    testing::MoveTo(b.ImgPic(3), QPoint(2, 2));
    EXPECT_EQ(b.Shown(), std::vector<int>{3});
    EXPECT_TRUE(b.Cmd2(3)->isVisible());
    testing::MoveTo(b.ImgPic(5), QPoint(2, 2));
    EXPECT_EQ(b.Shown(), std::vector<int>{5});
    // An icon without a button hides the others and shows nothing.
    testing::MoveTo(b.ImgPic(6), QPoint(2, 2));
    EXPECT_TRUE(b.Shown().empty());
    // The synthesizer's variant hides only the neighbours.
    b.bar.ShowButton(1);
    b.bar.ShowButton(3);
    b.bar.ShowButton(4);
    b.bar.HideNeighbours(3);
    EXPECT_EQ(b.Shown(), (std::vector<int>{1, 3}));
    b.bar.HideAll(1, 17);
    EXPECT_TRUE(b.Shown().empty());
}

TEST(PictureCommandBar, ButtonAndIconShareThePictureAndTooltip) {
    Bar b;
    EXPECT_EQ(b.Cmd2(2)->ToolTipText(), QStringLiteral("tip 2"));
    EXPECT_EQ(b.ImgPic(2)->ToolTipText(), QStringLiteral("tip 2"));
    EXPECT_EQ(b.ImgPic(2)->Width(), 20);
    EXPECT_FALSE(b.Cmd2(2)->Picture().isNull());
    // The shown button lies over its icon.
    b.bar.ShowButton(2);
    b.bar.PlaceIcons(0, 17, 0.5, 0.4);
    const QPoint centre = b.ImgPic(2)->geometry().center();
    EXPECT_EQ(b.strip.childAt(centre), b.Cmd2(2));
}

TEST(PictureCommandBar, IconsAreCentredAcrossAndAtFortyPercentDown) {
    Bar b;
    b.Cmd2(1)->Move(0, 1, 26, 26);
    b.ImgPic(1)->SetPicture(QPixmap(16, 16));
    b.bar.PlaceIcons(0, 17, 0.5, 0.4);
    EXPECT_EQ(b.ImgPic(1)->Left(), 5);  // (26 - 16) x 0.5
    EXPECT_EQ(b.ImgPic(1)->Top(), 5);   // 1 + (26 - 16) x 0.4
    // Icon 0 has no button: it stays where it is.
    EXPECT_EQ(b.ImgPic(0)->Left(), 0);
}

// A window whose bar's buttons hide after their own click, as the program's
// windows do, with the pointer resting on button 2's icon.
struct RestingPointer {
    QWidget window;
    QWidget* panel = new QWidget(&window);
    ControlArray<CommandButton> Cmd2;
    ControlArray<Image> ImgPic;
    PictureCommandBar bar{Cmd2, ImgPic};
    int clicks = 0, hides = 0;
    std::function<void()> action = [] {};

    RestingPointer() {
        window.setGeometry(100, 100, 200, 80);
        panel->setGeometry(10, 10, 180, 60);
        QPixmap pic(20, 20);
        pic.fill(Qt::darkGreen);
        for (int i : {1, 2, 3}) {
            Image* icon = ImgPic.Add(i, new Image(panel));
            CommandButton* b = Cmd2.Add(i, new CommandButton(panel));
            PictureCommandBar::DesignButton(*b);
            b->Move((i - 1) * 40, 10, 26, 26);
            bar.SetPicture(i, pic, QString());
            icon->MouseMove = [this, i](int, int, float, float) {
                bar.ShowButton(i);
                bar.HideAllExcept(i, 1, 3);
            };
            icon->MouseDown = [this](int, int, float, float) { bar.HideAll(1, 3); };
            b->MouseUp = [this, b](int, int, float, float) {
                QMetaObject::invokeMethod(b, [this, b] {
                    b->SetVisible(false);
                    ++hides;
                }, Qt::QueuedConnection);
            };
            b->Click = [this] {
                ++clicks;
                action();
            };
        }
        bar.PlaceIcons(1, 3, 0.5, 0.4);
        bar.TakeArrivalsAsMoves(1, 3);
        window.show();
        zl::testing::WaitUntil([this] { return window.windowHandle() && window.windowHandle()->isExposed(); });
        zl::testing::RestPointerOn(ImgPic(2), QPoint(10, 10));
        zl::testing::WaitUntil([this] { return Cmd2(2)->isVisible(); });
        QApplication::processEvents();
    }
};

// The button hides after its click; the icon it uncovers under the resting
// pointer must take that as the move that shows the button again, also when
// the click disabled the strip meanwhile (a play) or opened a modal dialog
// (a file dialog), so the next click in place reaches the button.
TEST(PictureCommandBar, AButtonHiddenByItsOwnClickUnderAPointerAtRestTakesTheNextClick) {
    struct Case {
        const char* name;
        std::function<void(RestingPointer&)> during;  // inside the click, once the button hid
    };
    const Case cases[] = {
        {"a plain click", [](RestingPointer&) {}},
        {"the strip disabled meanwhile",
         [](RestingPointer& r) {
             r.panel->setEnabled(false);
             ASSERT_TRUE(zl::testing::WaitUntil([&] { return r.hides == 1; }));
             QApplication::processEvents();
             EXPECT_FALSE(r.Cmd2(2)->isVisible()) << "a disabled icon hears no move";
             r.panel->setEnabled(true);
         }},
        {"a modal dialog meanwhile",
         [](RestingPointer& r) {
             QDialog dialog(&r.window);
             dialog.setGeometry(400, 400, 50, 50);
             dialog.setModal(true);
             dialog.show();
             ASSERT_TRUE(zl::testing::WaitUntil([&] { return r.hides == 1; }));
             QApplication::processEvents();
             EXPECT_FALSE(r.Cmd2(2)->isVisible()) << "the blocked window hears no move";
             dialog.hide();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestingPointer r;
        ASSERT_TRUE(r.Cmd2(2)->isVisible());
        bool inside = false;
        r.action = [&] {
            if (inside) return;
            inside = true;
            c.during(r);
        };
        ASSERT_TRUE(zl::testing::ClickInPlace());
        ASSERT_EQ(r.clicks, 1);
        ASSERT_TRUE(zl::testing::WaitUntil([&] { return r.hides == 1; }));
        EXPECT_TRUE(zl::testing::WaitUntil([&] { return zl::testing::UnderPointer() == r.Cmd2(2); }));
        ASSERT_TRUE(zl::testing::ClickInPlace());
        EXPECT_EQ(r.clicks, 2);
        // The other buttons stay hidden: the hover look is otherwise the same.
        EXPECT_FALSE(r.Cmd2(1)->isVisible());
        EXPECT_FALSE(r.Cmd2(3)->isVisible());
    }
}

}  // namespace
}  // namespace zl::ui
