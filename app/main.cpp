#include <QApplication>
#include <QWidget>

#include "platform/clock.h"
#include "platform/data_folder.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zembrio Lumo");
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { zl::clock::SetQuitting(true); });
    zl::datafolder::MakeProgramFolderCurrent();
    QWidget window;
    window.setWindowTitle("Zembrio Lumo");
    window.resize(800, 600);
    window.show();
    return app.exec();
}
