// The frame facility on real (offscreen) windows: layouts place the border
// pieces and handles, a handle resizes once at release and never below
// 57 x 90, maximize and restore, rounding, dragging.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include "platform/files/settings_store.h"
#include "platform/ui/controls.h"
#include "windows/shell/window_frame.h"
#include "ui/ui_test_util.h"

namespace zl::shell {
namespace {

using ui::ControlArray;
using ui::Image;

// A main window's frame as the windows build it: border pieces, hidden
// handles wired to the resize protocol, and the maximize/restore images.
class FramedForm : public ui::Form {
public:
    explicit FramedForm(const QString& name, EdgeLook look = EdgeLook::Classic3D) : Form(name) {
        AddSkinEdges(*this, Winedge, look);
        AddResizeHandles(*this, Resizer, HandleSizes{}, false);
        for (int i = 0; i <= 7; ++i) {
            Resizer(i)->MouseDown = [this](int, int, float, float) { ++presses; gesture.Pressed(); };
            Resizer(i)->MouseUp = [this, i](int, int, float, float) { gesture.Released(*this, static_cast<int16_t>(i)); };
        }
        imgTitleMaximize = Add<Image>(QStringLiteral("imgTitleMaximize"));
        imgTitleRestore = Add<Image>(QStringLiteral("imgTitleRestore"));
        imgTitleMaxRestore = Add<Image>(QStringLiteral("imgTitleMaxRestore"));
        imgTitleMaximize->SetPicture(TitlePicture(TitleImage::Maximize));
        imgTitleRestore->SetPicture(TitlePicture(TitleImage::Restore));
        imgTitleMaximize->SetVisible(false);
    }
    void Form_Resize() override { ++resizes; }

    ControlArray<Image> Winedge{this, QStringLiteral("Winedge")};
    ControlArray<Image> Resizer{this, QStringLiteral("Resizer")};
    Image* imgTitleMaximize = nullptr;
    Image* imgTitleRestore = nullptr;
    Image* imgTitleMaxRestore = nullptr;
    ResizeGesture gesture;
    int resizes = 0;
    int presses = 0;
};

QRect Geo(const ui::Control* c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); }

class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override {
        zl::settings::DeleteSetting(QStringLiteral("XPInterface"));
        pointer_ = QPoint(500, 500);
        SetCursorSource([this] { return pointer_; });
    }
    void TearDown() override {
        SetCursorSource(nullptr);
        zl::settings::DeleteSetting(QStringLiteral("XPInterface"));
    }
    QPoint pointer_;
};

bool SamePicture(const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); }

TEST_F(WindowFrame, ToolWindowLayoutPlacesHandlesAndGreysTheBackground) {
    FramedForm w(QStringLiteral("Form3"));
    w.Load();
    w.MovePx(0, 0, 300, 200);
    LayoutToolWindowEdges(w, 1);
    EXPECT_EQ(FrameResizable, 1);
    EXPECT_EQ(w.BackColor(), QColor(207, 207, 207));
    EXPECT_EQ(w.RoundedRegion(), 8);
    EXPECT_EQ(Geo(w.Resizer(0)), QRect(0, 30, 9, 140));
    EXPECT_EQ(Geo(w.Resizer(1)), QRect(295, 30, 8, 140));
    EXPECT_EQ(Geo(w.Resizer(2)), QRect(19, 0, 261, 7));
    EXPECT_EQ(Geo(w.Resizer(3)), QRect(19, 195, 261, 8));
    EXPECT_EQ(Geo(w.Resizer(4)), QRect(289, 189, 25, 25));
    EXPECT_EQ(Geo(w.Resizer(7)), QRect(0, 0, 25, 25));
    EXPECT_FALSE(w.Resizer(0)->Visible());  // visibility is left alone
    // Border pieces are not touched by the tool-window layout.
    EXPECT_EQ(w.Winedge(6)->Left(), 0);
    LayoutToolWindowEdges(w, 0);
    EXPECT_EQ(FrameResizable, 0);
}

