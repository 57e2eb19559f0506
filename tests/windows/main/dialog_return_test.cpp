// Closing a file dialog or a message box activates the window it was opened
// from at once, as the platform's own report of it would, and that report,
// arriving later, runs nothing more: a play started in between goes on.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "support/main_window_fixture.h"
#include "support/play_probe.h"
#include "core/base/message_box.h"
#include "core/editing/editing_toolbar_rules.h"
#include "core/score/command_bar_tables.h"
#include "windows/shell/file_dialog.h"
#include "windows/recorder/record.h"
#include "windows/shell/message_box_dialog.h"
#include "windows/tools/form2.h"
#include "windows/tools/form3.h"
#include "windows/tools/form5.h"

using namespace zl;
using zl::testing::MainWindowTest;

namespace {

using zl::testing::atColumn;

// What one run of the main window's activation sends: stop all sound, the
// current instrument again, and the output reopened.
const QStringList kActivation{"reset",          "close",          "open 0",         "short C9 00 00",
                              "short B0 00 00", "short B0 20 00", "short C0 18 00", "close",
                              "open 0",         "short C9 00 00"};

// Presses the button of the message box on the screen as soon as it shows.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer() {
        ui::InstallMessageBoxDialog();
        QObject::connect(&poll_, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        });
        poll_.start(1);
    }
    ~MessageBoxAnswerer() { ui::SetMessageBoxPresenter(nullptr); }

private:
    QTimer poll_;
};

class DialogReturn : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        form1();
        // The platform's reports of the start-up's own showing go first.
        QCoreApplication::processEvents();
        clearMidiLog();
    }
};

TEST_F(DialogReturn, ClosingAFileDialogActivatesTheMainWindowOnce) {
    ScopedFileDialogScript script;
    QStringList callsDuringDialog{"not asked"};
    script.during = [&](const FileDialogRequest&) { callsDuringDialog = midiCalls(); };
    script.cancel();
    form1().Command33_Click();  // the menu's open: no tool window is involved
    EXPECT_EQ(callsDuringDialog, QStringList());
    // Also when the main window was the active one before the dialog.
    EXPECT_EQ(midiCalls(), kActivation);
    EXPECT_EQ(ui::LastActiveForm(), &form1());
    ui::NotifyWindowActivated(form1());  // the platform's report of the same return
    QCoreApplication::processEvents();
    EXPECT_EQ(midiCalls(), kActivation);
}

TEST_F(DialogReturn, ClosingAMessageBoxActivatesTheWindowItWasOpenedFrom) {
    MessageBoxAnswerer answerer;
    EXPECT_EQ(ui::MessageBox("This is a percussion instrument", ui::kMbOkOnly, QString(), &form1()),
              ui::kMbResultOk);
    EXPECT_EQ(midiCalls(), kActivation);
    ui::NotifyWindowActivated(form1());
    QCoreApplication::processEvents();
    EXPECT_EQ(midiCalls(), kActivation);
}

TEST_F(DialogReturn, APlayStartedRightAfterTheDialogIsNotStoppedByThePlatformsReport) {
    Form1& w = form1();
    SharedState& s = Shared();
    // The user was on another window of ours before the dialog.
    activateAnotherOfOurWindows();
    s.Run.LoopPlayback = 0;
    s.Score.Tempo = 400;
    s.Score.NoteArray.set(0, 0, 67);
    s.Score.NoteArray.set(0, 3, 55);
    ScopedFileDialogScript script;
    script.cancel();
    w.Cmd2_Click(commandbar::kOpen);
    EXPECT_EQ(midiCalls(), kActivation);

    clearMidiLog();
    bool reported = false;
    atColumn(1, [&] {
        ui::NotifyWindowActivated(w);  // the platform's report of the return, late
        reported = true;
    });
    w.Cmd2_Click(commandbar::kPlay);
    EXPECT_TRUE(reported);
    const QStringList calls = midiCalls();
    EXPECT_TRUE(calls.contains("short 90 48 7F")) << calls.join(" | ").toStdString();  // column 3
    EXPECT_FALSE(calls.contains("close")) << calls.join(" | ").toStdString();
}

TEST_F(DialogReturn, TheToolWindowsComeBackWithoutTakingTheActivation) {
    form1().Unload();  // the Setup toolbar's unload stores whether it showed
    settings::SaveSetting("Form3", "True");
    form1();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form3().isVisible());
    ASSERT_EQ(Shared().ToolWindowFlags.SetupToolbarOpen, -1);
    ScopedFileDialogScript script;
    bool setupShownDuring = true;
    script.during = [&](const FileDialogRequest&) { setupShownDuring = form3().isVisible(); };
    script.cancel();
    form1().Cmd2_Click(commandbar::kOpen);
    EXPECT_FALSE(setupShownDuring);
    EXPECT_TRUE(form3().isVisible());
    EXPECT_EQ(ui::LastActiveForm(), &form1());
}

// A tool window's own command that puts the tool windows, itself among them,
// away around a file dialog: once the dialog is cancelled and the window
// shows again it has the keyboard back, as it had before.
TEST_F(DialogReturn, AToolWindowHiddenForItsOwnDialogGetsTheKeyboardBackWhenItShowsAgain) {
    const struct {
        const char* what;
        ui::Form& (*window)();
        void (*command)();
    } cases[] = {
        {"the Recording toolbar's Open File", [] () -> ui::Form& { return record(); },
         [] { record().Cmd2_Click(0); }},
        {"the Editing toolbar's Open", [] () -> ui::Form& { return form2(); },
         [] { form2().Cmd2_Click(editbar::kOpen); }},
        {"the Editing toolbar's Save As", [] () -> ui::Form& { return form2(); },
         [] { form2().Cmd2_Click(editbar::kSaveAs); }},
    };
    for (const auto& c : cases) {
        ui::Form& tool = c.window();
        tool.Show(ui::kModeless, &form1());
        ui::NotifyWindowActivated(tool);  // the user presses on it
        ScopedFileDialogScript script;
        bool shownDuring = true;
        script.during = [&](const FileDialogRequest&) {
            shownDuring = tool.isVisible();
            QCoreApplication::processEvents();  // as the dialog's own loop does
        };
        script.cancel();
        c.command();
        EXPECT_FALSE(shownDuring) << c.what;
        EXPECT_TRUE(tool.isVisible()) << c.what;
        EXPECT_EQ(ui::LastActiveForm(), &tool) << c.what;
        for (int i = 0; i < 200 && QApplication::activeWindow() != &tool; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_EQ(QApplication::activeWindow(), &tool) << c.what;
        tool.Unload();
    }
}

}  // namespace
