/*
 * Runs at start-up: clears half-written scratch files from Songs, then saves each left capture
 * buffer under a new temporary recording name, collecting one log line per buffer.
 */
#include "core/recorder/left_recordings.h"

#include "core/recorder/temp_recording_name.h"
#include "platform/files/atomic_file.h"
#include "platform/audio/audio_capture.h"

namespace zl::recorder {

QStringList SaveLeftRecordings(const QString& songsFolder, const QString& bufferFolder) {
    QStringList lines;
    // Half-written files of saves that a killed run left in Songs.
    fileio::RemoveLeftScratchFiles(songsFolder);
    for (const QString& buffer : audio::LeftCaptureBuffers(bufferFolder)) {
        const QString path = NewTemporaryRecordingPath(songsFolder);
        // Set before the save is tried, so an empty path, for which no save is attempted, still
        // has a reason to log.
        QString why = QStringLiteral("no free recording name in ") + songsFolder;
        if (!path.isEmpty() && audio::SaveLeftCaptureBuffer(buffer, path, why)) {
            lines << QStringLiteral("A recording left unsaved by an earlier run was saved as ") + path;
        } else {
            lines << QStringLiteral("A recording left unsaved by an earlier run (") + buffer +
                         QStringLiteral(") could not be saved: ") + why;
        }
    }
    return lines;
}

}  // namespace zl::recorder
