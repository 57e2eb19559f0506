/*
 * Connects score files to the disk. Reading parses a regular file straight from an unbuffered
 * handle, and falls back to an empty score when the file cannot be opened. Saving goes through an
 * atomic replacement, and when it fails its reason feeds a message box that names the file.
 */
#include "core/playback/score_file_io.h"

#include <QDir>
#include <QFile>

#include "core/base/message_box.h"
#include "platform/files/atomic_file.h"
#include "platform/files/regular_file.h"

namespace zl::scorefile {

ReadResult ReadScoreFile(const QString& path, ScoreModel& model, Layout layout) {
    QFile f;
    // Unbuffered: the reader has a buffer of its own.
    if (!files::OpenRegularForReading(f, path, QIODevice::Unbuffered)) return ReadMissingScore(model, layout);
    return ReadScore(f, model, layout, kMaxReadBytes);
}

std::optional<QString> ReplaceFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return QStringLiteral("No file name was given.");
    fileio::AtomicFile f(path);
    // The steps run in order and stop at the first failure; a write shorter than bytes.size()
    // counts as one, and the reason comes from the AtomicFile.
    if (!f.open() || f.write(bytes) != bytes.size() || !f.Commit()) return f.Reason();
    return std::nullopt;
}

QString SaveFailureText(const QString& path, const QString& reason) {
    return QStringLiteral("Unable to save the file \"%1\".\n\n%2").arg(QDir::toNativeSeparators(path), reason);
}

bool SaveFileOrTell(const QString& path, const QByteArray& bytes) {
    const auto failure = ReplaceFile(path, bytes);
    if (!failure) return true;
    ui::MessageBox(SaveFailureText(path, *failure), ui::kMbOkOnly | ui::kMbExclamation,
                   QStringLiteral("%1 - Error").arg(QLatin1String(ui::kAppTitle)));
    return false;
}

}  // namespace zl::scorefile
