/*
 * Builds the per-user data folder's path from XDG_DATA_HOME or the home folder, and tries to
 * create each folder on every call before returning its path.
 */
#include "platform/files/data_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace zl::datafolder {
namespace {

QString ensure(const QString& path) {
    QDir().mkpath(path);
    return path;
}

}  // namespace

QString ProgramFolder() {
    // Read the variable each time: tests move it between cases.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + "/.local/share";
    // cleanPath drops doubled slashes, so a base of "/tmp/x/" gives "/tmp/x/zembrio-lumo".
    return ensure(QDir::cleanPath(base + "/zembrio-lumo"));
}

QString SongsFolder() { return ensure(ProgramFolder() + "/Songs"); }
QString MediaFolder() { return ensure(ProgramFolder() + "/media"); }

bool MakeProgramFolderCurrent() { return QDir::setCurrent(ProgramFolder()); }

}  // namespace zl::datafolder
