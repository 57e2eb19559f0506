// The log window: a copy of the recorder's log taken when it loads, centred
// on the screen, opened by the recorder's log button.
#include <gtest/gtest.h>

#include "platform/ui/form_registry.h"
#include "windows/shell/info/frmlog.h"
#include "windows/recorder/record.h"

namespace zl {
namespace {

class LogWindow : public ::testing::Test {
protected:
    void TearDown() override {
        for (ui::Form* f : {static_cast<ui::Form*>(ui::Peek<FrmLog>()), static_cast<ui::Form*>(ui::Peek<Record>())})
            if (f) f->Unload();
    }
};

TEST_F(LogWindow, CopiesTheRecordersLogOncePerLoad) {
    if (ui::IsLoaded<Record>()) record().Unload();
    FrmLog& log = frmLog();  // reading the log loads the Recording toolbar
    EXPECT_TRUE(ui::IsLoaded<Record>());
    EXPECT_EQ(log.Text1->Text(), "");  // an empty log
    EXPECT_EQ(log.Caption(), "Recording Log");
    EXPECT_EQ(log.Text1->FontName(), "Tahoma");
    EXPECT_LE(std::abs(log.Left() - (ui::ScreenWidthTwips() / 2 - log.Width() / 2)), 15);
    EXPECT_LE(std::abs(log.Top() - (ui::ScreenHeightTwips() / 2 - log.Height() / 2)), 15);

    record().Text2->SetText("12:00:01  Success\r\n12:00:09  Stopped\r\n");
    EXPECT_EQ(log.Text1->Text(), "");  // a loaded window does not follow the log
    log.Unload();
    EXPECT_EQ(frmLog().Text1->Text(), record().Text2->Text());
    EXPECT_TRUE(frmLog().Text1->Text().contains("12:00:09  Stopped"));
}

TEST_F(LogWindow, TheLogButtonShowsItOwnedByTheRecorderAndOnlyShowsItAgain) {
    Record& recorder = record();
    recorder.Text2->SetText("first line\r\n");
    recorder.CmdLog_Click();
    FrmLog& log = frmLog();
    EXPECT_TRUE(log.isVisible());
    EXPECT_EQ(log.Owner(), &recorder);
    const QString firstCopy = log.Text1->Text();
    recorder.Text2->AppendText("second line\r\n");
    recorder.CmdLog_Click();
    EXPECT_EQ(log.Text1->Text(), firstCopy);
    log.imgTitleClose_Click();
    EXPECT_FALSE(ui::IsLoaded<FrmLog>());
    recorder.CmdLog_Click();
    EXPECT_EQ(frmLog().Text1->Text(), recorder.Text2->Text());
    EXPECT_TRUE(frmLog().Text1->Text().contains("second line"));
}

}  // namespace
}  // namespace zl