TEST_F(WindowFrame, SkinLayoutsPlaceRightAndBottomPiecesByOwnSizeOrFixed) {
    FramedForm w(QStringLiteral("form1"));
    w.Load();
    w.MovePx(0, 0, 640, 480);
    ASSERT_TRUE(LayoutSkinEdges(w, 1));
    EXPECT_EQ(Geo(w.Winedge(0)), QRect(0, 0, 30, 30));
    EXPECT_EQ(Geo(w.Winedge(1)), QRect(15, 0, 610, 26));
    EXPECT_EQ(Geo(w.Winedge(2)), QRect(610, 0, 30, 30));
    EXPECT_EQ(Geo(w.Winedge(3)), QRect(0, 15, 25, 450));
    EXPECT_EQ(Geo(w.Winedge(4)), QRect(0, 450, 30, 30));
    EXPECT_EQ(Geo(w.Winedge(5)), QRect(15, 454, 610, 26));
    EXPECT_EQ(Geo(w.Winedge(6)), QRect(612, 450, 28, 30));
    EXPECT_EQ(Geo(w.Winedge(7)), QRect(614, 15, 26, 450));
    for (int i = 0; i <= 7; ++i) EXPECT_TRUE(w.Resizer(i)->Visible()) << i;
    EXPECT_EQ(Geo(w.Resizer(0)), QRect(0, 20, 9, 440));
    EXPECT_EQ(Geo(w.Resizer(1)), QRect(630, 30, 8, 440));
    EXPECT_EQ(Geo(w.Resizer(3)), QRect(19, 470, 601, 8));
    EXPECT_EQ(Geo(w.Resizer(4)), QRect(620, 460, 25, 25));
    EXPECT_EQ(Geo(w.Resizer(6)), QRect(620, 0, 25, 25));

    ASSERT_TRUE(LayoutSkinEdgesFixed(w, 1));
    EXPECT_EQ(Geo(w.Winedge(2)), QRect(620, 0, 30, 30));
    EXPECT_EQ(Geo(w.Winedge(4)), QRect(0, 450, 30, 30));
    EXPECT_EQ(Geo(w.Winedge(5)), QRect(15, 450, 610, 26));
    EXPECT_EQ(Geo(w.Winedge(6)), QRect(620, 450, 28, 30));
    EXPECT_EQ(Geo(w.Winedge(7)), QRect(620, 15, 26, 450));
}

TEST_F(WindowFrame, AWindowWithoutBorderPiecesStopsAfterItsRounding) {
    ui::Form wiz(QStringLiteral("Wiz"));
    wiz.Load();
    wiz.MovePx(0, 0, 200, 150);
    FrameResizable = 0;
    EXPECT_FALSE(LayoutSkinEdges(wiz, 1));
    EXPECT_EQ(FrameResizable, 1);
    EXPECT_EQ(wiz.RoundedRegion(), 8);
    EXPECT_FALSE(wiz.WindowRegion().contains(QPoint(0, 0)));
    EXPECT_TRUE(wiz.WindowRegion().contains(QPoint(100, 75)));
    // The tool-window layout skips what is missing and still colours.
    LayoutToolWindowEdges(wiz, 1);
    EXPECT_EQ(wiz.BackColor(), QColor(207, 207, 207));
}

TEST_F(WindowFrame, RoundedRegionCutsTheCornersByWindow) {
    struct Case {
        const char* name;
        int ellipse;
        QPoint outside;
        QPoint inside;
    };
    const Case cases[] = {
        {"openerF", 35, QPoint(4, 4), QPoint(9, 9)},
        {"form1", 25, QPoint(2, 2), QPoint(6, 6)},
        {"frmsynth", 25, QPoint(97, 97), QPoint(93, 93)},
        {"frminfo", 8, QPoint(0, 0), QPoint(3, 3)},
    };
    for (const Case& c : cases) {
        ui::Form w(QString::fromLatin1(c.name));
        w.MovePx(0, 0, 100, 100);
        ApplyRoundedRegion(w);
        EXPECT_EQ(w.RoundedRegion(), c.ellipse) << c.name;
        const QRegion mask = w.WindowRegion();
        EXPECT_FALSE(mask.contains(QPoint(0, 0))) << c.name;
        EXPECT_FALSE(mask.contains(c.outside)) << c.name;
        EXPECT_TRUE(mask.contains(c.inside)) << c.name;
        EXPECT_TRUE(mask.contains(QPoint(50, 50))) << c.name;
        EXPECT_TRUE(mask.contains(QPoint(50, 0))) << c.name;
        EXPECT_FALSE(mask.contains(QPoint(100, 50))) << c.name;
        // The rounding follows the window's size.
        w.MovePx(0, 0, 300, 100);
        EXPECT_TRUE(w.WindowRegion().contains(QPoint(250, 50))) << c.name;
        EXPECT_FALSE(w.WindowRegion().contains(QPoint(299, 0))) << c.name;
    }
}

