#include <QApplication>

#include "platform/clock.h"
#include "platform/midi_out.h"
#include "platform/ui/popup_menu.h"
#include "windows/main/form1.h"
#include "windows/shell/message_box_dialog.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zembrio Lumo");
    // The windows are hidden, never closed, when they unload: the program
    // ends when the main window says so, not when the last window hides.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { zl::clock::SetQuitting(true); });

    zl::ui::InstallMessageBoxDialog();
    zl::ui::InstallPopupMenuPresenter();
    zl::form1();
    const int rc = zl::clock::Quitting() ? 0 : app.exec();
    zl::winmm::ShutdownMidiOut();
    return rc;
}
