#include "core/recorder/file_move.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zl::mci {
namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// Copies to a temporary file in the target's folder and renames it over the
// target, so the target is never left half written.
bool copyThenReplace(const QString& source, const QString& target, QString& error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    QTemporaryFile out(QFileInfo(target).absolutePath() + QStringLiteral("/.saving-XXXXXX"));
    if (!out.open()) {
        error = out.errorString();
        return false;
    }
    char buffer[65536];
    qint64 got = 0;
    while ((got = in.read(buffer, sizeof buffer)) > 0) {
        if (out.write(buffer, got) != got) {
            error = out.errorString();
            return false;
        }
    }
    if (got < 0 || !out.flush()) {
        error = got < 0 ? in.errorString() : out.errorString();
        return false;
    }
    out.setPermissions(in.permissions());
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        error = systemError(errno);
        return false;
    }
    out.setAutoRemove(false);
    return true;
}

}  // namespace

bool MoveFileReplacing(const QString& source, const QString& target, QString& error) {
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) == 0) return true;
    if (errno != EXDEV) {
        error = systemError(errno);
        return false;
    }
    if (!copyThenReplace(source, target, error)) return false;
    if (std::remove(from.constData()) != 0) {
        error = QStringLiteral("the copy was saved, but the original could not be removed: ") + systemError(errno);
        return false;
    }
    return true;
}

}  // namespace zl::mci
