#pragma once
// Opening a file for reading only when it is a regular file.
//
// Opening a FIFO for reading waits until something opens it for writing,
// which may be never, and a device or a socket is no file a reader can take
// in either. Every reader of a file the user names (scores, keyboard
// schemes, the media player's WAV, MP3 and MIDI files) opens it here: the
// name is opened without waiting, and anything but a regular file (after
// following links) is refused at once.
#include <QFile>
#include <QString>

namespace zl::files {

enum class FileKind { Missing, Regular, Folder, Other };

// What the name denotes, links followed; a name that cannot be looked at
// counts as missing.
FileKind KindOf(const QString& path);

// A descriptor open for reading (blocking reads, closed on exec), or -1 with
// errno set: the system's reason, or EINVAL for a name that is not a regular
// file.
int OpenRegularForReading(const QString& path);

// The same into `file` (which then owns the descriptor). False when the name
// is not a regular file or cannot be opened.
bool OpenRegularForReading(QFile& file, const QString& path, QIODevice::OpenMode extra = {});

// What the windows show for a name that is neither a regular file nor a
// folder (a FIFO, a device, a socket).
QString NotARegularFileText(const QString& path);

}  // namespace zl::files
