#pragma once
// Takes a recording process never saved: a run that was killed, or ended,
// while it recorded leaves its capture buffer in the temporary folder. At
// the next start each such buffer (one no running process holds) is saved
// as a WAV file under a free recording name in the Songs folder.
#include <QString>
#include <QStringList>

namespace zl::recorder {

// Saves the left buffers of `bufferFolder` (the temporary folder when
// empty) into `songsFolder`; one line for the recording log per buffer,
// saying where it went or why it could not (it then stays for the next
// start). The scratch files of saves killed half-way (fileio::AtomicFile)
// are removed from `songsFolder` first.
QStringList SaveLeftRecordings(const QString& songsFolder, const QString& bufferFolder = {});

}  // namespace zl::recorder
