// The info pop-up: it grows with its tip, waits (handling events) while it
// loads, and ends a modal showing when it is closed or hidden.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/form_registry.h"
#include "platform/ui/twips.h"
#include "windows/shell/info/frminfo.h"
#include "windows/shell/window_frame.h"

namespace zl {
namespace {

class InfoPopup : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = FrmInfo::LoadWaitSeconds();
        FrmInfo::LoadWaitSeconds() = 0.01;
        CloseInfoPopup();
    }
    void TearDown() override {
        ui::SetModalHook(nullptr);
        CloseInfoPopup();
        FrmInfo::LoadWaitSeconds() = saved_;
    }
    double saved_ = 1;
};

TEST_F(InfoPopup, TheWindowFitsItsTipWithFivePixelsAboveAndBelow) {
    FrmInfo& w = frminfo();
    w.Label1->SetCaption("One line.");
    const int oneLine = w.Label1->Height();
    EXPECT_EQ(w.HeightPx(), oneLine + 10);
    w.Label1->SetCaption("First line.\r\nSecond line.");
    const int lineStep = w.Label1->Height() - oneLine;
    EXPECT_GT(lineStep, 0);
    w.Label1->SetCaption("One.\r\nTwo.\r\nThree.\r\nFour.\r\nFive.");
    EXPECT_EQ(w.Label1->Height(), oneLine + 4 * lineStep);
    EXPECT_EQ(w.HeightPx(), w.Label1->Height() + 10);
    // Width and text column stay; the border follows the new size.
    EXPECT_EQ(w.WidthPx(), 360);
    EXPECT_EQ(QRect(w.Label1->Left(), w.Label1->Top(), w.Label1->Width(), 0), QRect(27, 5, 312, 0));
    EXPECT_EQ(QRect(w.Shape1->Left(), w.Shape1->Top(), w.Shape1->Width(), w.Shape1->Height()),
              QRect(0, 0, w.ScaleWidth() - 1, w.ScaleHeight() - 1));
    // A long line wraps inside the text column.
    w.Label1->SetCaption(QString("word ").repeated(60));
    EXPECT_EQ(w.Label1->Width(), 312);
    EXPECT_GT(w.Label1->Height(), oneLine + lineStep);
    EXPECT_EQ(w.HeightPx(), w.Label1->Height() + 10);
}

TEST_F(InfoPopup, LoadingWaitsWhileEventsAreHandled) {
    // Nothing else handles events here: the timer can only run inside the
    // load's wait.
    bool ranDuringLoad = false;
    QTimer::singleShot(0, [&] { ranDuringLoad = true; });
    frminfo();
    EXPECT_TRUE(ranDuringLoad);
}

TEST_F(InfoPopup, AModalTipEndsWhenTheUserClosesOrHidesIt) {
    const struct {
        const char* name;
        void (FrmInfo::*answer)();
        bool staysLoaded;
    } cases[] = {{"click on the text", &FrmInfo::Label1_Click, false},
                 {"double click on the text", &FrmInfo::Label1_DblClick, false},
                 {"close image", &FrmInfo::imgTitleClose_Click, false},
                 {"click beside the text", &FrmInfo::Form_Click, true}};
    for (const auto& c : cases) {
        int answered = 0;
        ui::SetModalHook([&](ui::Form& shown) {
            ++answered;
            EXPECT_EQ(&shown, ui::Peek<FrmInfo>());
            EXPECT_TRUE(shown.isVisible());
            (static_cast<FrmInfo&>(shown).*c.answer)();
        });
        FrmInfo& w = frminfo();
        w.Label1->SetCaption(c.name);
        w.Show(ui::kModal);
        EXPECT_EQ(answered, 1) << c.name;
        EXPECT_FALSE(w.isVisible()) << c.name;
        EXPECT_EQ(w.Loaded(), c.staysLoaded) << c.name;
    }
}

TEST_F(InfoPopup, CloseImagePressedLookAndDragAreas) {
    FrmInfo& w = frminfo();
    const QPoint at(w.imgTitleClose->Left(), w.imgTitleClose->Top());
    w.imgTitleClose_MouseDown(1, 0, 2, 2);
    EXPECT_EQ(QPoint(w.imgTitleClose->Left(), w.imgTitleClose->Top()), at + QPoint(1, 1));
    w.imgTitleClose_MouseUp(1, 0, 40, 40);  // released elsewhere: back all the same
    EXPECT_EQ(QPoint(w.imgTitleClose->Left(), w.imgTitleClose->Top()), at);

    w.MovePx(100, 100, w.WidthPx(), w.HeightPx());
    w.Show();
    QPoint pointer(120, 110);
    shell::SetCursorSource([&] { return pointer; });
    // The text and the background drag the window, whatever the button, once
    // the pointer has moved with it held.
    const struct {
        void (FrmInfo::*press)(int, int, float, float);
        void (FrmInfo::*move)(int, int, float, float);
    } areas[] = {{&FrmInfo::Label1_MouseDown, &FrmInfo::Label1_MouseMove},
                 {&FrmInfo::Form_MouseDown, &FrmInfo::Form_MouseMove}};
    for (const auto& area : areas) {
        pointer = QPoint(120, 110);
        (w.*area.press)(2, 0, 5, 5);
        EXPECT_FALSE(shell::ManualDragActive());  // a press alone moves nothing
        pointer = QPoint(130, 120);
        (w.*area.move)(2, 0, 15, 15);
        EXPECT_TRUE(shell::ManualDragActive());
        QMouseEvent move(QEvent::MouseMove, QPointF(), QPointF(pointer + QPoint(30, 40)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &move);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), QPointF(pointer), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &up);
        EXPECT_FALSE(shell::ManualDragActive());
        EXPECT_EQ(w.pos(), QPoint(130, 140));
        w.MovePx(100, 100, w.WidthPx(), w.HeightPx());
    }
    shell::SetCursorSource(nullptr);
}

// A click with the mouse, press and release at one point: on the text it
// closes the tip, beside it it hides the tip.
TEST_F(InfoPopup, AClickOnTheTextClosesTheTipAndBesideItHidesIt) {
    const QPoint pointer(150, 120);
    shell::SetCursorSource([&] { return pointer; });  // the left button held, as in a real press
    for (bool onText : {true, false}) {
        FrmInfo& w = frminfo();
        w.Label1->SetCaption("A tip.");
        w.MovePx(100, 100, w.WidthPx(), w.HeightPx());
        w.Show();
        QWidget* target = onText ? static_cast<QWidget*>(w.Label1) : static_cast<QWidget*>(&w);
        const QPointF at = onText ? QPointF(3, 3) : QPointF(3, w.HeightPx() - 3);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &e);
        }
        EXPECT_FALSE(shell::ManualDragActive()) << onText;
        EXPECT_FALSE(w.isVisible()) << onText;
        EXPECT_EQ(w.Loaded(), !onText) << onText;
    }
    shell::SetCursorSource(nullptr);
}

}  // namespace
}  // namespace zl
