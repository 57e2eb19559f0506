/*
 * Runs the program's start-up inside the start-up window's load. The injectable checks run first.
 * Then the window is captioned, the program folder is made current, left recordings are saved, and
 * the window is centred and shown with the wait pointer. The wait of WaitSeconds polls
 * exitPressed_, which Command1_Click sets before ending the program. The main window is created
 * only when neither Exit nor a quit came during the wait.
 */
#include "windows/shell/startup/opener.h"

#include <QCoreApplication>

#include "core/base/file_helpers.h"
#include "core/base/message_box.h"
#include "core/shell/os_check.h"
#include "core/shell/single_instance.h"
#include "platform/system/clock.h"
#include "platform/files/data_folder.h"
#include "platform/ui/form_registry.h"
#include "windows/main/form1.h"
#include "windows/recorder/record.h"
#include "windows/shell/startup/startup_picture.h"
#include "windows/shell/window_frame.h"

namespace zl {

OpenerF::OpenerF() : Form("openerF") {
    Image3 = Add<ui::Image>("Image3");
    Command1 = Add<ui::CommandButton>("Command1");
    Command1->Click = ui::Bind(this, &OpenerF::Command1_Click);
}

void OpenerF::Design() {
    MovePx(0, 0, 480, 300);
    Image3->SetStretch(true);
    Image3->SetPicture(shell::StartupPicture(QSize(480, 300)));
    Image3->Move(0, 0, 480, 300);
    Command1->SetCaption("Exit");
    Command1->Move(384, 258, 72, 26);
    Command1->ZOrder(0);
}

double& OpenerF::WaitSeconds() {
    static double seconds = 5.0;
    return seconds;
}

OpenerF::Checks& OpenerF::StartupChecks() {
    static Checks checks{IsSupportedWindows, AlreadyRunning};
    return checks;
}

void OpenerF::Form_Load() {
    exitPressed_ = false;
    // An unsupported system ends without a word; a second instance after its
    // message.
    const Checks& checks = StartupChecks();
    // Each check gives -1 for true and 0 for false. The || stops at the first true test, so
    // alreadyRunning is not called on an unsupported system.
    if (checks.supportedSystem() == 0 || checks.alreadyRunning() == -1) {
        Unload();
        EndProgram();
        return;
    }
    SetCaption("Zembrio ");
    QCoreApplication::setApplicationName(QString::fromLatin1(ui::kAppTitle));
    datafolder::MakeProgramFolderCurrent();
    SaveLeftRecordingsAtStart();
    // Centred from the 480×300 pixel size set in Design, with both sides taken in twips.
    Move(ui::ScreenWidthTwips() / 2 - Width() / 2, ui::ScreenHeightTwips() / 2 - Height() / 2);
    Image3->Move(0, 0, ScaleWidth(), ScaleHeight());
    shell::ApplyRoundedRegion(*this);
    Show();
    ui::SetScreenMousePointer(ui::kPointerHourglass);

    // The user may leave through "Exit" while the window shows.
    WaitTimeOfDay(WaitSeconds(), [this] { return exitPressed_; });
    // After Exit, the window is already unloaded and the program ending. A quit during the wait
    // also stops here, so the main window is not made.
    if (exitPressed_ || clock::Quitting()) return;

    // Touching form1 creates and loads the main window, and the wait pointer is restored only
    // after that returns.
    form1();
    ui::SetScreenMousePointer(ui::kPointerDefault);
}

void OpenerF::Command1_Click() {
    // Set before Unload, so the wait in Form_Load sees it and returns without loading the main
    // window.
    exitPressed_ = true;
    Unload();
    EndProgram();
}

OpenerF& openerF() { return ui::Touch<OpenerF>(); }

void CloseStartupWindow() {
    if (ui::IsLoaded<OpenerF>()) ui::Peek<OpenerF>()->Unload();
}

}  // namespace zl
