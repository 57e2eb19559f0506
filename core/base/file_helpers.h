#pragma once
// File existence, writing and deletion as the windows use them.
#include <QByteArray>
#include <QString>
#include <functional>

#include "core/base/vb_error.h"

namespace zl {

// True when a file or folder of that name exists. The last part of the path
// may hold the wildcards "*" and "?", and then any matching entry counts.
// Never fails; an empty path gives false.
bool PathExists(const QString& path);

// True when the file can be opened for reading (it is opened and closed at
// once). A folder, a missing or unreadable file, anything but a regular file
// (a FIFO, whose opening would wait for a writer) and an empty name give
// false.
// A relative path is taken from the current folder. Never fails.
bool FileExists(const QString& path);

// Writes `bytes` from the file's first byte on, creating the file when it is
// missing. A longer existing file is not shortened (its one user writes only
// missing files). The failure is passed back.
VbError WriteBytesToFile(const QString& path, const QByteArray& bytes);

// Writes a new file holding `bytes`, only when nothing of that name exists
// yet: an existing file (or folder) is never touched, even when it appears
// while the bytes are being written, and the file appears whole or not at
// all (a full disk leaves no cut-off file behind). An existing name gives
// the error kVbFileExists.
VbError WriteNewFile(const QString& path, const QByteArray& bytes);

// Makes sure the file exists (creating it empty), deletes it, then waits 0.2 s
// of the time of day while handling every pending event, so the folder has
// settled before the caller goes on. A missing file is no error. When the
// creation or the deletion fails the error comes back with the source
// "p_DestroyFile" and there is no wait. The wait also ends when the program
// is quitting, and across midnight it still ends after 0.2 s.
VbError DeleteFileAndWait(const QString& path);

// The wait of DeleteFileAndWait alone: `seconds` of the time of day, pumping
// events on every pass. It ends early when `stop` (tested after each pass)
// says so, or when the program is quitting.
void WaitTimeOfDay(double seconds, const std::function<bool()>& stop = {});

}  // namespace zl
