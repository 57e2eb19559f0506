#include "core/playback/score_file_io.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "core/base/message_box.h"

namespace zl::scorefile {

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.read(kMaxReadBytes);
}

std::optional<QString> ReplaceFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return QStringLiteral("No file name was given.");
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        const QString reason = f.errorString();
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
