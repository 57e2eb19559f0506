#pragma once
// Reading and replacing the song files on disk, shared by the score file and
// the MIDI export.
//
// A save never deletes the old file first: the new contents go to a
// temporary file beside it that replaces the old one only once it is written
// whole, so a failed save (full disk, folder not writable) keeps the old file
// and the user is told which file could not be written.
#include <optional>

#include <QByteArray>
#include <QString>

#include "core/playback/score_file.h"

namespace zl::scorefile {

// No file a song can produce comes near this; a larger one is read only this
// far.
inline constexpr qint64 kMaxReadBytes = 256ll * 1024 * 1024;

// Replaces `model`'s score by the score file at `path` (ReadScore, the file
// read as it is parsed, at most kMaxReadBytes of it); a file that cannot be
// opened for reading, or is no regular file (a FIFO), empties the score
// (ReadMissingScore).
ReadResult ReadScoreFile(const QString& path, ScoreModel& model, Layout layout);

// Replaces the file's contents atomically. Empty on success, else the
// system's reason.
std::optional<QString> ReplaceFile(const QString& path, const QByteArray& bytes);

// The message a failed save shows.
QString SaveFailureText(const QString& path, const QString& reason);

// ReplaceFile, and on failure a message box naming the file. True when saved.
bool SaveFileOrTell(const QString& path, const QByteArray& bytes);

}  // namespace zl::scorefile