TEST_F(WindowFrame, EachHandleResizesOnceAtReleaseAndNeverBelowTheMinimum) {
    struct Case {
        int index;
        QPoint travel;
        QRect expected;
    };
    const Case cases[] = {
        {0, {100, 50}, {200, 100, 300, 300}},  {1, {100, 50}, {100, 100, 500, 300}},
        {2, {100, 50}, {100, 150, 400, 250}},  {3, {100, 50}, {100, 100, 400, 350}},
        {4, {100, 50}, {100, 100, 500, 350}},  {5, {100, 50}, {200, 100, 300, 350}},
        {6, {100, 50}, {100, 150, 500, 250}},  {7, {100, 50}, {200, 150, 300, 250}},
        // Shrunk from the left below 57 pixels: the left edge moved the full
        // travel and the window grows back to the right.
        {0, {380, 0}, {480, 100, 57, 300}},
        {7, {390, 250}, {490, 350, 57, 90}},
        {2, {0, 290}, {100, 390, 400, 90}},
        {3, {0, -290}, {100, 100, 400, 90}},
        // A size below zero is refused; the window keeps its size.
        {1, {-500, 0}, {100, 100, 400, 300}},
        // Released where it was pressed: nothing changes.
        {4, {0, 0}, {100, 100, 400, 300}},
    };
    for (const Case& c : cases) {
        FramedForm w(QStringLiteral("form1"));
        w.Load();
        w.MovePx(100, 100, 400, 300);
        ASSERT_TRUE(LayoutSkinEdges(w, 1));
        w.Show();
        ui::Image* handle = w.Resizer(c.index);
        pointer_ = QPoint(500, 500);
        ui::testing::Press(handle, QPoint(2, 2));
        // While the button is down nothing follows the pointer.
        for (int step = 1; step <= 4; ++step) {
            pointer_ = QPoint(500, 500) + c.travel * step / 4;
            ui::testing::MoveTo(handle, QPoint(2, 2), Qt::LeftButton);
            ASSERT_EQ(w.geometry(), QRect(100, 100, 400, 300)) << c.index << " step " << step;
        }
        const int resizesBefore = w.resizes;
        ui::testing::Release(handle, QPoint(2, 2));
        EXPECT_EQ(w.geometry(), c.expected) << c.index << " " << c.travel.x() << "," << c.travel.y();
        // The window changes at release only (the clamp may set width and
        // height one after the other).
        EXPECT_LE(w.resizes - resizesBefore, 3) << c.index;
        // The frame followed: with "XPInterface" absent the fixed layout ran.
        const int W = w.WidthPx(), H = w.HeightPx();
        EXPECT_EQ(w.Winedge(6)->Left(), W - 20) << c.index;
        EXPECT_EQ(w.Winedge(6)->Top(), H - 30) << c.index;
        EXPECT_EQ(QPoint(w.Resizer(4)->Left(), w.Resizer(4)->Top()), QPoint(W - 20, H - 20)) << c.index;
        EXPECT_TRUE(w.WindowRegion().boundingRect().width() <= W);
        w.Hide();
    }
}

TEST_F(WindowFrame, XPInterfaceFalseLaysOutByOwnSizeAfterAResize) {
    zl::settings::SaveSetting(QStringLiteral("XPInterface"), QStringLiteral("False"));
    FramedForm w(QStringLiteral("form1"));
    w.Load();
    w.MovePx(0, 0, 400, 300);
    ResizeFromHandle(w, QPoint(0, 0), QPoint(10, 10), 4);
    EXPECT_EQ(w.geometry(), QRect(0, 0, 410, 310));
    EXPECT_EQ(w.Winedge(5)->Top() + w.Winedge(5)->Height(), 310);  // ends at the edge
    EXPECT_EQ(w.Winedge(7)->Left() + w.Winedge(7)->Width(), 410);
    zl::settings::SaveSetting(QStringLiteral("XPInterface"), QStringLiteral("True"));
    ResizeFromHandle(w, QPoint(0, 0), QPoint(0, 0), 4);
    EXPECT_EQ(w.Winedge(5)->Top(), 310 - 30);
    EXPECT_EQ(w.Winedge(7)->Left(), 410 - 20);
    EXPECT_TRUE(XPInterfaceEnabled());
}

