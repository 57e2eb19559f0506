// A label's single border is a black line whatever colour its text takes, so
// a light number on a dark label keeps its frame.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/label.h"

namespace zl::ui {
namespace {

TEST(LabelBorder, StaysBlackAroundLightAndDarkText) {
    for (const QColor text : {QColor(255, 255, 255), QColor(0, 0, 0)}) {
        Label label;
        label.resize(18, 18);
        label.SetCaption(QStringLiteral("2"));
        label.SetBackColor(QColor(0, 0, 255));
        label.SetForeColor(text);
        label.SetBorderStyle(1);
        // Edge pixels away from the number, which sits at the top left.
        const QImage framed = label.grab().toImage();
        EXPECT_EQ(QColor(framed.pixel(17, 12)), QColor(0, 0, 0)) << text.name().toStdString();
        EXPECT_EQ(QColor(framed.pixel(12, 17)), QColor(0, 0, 0)) << text.name().toStdString();
        EXPECT_EQ(QColor(framed.pixel(15, 15)), QColor(0, 0, 255)) << text.name().toStdString();

        label.SetBorderStyle(0);
        const QImage plain = label.grab().toImage();
        EXPECT_EQ(QColor(plain.pixel(17, 12)), QColor(0, 0, 255)) << text.name().toStdString();
        EXPECT_EQ(QColor(plain.pixel(12, 17)), QColor(0, 0, 255)) << text.name().toStdString();
    }
}

}  // namespace
}  // namespace zl::ui
