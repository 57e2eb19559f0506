// Hiding the open tool windows around a dialog and showing them again.
#include "support/main_window_fixture.h"
#include "windows/shell/file_dialog_toolbars.h"
#include "windows/tools/form2.h"
#include "windows/recorder/record.h"
#include "windows/tools/form3.h"

namespace zl {
namespace {

class ToolWindowsAroundDialogs : public testing::MainWindowTest {};

TEST_F(ToolWindowsAroundDialogs, OpenOnesHideAndComeBackWithTheirOwner) {
    Form1& w = form1();
    form2().Show(ui::kModeless, &w);
    form3().Show(ui::kModeless, &w);
    record().Show(ui::kModeless, &w);
    const ToolWindowFlagSet& f = Shared().ToolWindowFlags;
    ASSERT_EQ(QList<int>({f.EditingToolbarOpen, f.SetupToolbarOpen, f.RecordingToolbarOpen}), QList<int>({-1, -1, -1}));

    HideOpenToolbars();
    for (ui::Form* t : std::initializer_list<ui::Form*>{&form2(), &form3(), &record()}) {
        EXPECT_FALSE(t->isVisible()) << t->Name().toStdString();
        EXPECT_TRUE(t->Loaded()) << t->Name().toStdString();
    }
    record().Unload();  // closed while the dialog was up: left alone afterwards
    ShowOpenToolbars();
    EXPECT_TRUE(form2().isVisible());
    EXPECT_TRUE(form3().isVisible());
    EXPECT_EQ(form2().Owner(), &w);
    EXPECT_EQ(form3().Owner(), &w);
    EXPECT_FALSE(ui::IsLoaded<Record>());
    EXPECT_FALSE(ui::Peek<Record>()->isVisible());
}

}  // namespace
}  // namespace zl