TEST_F(WindowFrame, MaximizeThenRestoreGivesBackGeometryAndPicture) {
    FramedForm w(QStringLiteral("form1"));
    w.Load();
    w.MovePx(40, 50, 500, 350);
    ASSERT_TRUE(LayoutSkinEdges(w, 1));
    w.imgTitleMaxRestore->SetPicture(w.imgTitleMaximize->Picture());
    w.Show();
    const QRect before = w.geometry();

    ASSERT_TRUE(ToggleMaximize(w));
    EXPECT_EQ(w.WindowState(), ui::kStateMaximized);
    EXPECT_EQ(w.geometry(), ui::ScreenAvailablePx());
    EXPECT_TRUE(SamePicture(w.imgTitleMaxRestore->Picture(), w.imgTitleRestore->Picture()));
    EXPECT_EQ(w.Winedge(6)->Left(), w.WidthPx() - 20);
    // A maximized window is not dragged.
    DragWindow(w);
    EXPECT_FALSE(ManualDragActive());

    ASSERT_TRUE(ToggleMaximize(w));
    EXPECT_EQ(w.WindowState(), ui::kStateNormal);
    EXPECT_EQ(w.geometry(), before);
    EXPECT_TRUE(SamePicture(w.imgTitleMaxRestore->Picture(), w.imgTitleMaximize->Picture()));
    EXPECT_EQ(w.Winedge(6)->Left(), 500 - 20);
    w.Hide();
}

TEST_F(WindowFrame, ToggleWithoutTitleImagesStopsBeforeTheLayout) {
    ui::Form w(QStringLiteral("Bare"));
    w.Load();
    w.MovePx(0, 0, 300, 200);
    EXPECT_FALSE(ToggleMaximize(w));
    EXPECT_EQ(w.WindowState(), ui::kStateMaximized);
    EXPECT_FALSE(ToggleMaximize(w));
    EXPECT_EQ(w.geometry(), QRect(0, 0, 300, 200));
}

TEST_F(WindowFrame, DragWindowFollowsThePointerUntilRelease) {
    FramedForm w(QStringLiteral("Form2"));
    w.Load();
    w.MovePx(100, 100, 300, 200);
    w.Show();
    pointer_ = QPoint(150, 110);  // pressed on the title area
    DragWindow(w);
    ASSERT_TRUE(ManualDragActive());
    DragWindow(w);  // a second call while dragging changes nothing
    ui::testing::SendMouse(&w, QEvent::MouseMove, QPoint(0, 0), Qt::NoButton, Qt::LeftButton, QPoint(180, 170));
    EXPECT_EQ(w.pos(), QPoint(130, 160));
    ui::testing::SendMouse(&w, QEvent::MouseMove, QPoint(0, 0), Qt::NoButton, Qt::LeftButton, QPoint(100, 60));
    EXPECT_EQ(w.pos(), QPoint(50, 50));
    ui::testing::SendMouse(&w, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::LeftButton, Qt::NoButton,
                           QPoint(100, 60));
    EXPECT_FALSE(ManualDragActive());
    ui::testing::SendMouse(&w, QEvent::MouseMove, QPoint(0, 0), Qt::NoButton, Qt::NoButton, QPoint(300, 300));
    EXPECT_EQ(w.pos(), QPoint(50, 50));
    w.Hide();
}

// Counts the button releases that reach an object.
class ReleaseCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) ++releases;
        return false;
    }
    int releases = 0;
};

