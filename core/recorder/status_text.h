#pragma once
// The Recording toolbar's status line has room for two short lines, and its
// texts often name a file by its full path with the reason after it
// ("... /home/me/Music/takes/take 1.mp3 could not be written: Permission
// denied"). Cut off at the end, such a text loses exactly what the user
// needs; so the folders in it give way first, shortened in their middle as
// file managers do, then the file's name in its middle (its start and its
// extension kept), and the words around it stay whole.
#include <QString>
#include <functional>

namespace zl::recorder {

// The mark that stands for the characters taken out of a folder.
inline constexpr QChar kFolderEllipsis = QChar(0x2026);

// `text` when it fits; otherwise the same text with every folder of the
// paths in it shortened in its middle (its first and last "/" kept, the
// characters between cut down to an equal share at each end around
// kFolderEllipsis), by as little as makes it fit. When even the shortest
// folders do not fit, the file names give way too: each name's stem is cut
// to its first characters and kFolderEllipsis, its extension kept, by as
// little as makes it fit (at least one character stays). When even that does
// not fit, the shortest form. A path is a run starting with "/" at the
// text's start or after a blank, quote or bracket; its folder ends at the
// last "/" before the next path, line break or ": ", so a file name with
// blanks and the reason after it are told apart; the name's extension is
// its first "." with one to five letters or digits after it that end where
// a word ends. `fits` tells whether a text fits the line.
QString ShortenPaths(const QString& text, const std::function<bool(const QString&)>& fits);

}  // namespace zl::recorder
