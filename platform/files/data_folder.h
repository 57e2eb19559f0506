#pragma once
// The program folder: a per-user data folder that holds "Songs" and "media".
#include <QString>

namespace zl::datafolder {

// $XDG_DATA_HOME/zembrio-lumo (or ~/.local/share/zembrio-lumo), created when
// missing. Paths returned never end in "/".
QString ProgramFolder();
// ProgramFolder() + "/Songs" and "/media", created when missing.
QString SongsFolder();
QString MediaFolder();
// Makes the program folder the current folder; false when it cannot be made.
bool MakeProgramFolderCurrent();

}  // namespace zl::datafolder
