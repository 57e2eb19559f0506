#include "core/playback/score_file_io.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include "core/base/message_box.h"
#include "platform/regular_file.h"

namespace zl::scorefile {
namespace {

// Why the last write or flush failed. Qt reports a short write, and a failed
// flush of its buffer, without a reason ("Unknown error"); the system's error
// number that the failing call left names it ("No space left on device").
QString writeFailureReason(int err, const QFileDevice& f) {
    if (err != 0) return QString::fromLocal8Bit(std::strerror(err));
    return f.errorString();
}

}  // namespace

ReadResult ReadScoreFile(const QString& path, ScoreModel& model, Layout layout) {
    QFile f;
    // Unbuffered: the reader has a buffer of its own.
    if (!files::OpenRegularForReading(f, path, QIODevice::Unbuffered)) return ReadMissingScore(model, layout);
    return ReadScore(f, model, layout, kMaxReadBytes);
}

std::optional<QString> ReplaceFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return QStringLiteral("No file name was given.");
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return f.errorString();
    // A file of up to 16 KiB sits whole in the device's buffer after write();
    // commit() would write it out and replace the old file even when that
    // late write fails (full disk, size limit). Every byte is pushed out and
    // checked before the commit, so a failed save never replaces anything.
    errno = 0;
    bool written = f.write(bytes) == bytes.size();
    if (written) {
        errno = 0;
        written = f.flush();
    }
    if (!written) {
        const QString reason = writeFailureReason(errno, f);
        f.cancelWriting();
        return reason;
    }
    if (!f.commit()) return f.errorString();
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
