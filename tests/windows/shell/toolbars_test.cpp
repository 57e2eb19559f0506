// Hiding the open tool windows around a dialog and showing them again.
#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

#include "support/main_window_fixture.h"
#include "windows/shell/file_dialog_toolbars.h"
#include "windows/tools/form2.h"
#include "windows/recorder/record.h"
#include "windows/tools/form3.h"
#include "windows/shell/info/frmlog.h"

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


// The toolbars come back in the stacking order they had: the one that lay on
// top is shown last and lies on top again.
TEST_F(ToolWindowsAroundDialogs, TheyComeBackInTheStackingOrderTheyHad) {
    class ShowOrder : public QObject {
    public:
        QStringList shown;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Show) shown << static_cast<ui::Form*>(o)->Name();
            return false;
        }
    };
    Form1& w = form1();
    const struct {
        const char* what;
        ui::Form* first;
        ui::Form* second;
    } cases[] = {{"setup then editing", &form3(), &form2()}, {"editing then setup", &form2(), &form3()}};
    for (const auto& c : cases) {
        c.first->Show(ui::kModeless, &w);
        c.second->Show(ui::kModeless, &w);  // on top
        HideOpenToolbars();
        ShowOrder order;
        form2().installEventFilter(&order);
        form3().installEventFilter(&order);
        ShowOpenToolbars();
        form2().removeEventFilter(&order);
        form3().removeEventFilter(&order);
        EXPECT_EQ(order.shown, (QStringList{c.first->Name(), c.second->Name()})) << c.what;
        form2().Hide();
        form3().Hide();
    }
}

// A click on the main window (activating it) brings it to the front; the
// windows it owns come back above it in their order, and so do the windows
// those own: the recorder's log stays above the recorder and the toolbar
// that lay under it.
TEST_F(ToolWindowsAroundDialogs, TheWindowsOfAnOwnedWindowStayAboveAfterAClickOnTheMainWindow) {
    Form1& w = form1();
    record().Show(ui::kModeless, &w);
    form2().Show(ui::kModeless, &w);
    record().CmdLog_Click();
    ASSERT_EQ(frmLog().Owner(), &record());
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&w, &activate);
    EXPECT_LT(w.FrontSerial(), record().FrontSerial());
    EXPECT_LT(record().FrontSerial(), form2().FrontSerial());
    EXPECT_LT(form2().FrontSerial(), frmLog().FrontSerial());
    frmLog().Unload();
}

}  // namespace
}  // namespace zl
