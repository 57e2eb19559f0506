#include <QApplication>

#include "platform/system/clock.h"
#include "platform/midi/midi_out.h"
#include "platform/system/process_setup.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/window_system.h"
#include "windows/shell/startup/opener.h"
#include "windows/shell/message_box_dialog.h"

int main(int argc, char** argv) {
    zl::process::PrepareProcess();
    zl::ui::PrepareWindowSystem();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zembrio Lumo");
    // The windows are hidden, never closed, when they unload: the program
    // ends when the main window says so, not when the last window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { zl::clock::SetQuitting(true); });

    zl::ui::InstallMessageBoxDialog();
    zl::ui::InstallPopupMenuPresenter();
    // The start-up window's load is the whole start-up: the checks, its five
    // seconds on screen and the main window's load. Its "Exit", a second
    // instance or an unsupported system end the program before the main
    // window exists.
    zl::openerF();
    const int rc = zl::clock::Quitting() ? 0 : app.exec();
    zl::winmm::ShutdownMidiOut();
    return rc;
}