// Without the system's move (no window manager, or one without it) the drag
// follows the pointer itself. Its release still reaches the toolkit's window
// object, which keeps the state of the pressed button (on X, a release lost
// there left the next press, made anywhere, without effect), and the next
// press on a button clicks it.
TEST_F(WindowFrame, AfterADragByItsTitleTheReleaseReachesTheWindowAndTheNextPressClicks) {
    ui::Form w(QStringLiteral("Form2"));
    auto* title = w.Add<ui::Label>(QStringLiteral("Label1"));
    auto* open = w.Add<ui::CommandButton>(QStringLiteral("Command1"));
    int clicks = 0;
    title->MouseDown = [&](int, int, float, float) { DragWindow(w); };
    open->Click = [&] { ++clicks; };
    w.Load();
    w.MovePx(100, 100, 300, 200);
    title->Move(0, 0, 300, 20);
    open->Move(20, 60, 80, 30);
    w.Show();
    // Through the window, as the window system delivers input.
    QWindow* window = w.windowHandle();
    ASSERT_TRUE(window);
    ReleaseCounter counter;
    window->installEventFilter(&counter);
    for (int round = 1; round <= 2; ++round) {
        pointer_ = w.pos() + QPoint(150, 10);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
        ASSERT_TRUE(ManualDragActive()) << round;
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
        EXPECT_FALSE(ManualDragActive()) << round;
        EXPECT_EQ(counter.releases, 2 * round - 1) << round;
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 75));
        EXPECT_EQ(clicks, round);
    }
    window->removeEventFilter(&counter);
    w.Hide();
}

TEST_F(WindowFrame, FramePicturesAreShipped) {
    for (int i = 0; i <= 7; ++i) {
        EXPECT_EQ(EdgePicture(EdgeLook::Modern, i).size(), QSize(19, 30)) << i;
        EXPECT_FALSE(EdgePicture(EdgeLook::Classic3D, i).isNull()) << i;
    }
    EXPECT_EQ(EdgePicture(EdgeLook::Classic3D, 6).size(), QSize(28, 30));
    EXPECT_EQ(EdgePicture(EdgeLook::Classic3D, 3).size(), QSize(25, 30));
    EXPECT_TRUE(EdgePicture(EdgeLook::Modern, 8).isNull());
    for (TitleImage t : {TitleImage::Help, TitleImage::Minimize, TitleImage::Maximize, TitleImage::Restore,
                         TitleImage::Close})
        EXPECT_EQ(TitlePicture(t).size(), QSize(13, 13));
}

// A main window in the modern look, rendered offscreen: its border shows
// the border pictures and its corners are cut. Set ZL_FRAME_SAMPLE_PNG to a
// path to keep the picture for a look.
TEST_F(WindowFrame, SampleFramedWindowRendersWithItsBorder) {
    FramedForm w(QStringLiteral("form1"), EdgeLook::Modern);
    SetSkinEdgePictures(w.Winedge, EdgeLook::Modern, QSize(20, 32));
    w.imgTitleRestore->SetVisible(false);
    w.imgTitleMaxRestore->SetVisible(false);
    w.SetBackColor(QColor(236, 233, 216));
    const TitleImage titles[] = {TitleImage::Help, TitleImage::Minimize, TitleImage::Maximize, TitleImage::Close};
    for (int i = 0; i < 4; ++i) {
        auto* img = w.Add<Image>(QStringLiteral("title%1").arg(i));
        img->SetPicture(TitlePicture(titles[i]));
        img->Move(400 - 90 + 20 * i, 8);
    }
    auto* title = w.Add<ui::Label>(QStringLiteral("lblTitle"));
    title->SetBackStyle(0);
    title->SetForeColor(Qt::white);
    title->SetFontBold(true);
    title->SetCaption(QStringLiteral("Zembrio Lumo  v2.3 "));
    title->Move(30, 8, 200, 16);
    w.Load();
    w.MovePx(0, 0, 400, 300);
    ASSERT_TRUE(LayoutSkinEdges(w, 1));
    w.Show();
    const QImage shot = w.grab().toImage();
    if (const char* path = std::getenv("ZL_FRAME_SAMPLE_PNG")) {
        // The window's region shown as it appears on screen: outside it, black.
        QImage framed(shot.size(), QImage::Format_RGB32);
        framed.fill(Qt::black);
        QPainter p(&framed);
        p.setClipRegion(w.WindowRegion());
        p.drawImage(0, 0, shot);
        p.end();
        framed.save(QString::fromLocal8Bit(path));
    }
    // The left border's middle shows the modern picture's blue, the inside
    // the window's back colour.
    const QColor edge(shot.pixel(5, 150));
    EXPECT_GT(edge.blue(), edge.red() + 40);
    EXPECT_EQ(QColor(shot.pixel(200, 150)), QColor(236, 233, 216));
    EXPECT_FALSE(w.WindowRegion().contains(QPoint(0, 0)));
    EXPECT_FALSE(w.WindowRegion().contains(QPoint(399, 299)));
    w.Hide();
}

}  // namespace
}  // namespace zl::shell
